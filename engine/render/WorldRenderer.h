#pragma once
// Draws the world under the UI canvas (frame step 7, SystemOrder::World): the main camera's
// top-down view of every active renderer (sprites, particles, lines, bars) by sorting order, then,
// behind the debug flag, the overlays that other systems register (colliders, navigation mesh).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class WorldView;

class WorldRenderer : public EngineSystem {
public:
    int Order() const override { return SystemOrder::World; }
    const char* SystemName() const override { return "World"; }
    void Render(Graphics& graphics) override;

    static WorldRenderer& Ensure(Engine& engine);

    // Debug overlay (off by default).
    static void SetDebugOverlay(bool on);
    static bool DebugOverlay();
    // A named overlay drawn while the flag is on; setting a name again replaces it, an empty
    // function removes it.
    static void SetDebugDrawer(const std::string& name, std::function<void(WorldView&)> draw);

    // Renderers drawn in the last frame (tests and benchmarks).
    size_t LastDrawCount() const { return m_LastDrawCount; }

private:
    size_t m_LastDrawCount = 0;
};

}  // namespace engine
