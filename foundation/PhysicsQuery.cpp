#include "foundation/PhysicsQuery.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"

bool EnginePhysicsQuery::RaycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    std::initializer_list<std::string_view> layerNames) const {
    engine::Engine* e = engine::Engine::TryGet();
    // Looked up, never added: a query must not add a system from inside the frame loop.
    engine::PhysicsSystem* physics = e ? e->GetSystem<engine::PhysicsSystem>() : nullptr;
    if (!physics) return false;
    engine::QueryFilter filter;
    filter.layerMask = engine::Layers::GetMask(layerNames);
    if (filter.layerMask == 0) return false;
    engine::RaycastHit hit;
    return physics->Raycast(origin, direction, hit, maxDistance, filter);
}
