#include "engine/fx/FxSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void FxSystem::SimulateAll(float dt) {
    // Handles, since a hit handler may destroy or deactivate systems.
    std::vector<Ref<ParticleSystem>> systems;
    for (Renderer* r : Renderer::ActiveRenderers())
        if (auto* ps = dynamic_cast<ParticleSystem*>(r); ps && ps->IsAlive()) systems.emplace_back(ps);
    for (auto& ref : systems)
        if (ParticleSystem* ps = ref.Get(); ps && ps->IsActiveAndEnabled()) ps->Simulate(dt);
}

void FxSystem::AfterTick() {
    float dt = Time::deltaTime();
    if (dt > 0) SimulateAll(dt);
}

FxSystem& FxSystem::Ensure(Engine& engine) {
    if (auto* s = engine.GetSystem<FxSystem>()) return *s;
    return engine.AddSystem<FxSystem>();
}

}  // namespace engine
