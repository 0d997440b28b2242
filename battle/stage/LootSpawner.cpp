/*
 * Turns a drop into pooled pickups: each copy is placed, given its value and prefab, and only then
 * told to appear. ItemSpawner also keeps a count that IsSpawnable compares with the run limit.
 */
#include "battle/stage/LootSpawner.h"

#include <cmath>

#include "battle/stage/Loot.h"
#include "battle/stage/LootHero.h"
#include "engine/core/Engine.h"
#include "foundation/LuDebugLog.h"
#include "foundation/ObjectPool.h"

using namespace engine;

void LootSpawner::Spawn(SceneObject& target, int count, int totalValue) {
    if (count <= 0) return;
    ObjectPool* pool = ObjectPool::Instance();
    SceneObject* prefab = m_LootPrefab.Get();
    if (!pool || !prefab) return;
    // Divided as doubles so the ceiling works: 10 over 3 pickups gives 4 each, 12 in all.
    const int value = int(std::ceil(double(totalValue) / double(count)));
    const glm::vec3 at = target.GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        SceneObject* copy = pool->Get(prefab);
        if (!copy) return;
        copy->GetTransform().SetPosition(at);
        FieldLoot* loot = GetLootComponent(*copy);
        if (!loot) continue;
        loot->ValuePerItem = value;
        // Release needs this to return the copy to the right pool.
        loot->m_Prefab.Reset(prefab);
        loot->Appear();
    }
}

ItemSpawner* ItemSpawner::Instance() {
    // A cached spawner skips the seeding below, so its running count isn't overwritten.
    if (s_Instance) return s_Instance.Get();
    s_Instance.Reset(FindObjectOfType<ItemSpawner>(true));
    ItemSpawner* self = s_Instance.Get();
    if (!self) return nullptr;
    if (!LootHero::Object()) {
        LuDebugLog::LogError("PlayerActor is null");
        return self;
    }
    Loot* loot = Loot::Instance();
    if (!loot) {
        LuDebugLog::LogError("m_Loot is null");
        return self;
    }
    self->m_SpawnCount = int(loot->EquipCandidateUniquness().size());
    return self;
}

void ItemSpawner::Spawn(SceneObject& target, int count, int totalValue) {
    LootSpawner::Spawn(target, count, totalValue);
    ++m_SpawnCount;
}
