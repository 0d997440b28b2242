#pragma once
// The first golem: a fist on the ground shown by its marker (half of its blows), and a charge
// straight ahead at 15 units a second that a wall, an obstacle or the door stops dead, after
// which it stands a moment before it walks again. It looks for a charge at most once a second,
// walking or not, and never while it stands inside an obstacle.
#include <string>

#include "battle/enemies/EnemyActor.h"

class EnemyGolemBoss1Actor : public engine::ComponentT<EnemyGolemBoss1Actor, EnemyActor> {
public:
    static constexpr float kSprintSpeed = 15.f;
    static constexpr float kCheckInterval = 1.f;

    void StartUp() override;
    void Tick() override;
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;

    void PlayAttackAnimation() override;
    void AttackEnd() override;
    void SpecialAttackStart() override;
    void SpecialAttackFinish() override;
    bool IsSpeicalAttackAvailable() override;
    void AttackCharging(engine::Collider& other) override;

    void HitGround();
    void GroundAttack() { PlayGroundAttackAnimation(); }
    void PlayGroundAttackAnimation();
    void ChangeStateMoving(float delay);
    void BlinkAttackCollider();
    bool CheckIfSufficientTimePassed() const;

    bool IsSprinting() const { return m_IsSARunning; }

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_GolemAttackCollider", m_GolemAttackCollider);
        v("sprintSpeed", sprintSpeed);
    }

    engine::Ref<engine::SceneObject> m_GolemAttackCollider;
    std::string m_InstanceID;
    bool m_IsSARunning = false;
    float _prevCheckTime = 0;
    float sprintSpeed = kSprintSpeed;

protected:
    // How long the golem stands after a charge before it walks again.
    virtual float StandAfterSprint() const { return 1.f; }
    // The contact throttle's key for this golem and what it touched, written into `key`.
    virtual void ChargingKey(const engine::Collider& other, std::string& key) const;

private:
    engine::Routine BlinkRoutine();
};
