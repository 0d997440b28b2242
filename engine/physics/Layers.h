#pragma once
// Named physics layers. A scene object's layer is an index 0..31 (`SceneObject::Layer()`);
// game code names them. Which layer pairs interact is the physics system's ignore matrix.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;
constexpr int kLayerCount = 32;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class Layers {
public:
    // -1 for a name no layer carries.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static LayerMask Bit(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }
    // Names an unused layer (tools and tests); false when the index is out of range.
    static bool SetName(int layer, std::string name);
};

}  // namespace engine
