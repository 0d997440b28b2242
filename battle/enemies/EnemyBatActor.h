#pragma once
// The bat: a parent splits into smaller bats when it dies and drops nothing itself; its
// children fight and drop as any enemy does.
#include "battle/enemies/EnemyActor.h"

class EnemyBatActor : public engine::ComponentT<EnemyBatActor, EnemyActor> {
public:
    void StartUp() override;
    void Dead(Type attackerType) override;
    void RemoveFromScene() override;
    void SpawnChild();
    void SpawnChildren();

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_IsParent", m_IsParent);
        v("m_ChildrenCount", m_ChildrenCount);
        v("m_ChildBat", m_ChildBat);
    }

    bool m_IsParent = false;
    int m_ChildrenCount = 0;
    engine::Ref<engine::SceneObject> m_ChildBat;
};
