#include "battle/enemies/EnemyActor.h"

#include "battle/actors/ActorManager.h"
#include "foundation/views/ProgressBar.h"

void EnemyActor::StartUp() {
    m_ActorType = Type::ENEMY;
    if (ActorManager* manager = ActorManager::Instance()) {
        m_OpponentsPool = manager->m_AllyPool;
        m_AlliesPool = manager->m_EnemyPool;
    }
    Actor::StartUp();
}

const std::vector<Actor*>& EnemyActor::GetOpponents() {
    CollectActors(m_OpponentsPool.Get(), m_Opponents);
    return m_Opponents;
}

const std::vector<Actor*>& EnemyActor::GetAllies() {
    CollectActors(m_AlliesPool.Get(), m_Allies);
    return m_Allies;
}

void EnemyActor::ActiveSelection(bool value) {
    if (engine::SceneObject* ring = m_Selection.Get()) ring->SetActive(value);
}

void EnemyActor::AssignBossHealthBar(Lumbra::ProgressBar* bar, bool showOwnHealthBar) {
    m_BossHealthBar = bar;
    if (Lumbra::ProgressBar* own = m_HealthBar.Get()) own->Owner().SetActive(showOwnHealthBar);
}
