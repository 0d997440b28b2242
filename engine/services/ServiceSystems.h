#pragma once
// The desktop stand-ins' hooks into the frame: at the start of a frame (before any other system
// reads input) the advert overlay counts down and takes the pointer, the store's purchase dialog
// reads its buttons, and due notifications are handed on; at the end of drawing the overlays are
// drawn over everything.
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class ServiceInputSystem : public EngineSystem {
public:
    int Order() const override { return SystemOrder::Input + 1; }
    const char* SystemName() const override { return "ServiceInput"; }
    void BeginFrame() override;
};

class ServiceOverlaySystem : public EngineSystem {
public:
    int Order() const override { return SystemOrder::Overlay + 50; }
    const char* SystemName() const override { return "ServiceOverlay"; }
    void Render(Graphics& graphics) override;
};

// Both, once per engine.
void AddServiceSystems(Engine& engine);

}  // namespace engine
