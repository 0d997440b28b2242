#pragma once
// Every enemy and boss carries an EnemyActor: its share of the stage's strength, the selection
// ring the hero's aim shows, and the boss bar it reports to.
#include <vector>

#include "battle/actors/Actor.h"

namespace Lumbra {
class ProgressBar;
}

class EnemyActor : public engine::ComponentT<EnemyActor, Actor> {
public:
    void StartUp() override;

    const std::vector<Actor*>& GetOpponents() override;
    const std::vector<Actor*>& GetAllies() override;

    // The hero's aim: the ring under the enemy.
    void ActiveSelection(bool value);
    // The boss bar that sums the stage's enemies; the own bar hides unless asked to stay.
    void AssignBossHealthBar(Lumbra::ProgressBar* bar, bool showOwnHealthBar);

    template <class V>
    void Fields(V& v) {
        Actor::Fields(v);
        v("m_DamageWeight", m_DamageWeight);
        v("m_HealthWeight", m_HealthWeight);
    }

    float m_DamageWeight = 1;  // share of the stage's damage
    float m_HealthWeight = 1;  // share of the stage's health
    engine::Ref<Lumbra::ProgressBar> m_BossHealthBar;

private:
    std::vector<Actor*> m_Opponents, m_Allies;
};
