#pragma once
// The second golem: a heavy blow, or a punch it throws as a shot.
#include <string>

#include "battle/enemies/EnemyActor.h"

class EnemyGolemBoss2Actor : public engine::ComponentT<EnemyGolemBoss2Actor, EnemyActor> {
public:
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;
    void PlayAttackAnimation() override;
    void CastPunch();

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_CastPunchPrefab", m_CastPunchPrefab);
        v("m_CastPunchSoundId", m_CastPunchSoundId);
    }

    engine::Ref<engine::SceneObject> m_CastPunchPrefab;
    std::string m_CastPunchSoundId;

    // The thrown punch: one shot from the fire point with the boss's own numbers. Shared with
    // the third golem.
    static void ThrowPunch(Actor& boss, engine::SceneObject* prefab, const std::string& soundId);
};
