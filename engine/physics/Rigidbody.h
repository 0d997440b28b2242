#pragma once
// A body the physics pushes. The colliders on its object and below (down to another
// Rigidbody) form one body. Each fixed step its velocity comes from the forces added since the
// last step (and drag), plus whatever its transform was moved by from outside; after the step
// the solved position is written back to the transform, so walls stop it. A kinematic body
// follows its transform and is not pushed.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public ComponentT<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o)
        : ComponentT(o), m_Mass(o.m_Mass), m_Drag(o.m_Drag), m_IsKinematic(o.m_IsKinematic) {}

    float Mass() const { return m_Mass; }
    void SetMass(float mass) { m_Mass = mass > 1e-4f ? mass : 1e-4f; }
    float Drag() const { return m_Drag; }
    void SetDrag(float drag) { m_Drag = drag < 0 ? 0 : drag; }
    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool kinematic) { m_IsKinematic = kinematic; }

    // Ground-plane velocity (y is always 0).
    glm::vec3 Velocity() const { return {m_Velocity.x, 0.f, m_Velocity.y}; }
    void SetVelocity(const glm::vec3& v) { m_Velocity = {v.x, v.z}; }
    void SetAngularVelocity(float) {}  // rotation is the transform's; kept for the callers' symmetry
    // Applied at the next fixed step (force and acceleration over the step's time).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void OnActivated() override;
    void OnDeactivated() override;

    template <class V>
    void Fields(V& v) {
        v("m_Mass", m_Mass);
        v("m_Drag", m_Drag);
        v("m_IsKinematic", m_IsKinematic);
    }

private:
    friend class PhysicsSystem;
    float m_Mass = 1.f;
    float m_Drag = 0.f;
    bool m_IsKinematic = false;
    glm::vec2 m_Velocity{0.f};
    glm::vec2 m_Force{0.f};         // accumulated, per second of the next step
    glm::vec2 m_VelocityChange{0.f}; // accumulated impulses / mass and velocity changes
};

}  // namespace engine
