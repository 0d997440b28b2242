#pragma once
// The enemy kinds whose own code is a line or two: the archer's aim marker, the club's swing
// volume, the catapult's wind-up, the sorcerer's front shot, the nymph's flight to its patrol
// point, the practice target that never acts, and three kinds that fight as the base does.
#include "battle/enemies/EnemyActor.h"

// Marks the spot it aims at while getting ready to shoot.
class EnemyArcherActor : public engine::ComponentT<EnemyArcherActor, EnemyActor> {
public:
    static constexpr float kMarkerLifetime = 1.f;
    void StatePrepareAttackAction() override;
    void ShowAttackArea() override;

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_AttackAreaPrefab", m_AttackAreaPrefab);
    }
    engine::Ref<engine::SceneObject> m_AttackAreaPrefab;
};

// Its blow is a hit volume switched on for a moment; the volume deals the damage.
class EnemyClubActor : public engine::ComponentT<EnemyClubActor, EnemyActor> {
public:
    static constexpr float kSwingTime = 0.1f;
    void StartUp() override;
    void Hit() override;
    void ShowShortTime();
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_Collider", m_Collider);
    }
    engine::Ref<engine::SceneObject> m_Collider;

private:
    engine::Sequence m_Swing;
};

// Winds up before each throw; after it, it walks again.
class EnemyDNCatapultActor : public engine::ComponentT<EnemyDNCatapultActor, EnemyActor> {
public:
    void PlayAttackAnimation() override;
    void AttackEnd() override;
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("attackDelay", attackDelay);
    }
    float attackDelay = 0;

private:
    engine::Sequence m_WindUp;
};

class EnemyDNCrossbowActor : public engine::ComponentT<EnemyDNCrossbowActor, EnemyActor> {};

// One shot straight ahead in each cast; none for the stronger copy, which fans only.
class EnemyDNSorcererActor : public engine::ComponentT<EnemyDNSorcererActor, EnemyActor> {
public:
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_IsExUnit", m_IsExUnit);
    }
    bool m_IsExUnit = false;
};

class EnemyEvilMushroomActor : public engine::ComponentT<EnemyEvilMushroomActor, EnemyActor> {};

// Flies straight to its patrol point and attacks when it gets there.
class EnemyNymphActor : public engine::ComponentT<EnemyNymphActor, EnemyActor> {
public:
    static constexpr float kArrival = 0.001f;  // squared distance
    void MoveToPosition() override;
    void MoveToPositionForFying(const glm::vec3& destination, bool toAttack) override;
};

class EnemyShadeActor : public engine::ComponentT<EnemyShadeActor, EnemyActor> {};

// A practice dummy: it neither moves nor attacks, but it can be hurt, killed and paid for.
class EnemyTargetActor : public engine::ComponentT<EnemyTargetActor, EnemyActor> {
public:
    void Tick() override {}
};
