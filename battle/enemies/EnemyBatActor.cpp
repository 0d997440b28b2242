#include "battle/enemies/EnemyBatActor.h"

#include "battle/enemies/EnemyKindParts.h"
#include "engine/core/Engine.h"
#include "foundation/SoundManager.h"

void EnemyBatActor::StartUp() {
    EnemyActor::StartUp();
    IsDropItem = !m_IsParent;
}

void EnemyBatActor::Dead(Type attackerType) {
    if (m_IsDead) return;
    if (m_IsParent) {
        if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("bat_squeak", 3);
        // The children exist before anyone hears of the parent's death, so its kill never
        // reads as the stage's last.
        SpawnChildren();
    }
    EnemyActor::Dead(attackerType);
}

void EnemyBatActor::SpawnChildren() {
    for (int i = 0; i < m_ChildrenCount; ++i) SpawnChild();
}

void EnemyBatActor::SpawnChild() { EnemyKindParts::SpawnChild(*this, m_ChildBat.Get(), m_ChildrenCount); }

void EnemyBatActor::RemoveFromScene() {
    // The parent makes way for its children at once, without the kill smoke.
    if (m_IsParent) engine::Destroy(&Owner(), 0.1f);
    else EnemyActor::RemoveFromScene();
}
