#pragma once
// The volley: while its animation runs, the owner's casts fire two more projectiles over twice
// the fan, with a thin marker along each shot's line; the numbers come back when it ends.
#include "battle/actors/AISpecialAttack.h"
#include "playerdata/ActorInfo.h"

class MultipleShot : public AISpecialAttack {
public:
    static constexpr float kMarkerWidth = 0.2f;

    std::unique_ptr<AISpecialAttack> CloneInstance() const override { return std::make_unique<MultipleShot>(); }
    void Initialize(engine::SceneObject* actorTransform) override;
    bool IsAvailable(Actor* target) override;
    using AISpecialAttack::Attack;
    void Attack(Actor* target) override;
    // Not marked as playing: the volley has no stop of its own.
    void WillStart() override;
    void DidFinish() override;
    void ShowAttackRange() override;

    engine::Ref<Actor> m_Owner;
    // The owner's live numbers; read only through a living m_Owner.
    ActorInfo* m_Info = nullptr;
    int m_NormalProjectileCount = 0;
    int m_NormalProjectileDegree = 0;
};
