/*
 * Starts a fighter hidden, shows it once the smoke delay is over, and holds back its per-frame
 * step until AfterAppear clears _blockUpdate.
 */
#include "battle/enemies/EnemyGoblinActor.h"

#include "battle/enemies/EnemyKindParts.h"

void EnemyGoblinActor::StartUp() {
    EnemyActor::StartUp();
    SetVisiable(false);
    // The goblin may be gone when the delay ends.
    engine::Ref<EnemyGoblinActor> self(this);
    EnemyKindParts::ShowSmoke(*this, kAppearDelay, [self] {
        if (EnemyGoblinActor* g = self.Get()) g->SetVisiable(true);
    });
}

void EnemyGoblinActor::SetVisiable(bool visible) { EnemyKindParts::SetVisible(*this, visible); }

void EnemyGoblinActor::Tick() {
    // Nothing until the appear animation has played out.
    if (_blockUpdate || m_IsDead) return;
    AIActor::Tick();
}
