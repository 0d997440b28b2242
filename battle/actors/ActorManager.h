#pragma once
// The battle's actor manager: creates the enemies the map asks for from the kinds assigned to
// the three markers, and pauses, counts and clears what it made. This is the part the stage
// flow needs; the fighting side (minions, hero health, stat records, kills) grows on it.
#include <array>
#include <vector>

#include "battle/map/IActorGenerator.h"
#include "engine/core/Component.h"

class StageEnemy;
namespace Lumbra {
class ProgressBar;
}

// A labelled shape for an enemy kind whose template is not registered yet, so a map is
// readable before every kind exists.
class StandInEnemy : public engine::ComponentT<StandInEnemy> {
public:
    std::string m_Kind;
    float m_MaxHealth = 100;

    template <class V>
    void Fields(V& v) {
        v("m_Kind", m_Kind);
        v("m_MaxHealth", m_MaxHealth);
    }
};

class ActorManager : public engine::ComponentT<ActorManager>, public Kelvane::IActorGenerator {
public:
    // The scene's manager, found once and cached until its scene goes.
    static ActorManager* Instance();

    // Marker k+1 gets a random kind of `enemies` (a fight's list of the minor stage).
    void AssignEnemyToEnemyType(const std::vector<StageEnemy*>& enemies);
    // Marker k+1 gets the k-th kind (a boss stage's fixed list); markers past the list get none.
    void AssignEnemyToFixedEnemyType(const std::vector<StageEnemy*>& enemies);

    // A copy of the marker's kind at the point (or its stand-in), paused when all are paused.
    engine::SceneObject* Instantiate(Kelvane::MapCell::EType eType, const glm::vec3& localPosition,
                                     const glm::quat& rotation) override;

    void ClearAllEnemies();
    // Sum of the maximum health of the enemies made for this stage.
    float AllEnemiesHealth() const;
    void PauseAll(bool value);
    bool IsPausedAll() const { return m_IsPausedAll; }
    const std::vector<engine::Ref<engine::SceneObject>>& Enemies() const { return m_Enemies; }

    // Calls of the stage flow that belong to the fighters; nothing to do until they exist.
    void SwitchAllMinionNonBattle(bool value) { (void)value; }
    void DisablePlayerActorAttack() {}
    void ResetAllyMinionsPosition(int minorStage) { (void)minorStage; }
    void MakeAllMinionsUseTrigger(bool value) { (void)value; }
    void DamagableAllAllies(bool value) { (void)value; }
    void Distribute(float stageDPS, float stageHealth) { (void)stageDPS, (void)stageHealth; }
    void AssignBossHealthBar(Lumbra::ProgressBar* bar, bool showOwnHealthBar) { (void)bar, (void)showOwnHealthBar; }
    void SetPlayerActorHealth(float health) { (void)health; }
    void SpawnMinionsFromPlayData(const std::vector<std::string>& playData) { (void)playData; }

    void OnRemoved() override;

    // The kind of each marker (index = EType value; 0 is never used).
    std::array<StageEnemy*, 4> m_EnemyTypes{};

private:
    static inline engine::Ref<ActorManager> s_Instance;
    std::vector<engine::Ref<engine::SceneObject>> m_Enemies;
    bool m_IsPausedAll = false;
};
