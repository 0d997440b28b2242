#pragma once
// Simulates every active particle system once per frame in frame step 5, right after the
// animation update, by the frame's game time: at time scale 0 particles hang where they are.
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class FxSystem : public EngineSystem {
public:
    static constexpr int kOrder = SystemOrder::Animation + 50;
    int Order() const override { return kOrder; }
    const char* SystemName() const override { return "Effects"; }
    void AfterTick() override;

    static void SimulateAll(float dt);
    // Adds the system unless it is there (the first active particle system does).
    static FxSystem& Ensure(Engine& engine);
};

}  // namespace engine
