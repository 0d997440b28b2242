#pragma once
// The pickup spawners, one scene singleton per kind: each takes copies of its pickup template
// from the pool, places them on a spot, gives each an equal share of the drop's value (rounded
// up) and lets them pop out.
#include "battle/stage/FieldLoot.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

class LootSpawner : public engine::Component {
public:
    virtual FieldLoot* GetLootComponent(engine::SceneObject& object) = 0;
    // `count` pickups at `target`'s position, each worth ceil(totalValue / count).
    virtual void Spawn(engine::SceneObject& target, int count, int totalValue);

    template <class V>
    void Fields(V& v) {
        v("m_LootPrefab", m_LootPrefab);
    }

    engine::Ref<engine::SceneObject> m_LootPrefab;
};

// A spawner kind with its cached scene instance.
template <class Self, class Pickup>
class LootSpawnerT : public engine::ComponentT<Self, LootSpawner> {
public:
    static Self* Instance() {
        if (!s_Instance) s_Instance.Reset(engine::FindObjectOfType<Self>(true));
        return s_Instance.Get();
    }
    FieldLoot* GetLootComponent(engine::SceneObject& object) override { return object.GetComponent<Pickup>(); }
    void OnRemoved() override {
        if (s_Instance.Get() == this) s_Instance.Reset(nullptr);
    }
    template <class V>
    void Fields(V& v) {
        LootSpawner::Fields(v);
    }

protected:
    static inline engine::Ref<Self> s_Instance;
};

class CoinSpawner : public LootSpawnerT<CoinSpawner, FieldCoin> {};
// A second coin spawner with its own template; nothing drops through it yet.
class SilverCoinSpawner : public LootSpawnerT<SilverCoinSpawner, FieldCoin> {};
class HeartSpawner : public LootSpawnerT<HeartSpawner, FieldHeart> {};

// Equipment: at most `m_MaxSpawnCount` a run, counting what a resumed run had looted already.
class ItemSpawner : public LootSpawnerT<ItemSpawner, FieldItem> {
public:
    // The first use counts the grades already in the hero's loot.
    static ItemSpawner* Instance();
    bool IsSpawnable() const { return m_SpawnCount < m_MaxSpawnCount; }
    void Spawn(engine::SceneObject& target, int count, int totalValue) override;

    template <class V>
    void Fields(V& v) {
        LootSpawner::Fields(v);
        v("m_SpawnCount", m_SpawnCount);
        v("m_MaxSpawnCount", m_MaxSpawnCount);
    }

    int m_SpawnCount = 0;
    int m_MaxSpawnCount = 5;
};
