/*
 * Lets pickups reach the hero and the minions through the current singletons, looked up on every
 * call. Without a hero, Recover does nothing and MaxHealth is 0.
 */
#include "battle/stage/LootHero.h"

#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/stage/Loot.h"

namespace LootHero {
engine::SceneObject* Object() {
    if (PlayerActor* hero = PlayerActor::Instance()) return &hero->Owner();
    // With no PlayerActor, the object holding the Loot serves as the flight target.
    Loot* loot = Loot::Instance();
    return loot ? &loot->Owner() : nullptr;
}
float MaxHealth() {
    PlayerActor* hero = PlayerActor::Instance();
    return hero ? hero->GetInfo().MaxHealth : 0.f;
}
void Recover(float amount) {
    if (PlayerActor* hero = PlayerActor::Instance()) hero->Recover(amount);
}
void HealAllMinion(float amount, float additional) {
    if (ActorManager* manager = ActorManager::Instance()) manager->HealAllMinion(amount, additional);
}
}  // namespace LootHero
