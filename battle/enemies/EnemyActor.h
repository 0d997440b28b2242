#pragma once
// What every enemy fighter shares, the plain kinds and the bosses alike: its start-up (side,
// bars, whether it hunts only the hero, the periodic check that kills enemies that left the
// map), idle patrol on a timer, hits taken with their feedback (flash, a small push, a scale
// punch), body contact damage to the ally side, its own bar and the shared boss bar, and death
// with the kill rewards: kill gold, the kill events, the hero's vampire heal and the drops,
// then the body's delayed removal behind a smoke puff.
#include <vector>

#include <glm/glm.hpp>

#include "battle/actors/AIActor.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Collider;
}

class EnemyActor : public engine::ComponentT<EnemyActor, AIActor> {
public:
    using Actor::Attack;
    using Actor::Damaged;
    using Actor::Move;

    // ---- engine hooks ----
    void OnCreated() override;
    void StartUp() override;
    void Tick() override;
    void OnRemoved() override;
    void OnContactBegin(const engine::Collision& collision) override;
    void OnOverlapBegin(engine::Collider& other) override;
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;

    // ---- Actor overrides ----
    void StateIdleAction() override;
    void StateMovingAction() override;
    void PlayAttackAnimation() override;
    const std::vector<Actor*>& GetOpponents() override;
    const std::vector<Actor*>& GetAllies() override;
    void FindTarget() override;
    void Move(const glm::vec3& direction) override;
    void Stop() override;
    void Attack(Type attackerType) override;
    void Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType, bool isMeleeAttack) override;
    void Dead(Type attackerType) override;
    void RemoveFromScene() override;
    void AttackStart() override;
    void Hit() override;
    void AttackEnd() override;

    // ---- own slots ----
    virtual void TryAssignPatrolPosition();
    virtual void ShowAttackArea();
    virtual void AttackCharging(engine::Collider& other);
    // The contact check behind a throttle of its own key (0.5 s), for fighters whose contact
    // window is per pair instead of the one shared by the plain enemies.
    void ChargeThrottled(const std::string& key, engine::Collider& other);

    bool AttackOnlyPlayerRandomly();
    void ActiveSelection(bool value);
    // The boss bar that sums the stage's enemies; the own bar shows only when asked.
    void AssignBossHealthBar(Lumbra::ProgressBar* progressBar, bool showOwnHealthBar);
    void CheckActorInValidPosition();
    void SetPatrolPosition();
    void UnlockPatrolFlag() { m_LockPatrol = false; }
    void HideAttackArea() {}
    void AssignDamageIfNotAssigned();
    void TryAssignDamage() { AssignDamageIfNotAssigned(); }
    // A blow with the direction it came from: non-bosses are pushed 0.2 along it.
    void Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType,
                 const glm::vec3& attackDirection, bool isMeleeAttack);
    void Flash();
    void KnockBack();
    // The knock-back's shape at `t` in [0, 1]: out and back to the stored scale.
    void PunchModel(float t);
    void DamagedByCollision(engine::Collider& target);
    // A cast of the ally side that reached this enemy (others are ignored).
    void DamagedByProjectile(engine::SceneObject& object);
    void SpawnBossItems(int gold);
    void SpawnItems(int gold);
    float GetPatrolNextMoveWaitTime();
    // ceil((1 + extra gold ratio) x ((int)maxHealth div 13 x 2)).
    static int KillGold(float maxHealth, float additionalGoldRatio);

    template <class V>
    void Fields(V& v) {
        AIActor::Fields(v);
        v("m_IsBoss", m_IsBoss);
        v("m_DamageWeight", m_DamageWeight);
        v("m_HealthWeight", m_HealthWeight);
        v("m_AttackByCollision", m_AttackByCollision);
        v("m_ShowAttackArea", m_ShowAttackArea);
        v("m_AttackPlayerOnly", m_AttackPlayerOnly);
        v("m_AttackRange", m_AttackRange);
        v("IsDropItem", IsDropItem);
        v("m_UseBossHealthBarOnly", m_UseBossHealthBarOnly);
        v("m_CollisionDamageGain", m_CollisionDamageGain);
    }

    bool m_IsBoss = false;
    float m_DamageWeight = 1;  // share of the stage's damage
    float m_HealthWeight = 1;  // share of the stage's health
    bool m_AttackByCollision = true;
    bool m_ShowAttackArea = false;
    bool m_AttackPlayerOnly = false;
    engine::Ref<engine::SceneObject> m_AttackRange;
    engine::Ref<engine::SpriteRenderer> m_AttackRangeRenderer;
    bool IsDropItem = true;
    bool m_AttackedByPlayer = false;
    bool m_IsDamageAssigned = false;
    engine::Ref<engine::SceneObject> m_DamagedProjectile;
    glm::vec3 m_ModelLocalScale{1.f};
    bool m_IsFirstPatrol = true;
    engine::Ref<Lumbra::ProgressBar> m_BossHealthBar;
    bool m_UseBossHealthBarOnly = false;
    float m_CollisionDamageGain = 0.2f;
    engine::Sequence m_KillSmokeSequence;

    bool HeadShotRolled() const { return m_AttackedByPlayer; }

private:
    engine::Routine AttackColliderPulse();
    std::vector<Actor*> m_Opponents, m_Allies;
    engine::Tween m_Punch;
};
