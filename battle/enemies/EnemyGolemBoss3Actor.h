#pragma once
// The third golem: the first golem's charge and ground fist, with a thrown punch and a cast
// besides, a harder body contact and a longer stand after each charge.
#include <string>

#include "battle/enemies/EnemyGolemBoss1Actor.h"

class EnemyGolemBoss3Actor : public engine::ComponentT<EnemyGolemBoss3Actor, EnemyGolemBoss1Actor> {
public:
    void StartUp() override;
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;
    void PlayAttackAnimation() override;
    void CastPunch();

    template <class V>
    void Fields(V& v) {
        EnemyGolemBoss1Actor::Fields(v);
        v("m_CastPunchPrefab", m_CastPunchPrefab);
        v("m_CastPunchSoundId", m_CastPunchSoundId);
    }

    engine::Ref<engine::SceneObject> m_CastPunchPrefab;
    std::string m_CastPunchSoundId;

protected:
    float StandAfterSprint() const override { return 2.f; }
    void ChargingKey(const engine::Collider& other, std::string& key) const override;
};
