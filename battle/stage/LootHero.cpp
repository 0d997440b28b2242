#include "battle/stage/LootHero.h"

#include "battle/stage/Loot.h"

namespace LootHero {
engine::SceneObject* Object() {
    Loot* loot = Loot::Instance();
    return loot ? &loot->Owner() : nullptr;
}
float MaxHealth() { return 0.f; }
void Recover(float) {}
void HealAllMinion(float) {}
}  // namespace LootHero
