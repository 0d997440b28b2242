/*
 * Turns the clip's "Spawn" event into one batch of summoned enemies at the owner's position,
 * leaving other events unhandled.
 */
#include "battle/enemies/SpawnExtension.h"

#include "battle/actors/Actor.h"
#include "battle/enemies/BossActions.h"
#include "foundation/SoundManager.h"

bool SpawnExtension::OnAnimationEvent(const std::string& name, const std::string&) {
    if (name != "Spawn") return false;
    Spawn();
    return true;
}

void SpawnExtension::Spawn() {
    const Actor* owner = GetComponent<Actor>();
    // The pool is counted once, before the whole batch is requested, not per minion.
    if ((owner && owner->IsDead()) || BossActions::EnemiesUnderPool() >= m_MaxSubMinionCount) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("pop", -1);
    BossActions::Summon(m_EnemyPrefabs, m_SpawnCount, GetTransform().Position(), kDamageShare,
                        owner ? owner->GetInfo().Damage : 0.f);
}
