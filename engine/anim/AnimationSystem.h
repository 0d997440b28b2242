#pragma once
// Steps every active Animator once per frame in frame step 5, by the frame's game time. At time
// scale 0 (game dt 0) nothing is stepped, so states, events and callbacks all freeze.
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;
class Engine;

class AnimationSystem : public EngineSystem {
public:
    int Order() const override { return SystemOrder::Animation; }
    const char* SystemName() const override { return "Animation"; }
    void AfterTick() override;

    // Steps all registered animators by `dt` (the frame update; benchmarks call it directly).
    static void UpdateAll(float dt);
    // Adds the system to the engine unless it is there (the first active Animator does).
    static AnimationSystem& Ensure(Engine& engine);

    // Animators register while active (in activation order).
    static void Register(Animator* animator);
    static void Unregister(Animator* animator);
    static size_t RegisteredCount();
};

}  // namespace engine
