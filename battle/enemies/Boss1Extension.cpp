/*
 * Turns a boss's fight state and animation into summons and effects. Pause starts and cancels one
 * named repeating timer, and each of its ticks checks again that the boss lives before it hands
 * the work to BossActions. Animation events arrive by name and end in sounds, a shake or a burst.
 */
#include "battle/enemies/Boss1Extension.h"

#include "battle/actors/Actor.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/MainCameraController.h"
#include "battle/enemies/BossActions.h"
#include "engine/core/Engine.h"
#include "foundation/SoundManager.h"

using namespace engine;

bool Boss1Extension::OwnerDead() const {
    const Actor* owner = GetComponent<Actor>();
    return !owner || owner->IsDead();
}

void Boss1Extension::Release() {
    // Cancelled before the kill, so no tick can call up new enemies once the others are gone.
    CancelInvoke("GenerateEnemy");
    // The boss takes its court with it: each pays its gold and events as a kill by the hero.
    if (ActorManager* manager = ActorManager::Instance()) manager->KillAllEnemy();
}

void Boss1Extension::Pause(bool value) {
    if (value) {
        CancelInvoke("GenerateEnemy");
        return;
    }
    // A corpse resumed (a revive in its last seconds) calls no one.
    if (m_EnemyPrefabs.empty() || OwnerDead()) return;
    // Two resumes in a row leave one timer running, not two.
    CancelInvoke("GenerateEnemy");
    InvokeRepeating("GenerateEnemy", 0.f, kSummonPeriod, [this] { GenerateEnemy(); });
}

void Boss1Extension::GenerateEnemy() {
    // The cap is tested once per tick, not per enemy: with 9 under the pool and a spawn count of
    // 3, all three are still called.
    if (OwnerDead() || BossActions::EnemiesUnderPool() > kSummonCap) return;
    BossActions::Summon(m_EnemyPrefabs, m_SpawnCount, GetTransform().Position());
}

void Boss1Extension::HitGround() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("big_crash", -1);
    if (MainCameraController* cam = MainCameraController::Instance()) cam->Shake(0.5f, 1.f);
    SceneObject* prefab = m_HitGroundParticle.Get();
    if (!prefab) return;
    SceneObject* burst = Instantiate(*prefab);
    // The offset turns with the boss, while the burst's rotation stays the prefab's.
    burst->GetTransform().SetPosition(GetTransform().TransformPoint({0.f, 0.f, m_GroundZPadding}));
    burst->GetTransform().SetRotation(prefab->GetTransform().LocalRotation());
    burst->SetActive(true);
}

void Boss1Extension::SFootR() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("big_walk1", -1);
}

bool Boss1Extension::OnAnimationEvent(const std::string& name, const std::string&) {
    if (name == "HitGround") HitGround();
    else if (name == "SFootR") SFootR();
    else if (name == "SFootL") SFootL();
    else return false;
    return true;
}
