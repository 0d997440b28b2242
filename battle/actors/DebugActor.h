#pragma once
// The developer panel's actions (buttons on a panel the scene keeps hidden; nothing in play
// shows it): kill the hero, spawn an enemy near it, clear the major stage, kill every enemy.
#include "engine/core/Component.h"

class DebugActor : public engine::ComponentT<DebugActor> {
public:
    void PlayerDead();
    // An "Archer" unit at a free spot 15 units around the hero.
    void SpawnEnemy();
    void Complete();
    void KillAll();
    // A warrior minion beside the hero.
    void SpawnMinion();
    // Every minion dodges ("PLAYER_SKILL_DODGE_ALL").
    void DodgeAllMinions();

    template <class V>
    void Fields(V&) {}
};
