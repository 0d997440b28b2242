/*
 * Widens the owner's shots by editing its live ActorInfo for the length of one animation. Attack
 * merely fires the trigger; WillStart saves the normal numbers and raises them, and DidFinish
 * writes them back. The two must alternate, because a second WillStart would save the raised
 * numbers as normal.
 */
#include "battle/actors/MultipleShot.h"

#include "battle/actors/Actor.h"
#include "battle/combat/CastBuilder.h"
#include "engine/core/SceneObject.h"

void MultipleShot::Initialize(engine::SceneObject* actorTransform) {
    AISpecialAttack::Initialize(actorTransform);
    Actor* owner = actorTransform ? actorTransform->GetComponent<Actor>() : nullptr;
    m_Owner = owner;
    m_Info = owner ? &owner->GetInfo() : nullptr;
    m_Probability = 0.33f;
}

bool MultipleShot::IsAvailable(Actor* target) { return AISpecialAttack::IsAvailable(target) && target != nullptr; }

void MultipleShot::Attack(Actor* target) {
    (void)target;
    if (engine::Animator* animator = Animator()) animator->SetTrigger("SAStartTrigger");
}

void MultipleShot::WillStart() {
    Actor* owner = m_Owner.Get();
    if (!owner) return;
    ActorInfo& info = owner->GetInfo();
    m_NormalProjectileCount = info.ProjectileCount;
    m_NormalProjectileDegree = info.ProjectileDegree;
    // One projectile over 30 degrees becomes three over 60.
    info.ProjectileCount += 2;
    info.ProjectileDegree = m_NormalProjectileDegree * 2;
    // The builder must have the new numbers before ShowAttackRange reads its fire points, or the
    // markers would show the normal shot.
    if (CastBuilder* builder = owner->castBuilder())
        builder->SetMultipleCount(info.ProjectileCount).SetDegree(info.ProjectileDegree);
    ShowAttackRange();
}

void MultipleShot::DidFinish() {
    Actor* owner = m_Owner.Get();
    if (!owner) return;
    ActorInfo& info = owner->GetInfo();
    info.ProjectileCount = m_NormalProjectileCount;
    info.ProjectileDegree = m_NormalProjectileDegree;
}

void MultipleShot::ShowAttackRange() {
    Actor* owner = m_Owner.Get();
    CastBuilder* builder = owner ? owner->castBuilder() : nullptr;
    if (!builder) return;
    static const engine::LayerMask blockers = engine::Layers::GetMask({"Obstacles", "Wall"});
    // Measured once, straight ahead, and shared by the markers of all fire points.
    const float length = DistanceAhead(blockers);
    for (const CastBuilder::TR& point : builder->GetAllFirePoints()) {
        glm::vec3 euler = engine::Transform::ToEuler(point.rotation);
        euler.y += 180.f;
        ShowMarker(kMarkerWidth, length, euler);
    }
}
