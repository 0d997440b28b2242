#pragma once
// The dark knight lord: a wide fan of shots, a meteor thrown at the hero, or two enemies called
// to its side (none while ten or more fighters stand under the enemy pool).
#include <vector>

#include "battle/enemies/EnemyActor.h"

class EnemyDNBoss3Actor : public engine::ComponentT<EnemyDNBoss3Actor, EnemyActor> {
public:
    static constexpr int kSummonCount = 2;
    // More fighters than this under the pool and no summon comes.
    static constexpr int kSummonCap = 9;

    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;
    void StatePrepareAttackAction() override;
    void AttackEnd() override { EnemyActor::AttackEnd(); }

    void CastPattern();
    void CastProjectile();
    void CastMeteo();
    void Summon();
    void GenerateEnemy();

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_EnemyPrefabs", m_EnemyPrefabs);
        v("m_MeteoPrefab", m_MeteoPrefab);
    }

    std::vector<engine::Ref<engine::SceneObject>> m_EnemyPrefabs;
    engine::Ref<engine::SceneObject> m_MeteoPrefab;
};
