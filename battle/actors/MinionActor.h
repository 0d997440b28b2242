#pragma once
// A warrior or archer companion of the hero. Outside battle it follows the hero; in battle it
// fights the nearest enemy. Its numbers come from the minion item (written into the template's
// stat record by the item), the player's minion stat points (applied once) and the run's
// minion upgrades (one record per kind, held by the actor manager). A main minion fights with
// +70 % and the best looks under a gold aura. A dead minion is put away and comes back at a
// later minor stage; the saved run keeps each minion as one short text.
#include <string>
#include <vector>

#include "battle/actors/AIActor.h"
#include "battle/actors/MinionUnitType.h"
#include "playerdata/UserStat.h"
#include "playerdata/equipment/Equip.h"

class MinionRegenIcon;

class MinionActor : public engine::ComponentT<MinionActor, AIActor>, public IMinionInfo {
public:
    // The run's upgrade of one minion (or one kind).
    struct Stat {
        float PowerUpRatio = 0;
        float HealthUpRatio = 0;
        float SpeedRatio = 0;
        float AttackSpeedRatio = 0;
        float CriticalDamageRatio = 0;
        float CriticalProbRatio = 0;
        float DodgeProbability = 0.1f;
        bool WarrirUseSuperShield = false;
        int WeaponLevel = 0;
        int ArmorLevel = 0;
        Stat Copy() const { return *this; }
    };

    using Actor::Attack;
    using Actor::Damaged;
    using Actor::Move;
    using AIActor::MoveToTarget;

    // ---- engine hooks ----
    void OnCreated() override;
    void OnDeactivated() override;
    void OnRemoved() override;
    void StartUp() override;
    void Tick() override;
    void OnContactBegin(const engine::Collision& collision) override;
    void OnOverlapBegin(engine::Collider& other) override;

    // ---- Actor overrides ----
    void Initialize() override;
    void Appear() override;
    void StateIdleAction() override;
    void StateMovingAction() override;
    const std::vector<Actor*>& GetOpponents() override;
    const std::vector<Actor*>& GetAllies() override;
    void TryAttack() override;
    void Attack(Actor* target, Type attackerType, float damageGain) override;
    void Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType, bool isMeleeAttack) override;
    void Revive() override;
    void Dead(Type attackerType) override;
    void RemoveFromScene() override;
    void AttackEnd() override;
    // A sparkle borrowed from the scene's pool under the minion for `second` + 0.1 s; a death,
    // a removal or a put-away ends it early and the sparkle goes back all the same.
    void PlayInvincibleParticleInternal(float second) override;
    // Sparkles under the minion now (for tests).
    size_t BorrowedSparkleCount() const { return m_BorrowedSparkles.size(); }

    // IMinionInfo: the item writes its numbers here (on the template, so copies start with them).
    ActorInfo& MinionInfo() override { return m_Info; }

    // ---- called by the actor manager, the hero and the cards ----
    void NonBattleMode(bool value);
    bool Upgrade(const Stat& given);
    void RefreshActorInfo(const Stat& s);
    void LevelUpMax();
    void UpgradeWeapon(int level);
    void UpgradeArmor(int level);
    void HealSelf(float ratio, float additional);
    void HealSelfByValue(float value, float additional) { Recover(value + additional); }
    bool IsRevivableAtStage(int minorStage);
    void AssignRegenIcon(MinionRegenIcon* icon);
    void ActiveMainMinionParticle(bool value);
    void Dodge();
    // "<id>,True|False,<health ratio>,<dead stage>", the ratio always with a point.
    std::string GetPlayDataString() const;
    void SetPlayData(float healthRatio, int deadStage);
    int DeadStage() const { return deadStage; }
    void SetDeadStage(int value) { deadStage = value; }
    bool IsMainMinion() const { return m_IsMainMinion; }

    // The ratio as the saved run writes it: general form, 7 significant digits, a point always;
    // a value that is not finite writes "0".
    static std::string FormatRatio(float ratio);

    template <class V>
    void Fields(V& v) {
        AIActor::Fields(v);
        v("minionId", minionId);
        v("m_WeaponByLevel", m_WeaponByLevel);
        v("m_ArmorByLevel", m_ArmorByLevel);
        v("mainMinionStat.PowerUpRatio", mainMinionStat.PowerUpRatio);
        v("mainMinionStat.HealthUpRatio", mainMinionStat.HealthUpRatio);
        v("mainMinionStat.WeaponLevel", mainMinionStat.WeaponLevel);
        v("mainMinionStat.ArmorLevel", mainMinionStat.ArmorLevel);
        v("m_MainMinionParticle", m_MainMinionParticle);
        v("m_IsMainMinion", m_IsMainMinion);
        v("m_NextRevivableStage", m_NextRevivableStage);
    }

    std::string minionId;
    MinionUnitType UnitType = MinionUnitType::Warrior;
    std::vector<engine::Ref<engine::SceneObject>> m_WeaponByLevel, m_ArmorByLevel;
    Stat stat;
    Stat mainMinionStat{0, 0, 0, 0, 0, 0, 0.1f, false, 0, 0};
    engine::Ref<engine::SceneObject> m_MainMinionParticle;
    bool m_IsMainMinion = false;
    int deadStage = -1;
    UserStat m_UserStat;
    bool _isNonBattleMode = false;
    bool _applyUserStat = false;
    engine::Ref<MinionRegenIcon> m_MinionRegenIcon;
    int m_NextRevivableStage = 3;

private:
    void ApplyUserStatAtOnce();
    void FollowPlayerActor();
    void HitByEnemyCast(engine::Collider& collider);
    engine::Routine RemoveRoutine();
    engine::Routine ShowSparkle(engine::Ref<engine::SceneObject> copy, float second);
    void ReturnSparkle(engine::SceneObject* copy);
    void ReturnAllSparkles();
    std::vector<engine::Ref<engine::SceneObject>> m_BorrowedSparkles;
    std::vector<Actor*> m_Opponents, m_Allies;
    // A restored dead stage survives the start hook that follows the restore.
    bool m_RestoredDeadStage = false;
};
