#pragma once
// The hero: the one fighter the player steers. It walks while the stick is held and shoots
// the nearest enemy whenever it stands still; its numbers come from the equipment in use,
// the player's stat points and the run's card upgrades. It guards its own damage (the
// damageable flag and the dodge roll), reacts to the map's triggers (door, attack areas, rest
// waypoints, traps), enters fever when the fever gauge fills, and pauses the battle when it dies.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/actors/Actor.h"
#include "battle/hud/FeverGauge.h"
#include "battle/hud/ManaGauge.h"
#include "battle/stage/Loot.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CharacterController.h"
#include "foundation/BoxedValue.h"
#include "playerdata/Inventory.h"
#include "playerdata/UserStat.h"

class Skill;

class PlayerActor : public engine::ComponentT<PlayerActor, Actor> {
public:
    // The run's card upgrades of the hero, accumulated by the actor manager.
    struct Stat {
        float PowerUpRatio = 0;
        float HealthUpRatio = 0;
        float SpeedRatio = 0;
        float AttackSpeedRatio = 0;
        float CriticalDamageRatio = 0;
        float CriticalProbRatio = 0;
        float DodgeProb = 0;
        friend bool operator==(const Stat&, const Stat&) = default;
    };

    using Actor::Attack;
    using Actor::Damaged;
    using Actor::IsAimingOpponent;
    using Actor::Move;

    // The scene's hero (found again once the cached one's scene is gone).
    static PlayerActor* Instance();

    // ---- engine hooks ----
    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;
    void Tick() override;
    void OnOverlapBegin(engine::Collider& other) override;
    void OnOverlapEnd(engine::Collider& other) override;
    void OnContactBegin(const engine::Collision& collision) override;

    // ---- Actor overrides ----
    void Initialize() override;
    void LoadEquipment() override;
    void StateIdleAction() override;
    void StateMovingAction() override;
    void PlayAttackAnimation() override;
    const std::vector<Actor*>& GetOpponents() override;
    const std::vector<Actor*>& GetAllies() override;
    void FocusTarget(Actor* target) override;
    void DefocusTarget(Actor* target) override;
    // One movement step along the stick's direction (normalised here, scaled by move speed).
    void Move(const glm::vec3& direction) override;
    void AutoMove() override;
    void Roll() override;
    void Stop() override;
    bool IsAimingOpponent() override { return true; }
    void Attack(Type attackerType) override;
    void Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType,
                 bool isMeleeAttack) override;
    void Heal() override;
    void Revive() override;
    void Dead(Type attackerType) override;
    void AttackStart() override;
    void Cast() override;
    void FootR() override;
    void FootL() override;
    void SetDamagable(bool value) override { m_Damagable = value; }

    // The guarded damage: nothing while not damageable; else the dodge roll, the hit particle
    // (when asked) and the base routine.
    void Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType,
                 bool playHitParticle, bool isMeleeAttack);

    // ---- called by the stick, the cards, the stage driver and the scene ----
    void ActiveFirstAttack() { m_IsFirstAttack = true; }
    void Upgrade(const Stat& stat);
    void RefreshActorInfo(const Stat& stat);
    void SetHealth(float value);
    void RestorePlayData(float ratio) { SetHealthAtRatio(ratio); }
    void Meteo();
    // The main minions of a run start: a warrior and an archer (two of each in legend mode).
    void LoadMainMinion(bool isLegendMode);
    // A full-side heal: the hero and every active minion 30 %.
    void HealAll();
    void UseSpecialSkill(Skill* skill);
    const std::vector<Actor*>& GetMinions() { return GetAllies(); }
    void AddFrontShotCount() { m_SpecialInfo.FrontShotCount += 1; }
    void AddBackShotCount() { m_SpecialInfo.BackShotCount += 1; }
    void AddMultiShotCount() { m_Info.ProjectileCount += 1; }
    void UseHeadshot() { m_SpecialInfo.UseHeadShotAttack = true; }
    void UseVampire() { m_SpecialInfo.UseVampire = true; }
    void UseBounce() { m_SpecialInfo.UseBounce = true; }
    void UseGuide() { m_SpecialInfo.UseGuide = true; }
    void UsePiercing() { m_SpecialInfo.UsePiercing = true; }
    void AcquireAdditionalGold() { m_SpecialInfo.AdditionalGoldRatio = 0.5f; }
    void HealSelf(float ratio) { Recover(m_Info.MaxHealth * ratio); }
    bool IsRollable() const { return !m_IsDead && m_State != State::ROLL; }
    void DebugDead() { Dead(Type::ENEMY); }
    void NotifyCurrentState(int majorStage, bool isLegendMode);
    void ReviveAllMinionsAfterAds();

    // Fever: the gauge's full and empty actions.
    void StartFever();
    void EndFever();

    // Whether an attack may start now: not already attacking, the target within attack range
    // and the hero standing still (the animator's "Speed" exactly 0).
    void TryAttackWithoutMove();

    bool IsDamagable() const { return m_Damagable; }
    bool IsFirstAttack() const { return m_IsFirstAttack; }
    float AttackSpeedMultiplier() const { return m_AttackSpeedMultiplier; }
    int WalkId() const { return _mWalkId; }

    template <class V>
    void Fields(V& v) {
        Actor::Fields(v);
        v("m_FeverBar", m_FeverBar);
        v("m_FeverParticleSystem", m_FeverParticleSystem);
        v("m_Inventory", m_Inventory);
        v("m_Loot", m_Loot);
        v("m_DirectionPoint", m_DirectionPoint);
        v("m_HitParticle", m_HitParticle);
        v("m_ManaGauge", m_ManaGauge);
        v("m_FirstAttackAccel", m_FirstAttackAccel);
        v("initOnMain", initOnMain);
    }

    // ---- fields ----
    // The fever gauge (hidden while the hero is dead); at start the hero hands it StartFever
    // and EndFever for its full and empty moments.
    engine::Ref<FeverGauge> m_FeverBar;
    engine::Ref<engine::ParticleSystem> m_FeverParticleSystem;
    engine::Ref<Inventory> m_Inventory;
    Stat m_Stat;
    engine::Ref<Loot> m_Loot;
    engine::Ref<engine::SceneObject> m_DirectionPoint;
    engine::Ref<engine::ParticleSystem> m_HitParticle;
    UserStat m_UserStat;
    engine::Ref<ManaGauge> m_ManaGauge;
    bool m_Damagable = true;
    bool m_IsFirstAttack = true;
    float m_AttackSpeedMultiplier = 1;
    float m_FirstAttackAccel = 1.8f;
    bool nowOnTutorial = false;
    bool initOnMain = false;
    int _mWalkId = 0;  // the first step plays "walk1"

    // The shared skills of the scene's factory (none without one).
    Skill* m_MainSkill = nullptr;
    Skill* m_SubSkill = nullptr;

private:
    engine::Routine RefreshActorInfoSafety(Stat stat);
    engine::Routine ChangeWeaponTrailAlpha();
    void EventReceived(const std::string& eventId, const BoxedValue& param);
    void ShowSelection(Actor* target, bool show);
    void PlayFootstep();
    void RecheckStandingAttack();
    Weapon* MainWeapon() const;
    Orb* MainOrb() const;

    std::vector<Actor*> m_Opponents;
    std::vector<Actor*> m_Allies;
    engine::Ref<engine::CharacterController> m_Controller;
    static inline engine::Ref<PlayerActor> s_Instance;
};
