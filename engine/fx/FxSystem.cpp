#include "engine/fx/FxSystem.h"

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void FxSystem::SimulateAll(float dt) {
    // Handles, since a hit handler may destroy or deactivate systems. The list's room is kept
    // from pass to pass; a pass started inside a pass gets a fresh list.
    static std::vector<Ref<ParticleSystem>> s_Spare;
    static std::vector<Renderer*> s_SpareRenderers;
    std::vector<Ref<ParticleSystem>> systems;
    std::vector<Renderer*> renderers;
    systems.swap(s_Spare);
    renderers.swap(s_SpareRenderers);
    systems.clear();
    Renderer::ActiveRenderers(renderers);
    systems.reserve(renderers.capacity());
    for (Renderer* r : renderers)
        if (auto* ps = CachedCast<ParticleSystem>(r); ps && ps->IsAlive()) systems.emplace_back(ps);
    renderers.clear();
    s_SpareRenderers.swap(renderers);
    for (auto& ref : systems)
        if (ParticleSystem* ps = ref.Get(); ps && ps->IsActiveAndEnabled()) ps->Simulate(dt);
    systems.clear();
    s_Spare.swap(systems);
}

void FxSystem::AfterTick() {
    float dt = Time::deltaTime();
    if (dt > 0) SimulateAll(dt);
}

FxSystem& FxSystem::Ensure(Engine& engine) {
    return engine.EnsureSystem<FxSystem>();
}

}  // namespace engine
