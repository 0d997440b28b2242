/*
 * Turns one particle step into at most one contact by asking the physics world in a fixed order: a
 * flat ray along the step, a circle at its end, then the ground point beneath it. The first query
 * that finds something decides the result, so solid colliders win over the ground. When nothing is
 * met the return is null and `point` and `normal` stay unwritten.
 */
#include "engine/fx/PhysicsParticleWorld.h"

#include "engine/core/ScratchVector.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

SceneObject* PhysicsParticleWorld::SweepParticle(const glm::vec3& from, const glm::vec3& to, float radius, uint32_t layerMask,
                                                 glm::vec3& point, glm::vec3& normal) {
    if (to.y > kHitHeight) return nullptr;
    // The ground is a floor, not a wall: only a particle down at its level meets it, and
    // whatever stands on it is met first.
    static const int groundLayer = Layers::NameToLayer("Ground");
    const uint32_t groundBit = Layers::Bit(groundLayer);
    QueryFilter filter;
    filter.layerMask = layerMask & ~groundBit;
    filter.hitTriggers = false;
    glm::vec3 move(to.x - from.x, 0.f, to.z - from.z);
    float along = glm::length(move);
    // A shorter move has no usable direction and would divide by almost zero, so only the circle
    // test applies.
    if (along > 1e-5f) {
        RaycastHit hit;
        if (m_Physics.Raycast(from, move / along, hit, along + radius, filter) && hit.gameObject) {
            point = glm::vec3(hit.point.x, to.y, hit.point.z);
            normal = hit.normal;
            return hit.gameObject;
        }
    }
    ScratchVector<Collider*> found;
    m_Physics.OverlapCircle(to, std::max(radius, 1e-3f), filter, *found);
    if (!found->empty()) {
        point = to;
        // An overlap gives no surface normal, so the way back along the step stands in for it.
        normal = along > 1e-5f ? -move / along : glm::vec3(0.f, 1.f, 0.f);
        return &found->front()->Owner();
    }
    if ((layerMask & groundBit) && to.y <= 0.f) {
        QueryFilter floor;
        floor.layerMask = groundBit;
        floor.hitTriggers = true;
        m_Physics.OverlapPoint(glm::vec3(to.x, 0.f, to.z), floor, *found);
        if (!found->empty()) {
            point = glm::vec3(to.x, 0.f, to.z);
            normal = glm::vec3(0.f, 1.f, 0.f);
            return &found->front()->Owner();
        }
    }
    return nullptr;
}

}  // namespace engine
