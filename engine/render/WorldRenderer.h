#pragma once
// Draws the world under the UI canvas (frame step 7, SystemOrder::World): the main camera's
// top-down view of every active renderer (sprites, particles, lines, bars) by sorting order, then,
// behind the debug flag, every collider's outline and the overlays other systems register
// (the navigation mesh).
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

    // Adds the system unless it is there (the first active renderer does).
    static WorldRenderer& Ensure(Engine& engine);

    // Debug overlay (off by default).
    static void SetDebugOverlay(bool on);
    static bool DebugOverlay();
    // A named overlay drawn while the flag is on; setting a name again replaces it, an empty
    // function removes it.
    static void SetDebugDrawer(const std::string& name, std::function<void(WorldView&)> draw);

    // Colliders on objects without any renderer (on themselves, above or below) are drawn as
    // plain shapes in their layer's colour at this sorting order.
    static constexpr int kColliderOrder = 10;

    // Renderers drawn in the last frame, and colliders drawn for want of one (tests, benchmarks).
    size_t LastDrawCount() const { return m_LastDrawCount; }
    size_t LastFallbackCount() const { return m_LastFallbackCount; }

private:
    size_t m_LastDrawCount = 0;
    size_t m_LastFallbackCount = 0;
};

}  // namespace engine
