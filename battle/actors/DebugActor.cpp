/*
 * Passes the panel's button presses on to the hero, the actor manager or, by event name, the event
 * manager. The hero and manager are looked up on each press, and an action whose target is absent
 * does nothing.
 */
#include "battle/actors/DebugActor.h"

#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "foundation/EventManager.h"

namespace {
constexpr float kSpawnRadius = 15.f;
}

void DebugActor::PlayerDead() {
    if (PlayerActor* hero = PlayerActor::Instance()) hero->DebugDead();
}

void DebugActor::SpawnEnemy() {
    ActorManager* manager = ActorManager::Instance();
    PlayerActor* hero = PlayerActor::Instance();
    // Both are needed: the manager spawns, the hero's position centres the ring.
    if (!manager || !hero) return;
    manager->InstantiateEnemy("Archer", hero->GetTransform().Position(), kSpawnRadius);
}

void DebugActor::Complete() { EventManager::Instance().Broadcast("CLEAR_ALL_STAGE"); }

void DebugActor::KillAll() {
    if (ActorManager* manager = ActorManager::Instance()) manager->KillAllEnemy();
}

void DebugActor::SpawnMinion() {
    if (ActorManager* manager = ActorManager::Instance()) manager->InstantiateMinion(MinionUnitType::Warrior);
}

void DebugActor::DodgeAllMinions() { EventManager::Instance().Broadcast("PLAYER_SKILL_DODGE_ALL"); }
