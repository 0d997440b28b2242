#pragma once
// The battle scene's registry and spawner of fighters: it knows the hero and the parents under
// which allies and enemies live, creates enemies (by unit key, from templates, and for the map
// builder), places the hero at each minor stage's start, pauses and wakes every fighter, hands
// out the stage's enemy strength, applies the hero's card upgrades, and notices the last kill of
// a minor stage, from which the stage-clear chain of events starts.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/actors/MinionActor.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardEffectTarget.h"
#include "battle/cards/CardOption.h"
#include "battle/map/IActorGenerator.h"
#include "battle/stage/StageEnemy.h"
#include "engine/core/Component.h"
#include "foundation/BoxedValue.h"
#include "playerdata/equipment/EquipTileItem.h"

class EnemyActor;
namespace Lumbra {
class ProgressBar;
}

// Map marker kind to the stage enemy it spawns; entries stay until overwritten.
using EnemyTypeDictionary = std::map<Kelvane::MapCell::EType, StageEnemy>;

// Marks a stand-in for an enemy kind whose template is not registered yet: a plain fighter
// labelled with the kind, so a map is readable and playable before every kind exists.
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

class ActorManager : public engine::ComponentT<ActorManager>,
                     public Kelvane::IActorGenerator,
                     public ICardEffectTarget {
public:
    // The scene's manager, found by type again once the cached one's scene is gone.
    static ActorManager* Instance();

    void OnCreated() override;
    void StartUp() override;
    void OnRemoved() override;

    // ---- queries and small operations ----
    bool IsInstantiatable() override { return m_CurrMinionCount < m_MaxMinionCount; }
    int EnemiesCount() const;
    int GetEnemyCount() const;
    int AllMinionCount() const;
    float AllEnemiesHealth() const;
    static float SumOfAllHealthWeight(const std::vector<EnemyActor*>& enemies);
    int NextAvoidancePriority();
    void DamagableAllAllies(bool value);
    void DisablePlayerActorAttack();
    void SetPlayerActorHealth(float value);
    void PauseAll(bool value);
    bool IsPausedAll() const { return m_IsPausedAll; }
    // The enemies made for the current map (destroyed ones read as none).
    const std::vector<engine::Ref<engine::SceneObject>>& Enemies() const { return m_Enemies; }
    void ClearAllEnemies();
    void KillAllEnemy();
    void AssignBossHealthBar(Lumbra::ProgressBar* bar, bool showOwnHealthBar);

    // ---- enemies ----
    // Makes a template the registry does not hold yet from its name (none: not one it knows).
    // The enemy kinds set it, so a map can name templates that are built only when needed.
    using TemplateMaker = engine::SceneObject* (*)(const std::string& name);
    static void SetTemplateMaker(TemplateMaker maker) { s_TemplateMaker = maker; }
    engine::SceneObject* InstantiateEnemy(const std::string& key);
    engine::SceneObject* InstantiateEnemy(engine::SceneObject* prefab);
    engine::SceneObject* InstantiateEnemy(engine::SceneObject* prefab, const glm::vec3& position, float radius);
    engine::SceneObject* InstantiateEnemy(const std::string& key, const glm::vec3& position, float radius);
    // The map builder's enemy: the kind's template at the point, paused until the stage starts.
    engine::SceneObject* Instantiate(Kelvane::MapCell::EType eType, const glm::vec3& localPosition,
                                     const glm::quat& rotation) override;
    // The layout reader's enemy: the key's enemy at the point, paused.
    engine::SceneObject* InstantiateNamed(const std::string& key, const glm::vec3& position) override;
    // A spot with no obstacle or wall around `origin`, at a radius drawn from [1.5, 4].
    glm::vec3 GetRandomPosition(const glm::vec3& origin);
    // Two independent whole-degree angles place x and z, so the spots fill the square of
    // half-width `radius`. After 100 blocked draws the origin itself is taken (logged): a fully
    // blocked square would otherwise never end the search.
    glm::vec3 GetRandomPosition(const glm::vec3& origin, float radius);

    // ---- stage set-up ----
    // Each marker kind gets an independent uniform pick of the list (an empty list: none).
    void AssignEnemyToEnemyType(const std::vector<StageEnemy*>& list);
    // The i-th entry becomes the kind of marker i + 1; kinds past the list keep their entry.
    void AssignEnemyToFixedEnemyType(const std::vector<StageEnemy*>& list);
    StageEnemy* PickRandomEnemy(const std::vector<StageEnemy*>& list) const;
    const StageEnemy* EnemyTypeOf(Kelvane::MapCell::EType eType) const;
    void Distribute(float stageDPS, float stageHealth);
    void ResetAllyMinionsPosition(int minorStage);
    void SwitchAllMinionNonBattle(bool value);
    // Solid minions in a normal stage meet the enemy casts by contact; on a boss stage they
    // become triggers and meet them by overlap (inactive minions too).
    void MakeAllMinionsUseTrigger(bool value);
    void SpawnMinionsFromPlayData(const std::vector<std::string>& playData);

    // ---- what cards act on ----
    void UpgradePlayer(PlayerUpgradeOption option, float ratio) override;
    void RecoverPlayerByRatio(float ratio) override;
    void AddPlayerBackShotCount() override;
    void AddPlayerFrontShotCount() override;
    void AddPlayerMultiShotCount() override;
    ActorSpecialInfo* PlayerSpecialInfo() override;
    ManaGauge* PlayerManaGauge() override;

    // ---- minions (the minion fighters fill these in) ----
    void UpgradeMinion(MinionUpgradeOption option, float ratio) override;
    void ReviveAllMinions() override;
    void InstantiateMinion(MinionUnitType type) override;
    engine::SceneObject* InstantiateMinion(MinionUnitType type, bool isMainMinion);
    engine::SceneObject* InstantiateMinionById(const std::string& id, bool isMainMinion);
    void HealAllMinionsSelf(float ratio) override;
    // A heart pickup: every active minion recovers value + additional.
    void HealAllMinion(float value, float additional);
    // The dodge button: every active live minion heals by the ratio of its maximum and shows
    // its invincibility sparkle for 2 s (without becoming invincible).
    void HealAllMinionByRatio(float ratio);
    void HealAllMinionsByRatio(float ratio) override;
    std::vector<std::string> GetAllMinionsPlayDataString() const;

    template <class V>
    void Fields(V& v) {
        v("m_PlayerActor", m_PlayerActor);
        v("m_AllyPool", m_AllyPool);
        v("m_EnemyPool", m_EnemyPool);
        v("m_MinionRoot", m_MinionRoot);
        v("m_EnemyRoot", m_EnemyRoot);
        v("m_MinionRegenProgress", m_MinionRegenProgress);
        v("blockCardGagueIncrease", blockCardGagueIncrease);
    }

    // ---- fields ----
    engine::Ref<PlayerActor> m_PlayerActor;
    engine::Ref<engine::SceneObject> m_AllyPool, m_EnemyPool;
    engine::Ref<engine::SceneObject> m_MinionRoot, m_EnemyRoot;
    EnemyTypeDictionary m_EnemyType;
    PlayerActor::Stat m_PlayerStat;
    MinionActor::Stat m_WarriorMinionStat, m_ArcherMinionStat;
    engine::Ref<engine::SceneObject> m_MinionRegenProgress;
    std::vector<engine::Ref<MinionActor>> m_WarriorActors, m_ArcherActors;
    bool blockCardGagueIncrease = false;
    int m_MaxMinionCount = 6;
    int m_CurrMinionCount = 0;
    bool m_IsBattleMode = false;
    int m_NextObstaclePriority = 0;
    int m_TotalEnemyCount = 0;

    static constexpr int kMinionCap = 10;
    static constexpr int kLegendMinionCap = 20;

private:
    void OnEvent(const std::string& key, const BoxedValue& param);
    void OnKill();
    void OnPostKillAllEnemy();
    void BroadcastMinionCount();
    engine::SceneObject* MakeStandIn(const std::string& kind);
    engine::SceneObject* CreateMinion(const EquipTileItem& item, MinionUnitType type, bool isMainMinion);
    // Every minion below the ally pool, inactive ones included.
    void CollectMinions(std::vector<MinionActor*>& out) const;
    engine::SceneObject* Track(engine::SceneObject* enemy);
    // Actors directly below a pool, in hierarchy order (active objects only).
    void Collect(const engine::SceneObject* pool, std::vector<Actor*>& out) const;

    mutable std::vector<Actor*> m_Scratch;
    std::vector<engine::Ref<engine::SceneObject>> m_Enemies;
    bool m_IsPausedAll = false;
    static inline engine::Ref<ActorManager> s_Instance;
    static inline TemplateMaker s_TemplateMaker = nullptr;
};
