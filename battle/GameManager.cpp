/*
 * Applies the engine settings for the battle, stops and restarts game time together with the pause
 * view, and stores or deletes the saved run when the app is paused.
 */
#include "battle/GameManager.h"

#include "battle/actors/PlayerActor.h"
#include "battle/savedrun/PlayDataDatabase.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/tween/Tween.h"

void GameManager::StartUp() {
    engine::Tweens::SetCapacity(500, 312);
    engine::Time::SetTargetFrameRate(60);
    using engine::Layers;
    engine::Physics::IgnoreLayerCollision(Layers::NameToLayer("Ally"), Layers::NameToLayer("AllyAttack"));
    engine::Physics::IgnoreLayerCollision(Layers::NameToLayer("Enemy"), Layers::NameToLayer("EnemyAttack"));
    engine::Input::SetMultiTouchEnabled(false);
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
}

void GameManager::Pause() {
    engine::Time::SetTimeScale(0);
    if (VoView* view = m_PauseView.Get()) view->Show(true);
}

void GameManager::Resume() {
    engine::Time::SetTimeScale(1);
    if (VoView* view = m_PauseView.Get()) view->Show(false);
}

void GameManager::OnAppPause(bool paused) {
    // Coming back changes nothing here, so a game paused by the player stays paused until Resume.
    if (!paused) return;
    PlayDataDatabase& run = PlayDataDatabase::Instance();
    PlayerActor* hero = PlayerActor::Instance();
    // With no hero at all the run is still saved; only a dead one deletes it.
    if (hero && hero->IsDead()) {
        // The stored run goes, the one in memory stays for a revive.
        run.DeleteSavedRow();
        return;
    }
    // Both updates must come before Save, so that the stored run has the current cards and actors.
    run.UpdateMyCardList();
    run.UpdateActorPlayData();
    run.Save();
}
