/*
 * Puts colliders into the physics world on activation, takes them out on deactivation or
 * destruction, and passes setting changes on in between. A new centre reshapes the fixture in
 * place, while a trigger switch removes and adds it again. Rigidbody forces are only summed here,
 * not applied.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Freed without its removal hooks (a scene torn down whole): leave the world quietly.
    if (m_System) m_System->RemoveCollider(*this);
}

void Collider::OnActivated() {
    if (Engine* e = Engine::TryGet()) PhysicsSystem::Of(*e).AddCollider(*this);
}

void Collider::OnDeactivated() {
    if (m_System) m_System->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == m_IsTrigger) return;
    m_IsTrigger = trigger;
    Rebuild();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center == m_Center) return;
    m_Center = center;
    Reshape();
}

void Collider::Reshape() {
    if (!m_System || !m_Fixture) return;
    m_System->ReshapeFixture(*this);
}

void Collider::Rebuild() {
    if (!m_System || !m_Fixture) return;
    // The local keeps the system reachable for the add even if the removal clears `m_System`.
    PhysicsSystem* s = m_System;
    s->RemoveCollider(*this);
    s->AddCollider(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // World z becomes the plane's y. With mass 2, an x of 6 adds 12 to `m_Force` as Acceleration
    // but 3 to `m_VelocityChange` as Impulse.
    glm::vec2 f{force.x, force.z};
    switch (mode) {
        case ForceMode::Force: m_Force += f; break;
        case ForceMode::Acceleration: m_Force += f * m_Mass; break;
        case ForceMode::Impulse: m_VelocityChange += f / m_Mass; break;
        case ForceMode::VelocityChange: m_VelocityChange += f; break;
    }
}

void Rigidbody::OnActivated() {
    if (Engine* e = Engine::TryGet()) PhysicsSystem::Of(*e).RebindBelow(Owner());
}

void Rigidbody::OnDeactivated() {
    if (Engine* e = Engine::TryGet())
        if (auto* s = e->GetSystem<PhysicsSystem>()) s->RebindBelow(Owner());
}

}  // namespace engine
