#pragma once
// Particle collision against the engine's physics (ground-plane colliders, solid ones only): a
// particle moving across the plane is a ray of its step's length plus its radius; one that only
// falls or rises is a circle of its radius where it ends. Height is simulated only this far: a
// particle higher than `kHitHeight` passes over every collider. A "Ground" collider (triggers
// too) is a floor: met only at height 0 or below, normal up, after whatever stands on it.
#include "engine/fx/ParticleSystem.h"

namespace engine {

class PhysicsSystem;

class PhysicsParticleWorld : public IParticleCollisionWorld {
public:
    static constexpr float kHitHeight = 2.f;  ///< [Units: wu] top of the colliders (actors are 2 tall)

    explicit PhysicsParticleWorld(const PhysicsSystem& physics) : m_Physics(physics) {}
    SceneObject* SweepParticle(const glm::vec3& from, const glm::vec3& to, float radius, uint32_t layerMask, glm::vec3& point,
                               glm::vec3& normal) override;

private:
    const PhysicsSystem& m_Physics;
};

}  // namespace engine
