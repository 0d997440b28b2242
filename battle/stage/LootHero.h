#pragma once
// The hero as the pickups see it: where they fly to and who a heart heals.
#include "engine/core/SceneObject.h"

namespace LootHero {
// The hero's object (the one that carries the run's `Loot`), or none.
engine::SceneObject* Object();
float MaxHealth();
void Recover(float amount);
// Every living minion recovers `amount` + `additional`.
void HealAllMinion(float amount, float additional);
}  // namespace LootHero
