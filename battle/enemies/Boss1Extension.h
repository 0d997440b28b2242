#pragma once
// The summoner add-on of a boss: while the boss fights it calls up an enemy every 10 s (the
// first at once, and again at every resume), none while ten or more fighters stand under the
// enemy pool; the boss's death takes every other enemy with it. It also answers the boss's
// heavy steps and ground blows with sound, a camera shake and a burst on the ground.
#include <vector>

#include "battle/actors/IActorExtenstion.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class Actor;

class Boss1Extension : public engine::ComponentT<Boss1Extension>, public IActorExtenstion {
public:
    static constexpr float kSummonPeriod = 10.f;
    // More fighters than this under the pool and no summon comes.
    static constexpr int kSummonCap = 9;

    void Initialize() override {}
    void Release() override;
    void Pause(bool value) override;
    void Hit() override {}
    void HitGround() override;
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;

    void SFootR();
    void SFootL() {}
    void GenerateEnemy();

    template <class V>
    void Fields(V& v) {
        v("m_HitGroundParticle", m_HitGroundParticle);
        v("m_PlayStepSound", m_PlayStepSound);
        v("m_GroundZPadding", m_GroundZPadding);
        v("m_EnemyPrefabs", m_EnemyPrefabs);
        v("m_SpawnCount", m_SpawnCount);
    }

    engine::Ref<engine::SceneObject> m_HitGroundParticle;
    bool m_PlayStepSound = true;
    float m_GroundZPadding = 2.3f;
    std::vector<engine::Ref<engine::SceneObject>> m_EnemyPrefabs;
    int m_SpawnCount = 1;

private:
    bool OwnerDead() const;
};
