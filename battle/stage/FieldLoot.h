#pragma once
// Pickups on the field. A spawner takes a copy from the pool and lets it pop out in a little
// jump; hearts then fly to the hero at once, coins and equipment wait for the stage clear
// ("COLLECT_ALL_ITEMS"). Reaching the hero takes the pickup: its effect applies and the copy
// goes back to the pool. Pickups have no physics body: they are taken by distance.
#include <functional>

#include "engine/core/Component.h"
#include "engine/fx/ParticleSystem.h"

class FieldLoot : public engine::Component {
public:
    // Starts the pop-out at the pickup's position (called by the spawner after placing it).
    void Appear();

    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;
    void Tick() override;

    virtual void AppearEvent() = 0;
    virtual void GetLoot() = 0;

    int ValuePerItem = 0;
    bool MoveToPlayer() const { return m_MoveToPlayer; }

    template <class V>
    void Fields(V& v) {
        v("m_Model", m_Model);
        v("m_Prefab", m_Prefab);
        v("m_Speed", m_Speed);
        v("ValuePerItem", ValuePerItem);
    }

    engine::Ref<engine::SceneObject> m_Model;
    engine::Ref<engine::SceneObject> m_Prefab;
    engine::Ref<engine::SceneObject> m_PlayerActor;
    bool m_MoveToPlayer = false;
    float m_Speed = 0.6f;
    std::function<void()> m_AppearFinishCallback;

protected:
    // Back to the pool under `m_Prefab`, with its own tweens stopped.
    void Release();
    void KillOwnTweens();
};

class FieldCoin : public engine::ComponentT<FieldCoin, FieldLoot> {
public:
    void AppearEvent() override;
    void GetLoot() override;
    template <class V>
    void Fields(V& v) {
        FieldLoot::Fields(v);
    }
};

class FieldHeart : public engine::ComponentT<FieldHeart, FieldLoot> {
public:
    void AppearEvent() override;
    void GetLoot() override;
    template <class V>
    void Fields(V& v) {
        FieldLoot::Fields(v);
    }
};

class FieldItem : public engine::ComponentT<FieldItem, FieldLoot> {
public:
    void AppearEvent() override;
    void GetLoot() override;
    template <class V>
    void Fields(V& v) {
        FieldLoot::Fields(v);
        v("m_Uniqueness", m_Uniqueness);
        v("m_RadialParticle", m_RadialParticle);
        v("m_ColumnParticle", m_ColumnParticle);
    }
    int m_Uniqueness = 0;
    engine::Ref<engine::ParticleSystem> m_RadialParticle, m_ColumnParticle;
};
