/*
 * Moves a fighter by pushing its rigid body along its heading, and turns that heading when it
 * overlaps a wall. StartUp picks a random heading and either hides the body until the smoke or
 * plays Idle at once. Tick does nothing until blockUpdate is cleared, by AfterAppear or by the
 * parent that spawned the ghost. Dead stops the body, and a parent spawns its children there
 * before the base class handles the death.
 */
#include "battle/enemies/EnemyGhostActor.h"

#include "battle/enemies/EnemyKindParts.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Random.h"
#include "foundation/SoundManager.h"

using namespace engine;

void EnemyGhostActor::StartUp() {
    EnemyActor::StartUp();
    IsDropItem = !m_IsParent;
    if (!m_RigidBody) m_RigidBody = GetComponent<Rigidbody>();
    Transform& t = GetTransform();
    t.SetEulerAngles({0.f, t.EulerAngles().y + float(Random::Range(0, 360)), 0.f});
    if (!appearImmediately) {
        SetVisiable(false);
        // The callback runs seconds later, so it looks the ghost up through a Ref instead of
        // keeping a raw pointer.
        Ref<EnemyGhostActor> self(this);
        EnemyKindParts::ShowSmoke(*this, kAppearDelay, [self] {
            if (EnemyGhostActor* g = self.Get()) g->SetVisiable(true);
        });
    } else if (Animator* animator = m_Animator.Get()) {
        animator->Play("Idle");
    }
    m_BounceMask = Layers::GetMask({"Wall"});
}

void EnemyGhostActor::SetVisiable(bool visible) { EnemyKindParts::SetVisible(*this, visible); }

void EnemyGhostActor::Tick() {
    // No state machine and no pause: the push is all it does. A frame without game time adds
    // nothing, so a frozen game never stores up a shove.
    if (blockUpdate || m_IsDead) return;
    Rigidbody* body = m_RigidBody.Get();
    const float dt = Time::deltaTime();
    if (!body || dt <= 0.f) return;
    // dt * 60 is 1 at 60 frames a second and 2 at 30, so the frame's force is 1000 or 2000 and
    // adds up to the same over a second.
    body->AddForce(GetTransform().Forward() * (kPush * dt * 60.f));
}

void EnemyGhostActor::OnOverlapBegin(Collider& other) {
    EnemyActor::OnOverlapBegin(other);
    if (IsWall(other.Owner())) ReflectUsingRay();
}

void EnemyGhostActor::OnOverlapEnd(Collider& other) { AIActor::OnOverlapEnd(other); }

bool EnemyGhostActor::IsWall(const SceneObject& object) {
    static const int wall = Layers::NameToLayer("Wall");
    return object.Layer() == wall;
}

void EnemyGhostActor::ReflectUsingRay() {
    const Transform& t = GetTransform();
    const glm::vec3 forward = t.Forward();
    RaycastHit hit;
    // Starting behind the ghost keeps the wall's face ahead of the ray even when the body already
    // touches it.
    if (!Physics::Raycast(t.Position() - forward * 2.f, forward, hit, kWallRay, m_BounceMask)) return;
    const glm::vec3 out = glm::reflect(forward, hit.normal);
    if (glm::dot(out, out) < 1e-8f) return;
    // Yaw is measured from +z: a heading of (1, 0, 0) gives 90 degrees. Any height in the mirrored
    // vector is dropped.
    GetTransform().SetEulerAngles({0.f, glm::degrees(std::atan2(out.x, out.z)), 0.f});
}

void EnemyGhostActor::Reflect(const glm::vec3& contactNormal) {
    const glm::vec3 out = glm::reflect(GetTransform().Forward(), contactNormal);
    const float yaw = glm::degrees(std::atan2(out.x, out.z)) + float(Random::Range(-5, 5));
    GetTransform().SetEulerAngles({0.f, yaw, 0.f});
}

void EnemyGhostActor::AttackCharging(Collider& other) { EnemyKindParts::ChargePerPair(*this, m_InstanceID, other); }

void EnemyGhostActor::Dead(Type attackerType) {
    // A second call must not spawn another set of children.
    if (m_IsDead) return;
    blockUpdate = true;
    if (Rigidbody* body = m_RigidBody.Get()) {
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(0.f);
    }
    if (m_IsParent) {
        if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("bat_squeak", 3);
        SpawnChildren();
    }
    EnemyActor::Dead(attackerType);
}

void EnemyGhostActor::SpawnChildren() {
    for (int i = 0; i < m_ChildrenCount; ++i) SpawnChild();
}

void EnemyGhostActor::SpawnChild() {
    // The count passed here is the divisor for damage and health; each call still makes one child.
    EnemyActor* child = EnemyKindParts::SpawnChild(*this, m_Child.Get(), m_ChildrenCount);
    // Children come out moving: no smoke, no wait.
    if (auto* ghost = dynamic_cast<EnemyGhostActor*>(child)) {
        // StartUp reads this flag, so it must be set before the child starts. blockUpdate is
        // cleared by hand because the child skips the smoke.
        ghost->appearImmediately = true;
        ghost->blockUpdate = false;
    }
}

void EnemyGhostActor::RemoveFromScene() {
    if (m_IsParent) Destroy(&Owner(), 0.5f);
    else EnemyActor::RemoveFromScene();
}
