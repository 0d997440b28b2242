#pragma once
// Every fighter of the battle carries an Actor: the hero, the minions, every enemy and boss.
// It holds the fighter's numbers and references, steps a small state machine once a frame
// (search the nearest opponent, walk to it, prepare and play an attack), owns the one damage
// routine every blow of the game ends in, and the fighter's death, revive, invincibility,
// damage over time and colour flicker. Subclasses widen it through the virtual operations;
// the overloaded ones are re-exported with `using` in subclasses that override one of them.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "playerdata/ActorInfo.h"

// The referenced types are complete here: every subclass's field list needs them.
#include "battle/actors/IActorExtenstion.h"
#include "battle/hud/DamageText.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "foundation/views/ProgressBar.h"
#include "playerdata/equipment/Equip.h"

class CastBuilder;  // battle/combat/CastBuilder.h (it names Actor::Type)

class Actor : public engine::Component {
public:
    enum class State { NONE = 0, IDLE = 1, MOVING = 2, PREPARE_ATTACK = 3, ATTACK = 4, DEFENSE = 5, ROLL = 6, DODGE = 7, SKILL = 8 };
    enum class SubState { NONE = 0, FEVER = 1 };
    enum class Type { PLAYER = 0, MINION = 1, ENEMY = 2 };

    static const char* StateName(State s);
    static const char* KindName(Type t);

    // Entries the state log keeps before it starts over.
    static constexpr int kStateLogLimit = 300;

    Actor() = default;
    Actor(const Actor& other);
    ~Actor() override;

    // ---- engine hooks ----
    void OnCreated() override;
    void StartUp() override;
    void Tick() override;
    // The three mark the set of fighters changed (CollectActors' cached lists); a subclass
    // that answers them calls these.
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;
    // Clip events: Hit, AttackStart, AttackEnd, HitGround, Cast, Shot, FootR, FootL,
    // IdleStartEvent, MoveStartEvent. Every name of the list is answered, even by a base
    // that does nothing with it, so an unanswered event always means a real gap.
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;

    // ---- life cycle ----
    virtual void Initialize();
    virtual void Appear();
    virtual void LoadEquipment() {}

    // ---- state step ----
    virtual void StateIdleAction();
    virtual void StateMovingAction();
    virtual void StatePrepareAttackAction();
    virtual void StateAttackAction() {}
    virtual void PlayAttackAnimation() {}
    virtual void StateSkillAction() {}

    // ---- targeting ----
    // The actors this one fights and fights beside. Subclasses answer from a list they keep
    // (CollectActors fills it from a pool object without allocating once it has grown).
    virtual const std::vector<Actor*>& GetOpponents() = 0;
    virtual const std::vector<Actor*>& GetAllies() = 0;
    virtual void FindTarget();
    virtual void FocusTarget(Actor* target);
    virtual void DefocusTarget(Actor* target) { (void)target; }

    // ---- moving ----
    virtual void Move(const glm::vec3& direction);
    virtual void Move(const glm::vec3& direction, bool toAttack);
    virtual void AutoMove() {}
    virtual void Roll();
    virtual void Stop();

    // ---- attacking ----
    virtual void TryAttack();
    virtual bool IsAimingOpponent();
    virtual void Attack(Type attackerType);
    virtual void Attack(Actor* target, Type attackerType, float damageGain);

    // ---- harm and health ----
    // The one damage routine: spread, critical roll, defence, floating number, sound, health
    // rounded up, death.
    virtual void Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType, bool isMeleeAttack);
    virtual void Recover(float recovery);
    virtual void Heal() {}
    virtual void Kill();
    virtual void Revive();
    virtual void MakeInvincible(float duration);
    virtual void PlayInvincibleParticleInternal(float second);
    virtual void Dead(Type attackerType);
    virtual void RemoveFromScene() {}
    virtual void SetPause(bool value);

    // ---- animation callbacks ----
    virtual void AttackStart();
    virtual void Cast();
    virtual void Shot() {}
    virtual void Hit();
    virtual void AttackEnd();
    virtual void SpecialAttackStart() {}
    virtual void SpecialAttackFinish();
    virtual void IdleStartEvent() {}
    virtual void MoveStartEvent() {}
    virtual void FootR() {}
    virtual void FootL() {}
    // The hero overrides it: a kept hero target becomes damageable again at the end of an
    // attack. Nothing in the base.
    virtual void SetDamagable(bool value) { (void)value; }

    // ---- properties ----
    State state() const { return m_State; }
    void SetState(State value);
    bool AffectedByExEffect() const { return m_AffectedByExEffect; }
    void SetAffectedByExEffect(bool v) { m_AffectedByExEffect = v; }
    const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return m_Renderers; }
    CastBuilder* castBuilder() const;
    bool IsTargetable() const { return m_IsTargetable; }
    void SetTargetable(bool v) { m_IsTargetable = v; }
    ActorInfo& GetInfo() { return m_Info; }
    const ActorInfo& GetInfo() const { return m_Info; }
    ActorSpecialInfo& GetSpecialInfo() { return m_SpecialInfo; }
    // Replaces the live numbers and initialises again.
    void SetInfo(const ActorInfo& info);
    void SetIdle() { SetState(State::IDLE); }
    bool IsDead() const { return m_IsDead; }
    bool IsPaused() const { return m_IsPaused; }
    Type ActorType() const { return m_ActorType; }
    Actor* Target() const { return m_Target.Get(); }
    bool HasOriginalInfo() const { return m_HasOriginalInfo; }
    void InitializeDebugInfo() {}

    // ---- geometry and range tests ----
    int TargetLayer() const;
    bool IsOpponent(const engine::SceneObject& object) const;
    bool IsInRange(const Actor* target, float range) const;
    bool IsEnemyInAttackRange(const Actor* target = nullptr) const;
    bool IsEnemyInAutoAttackRange(const Actor* target = nullptr) const;
    bool IsAttackUnavailable() const;
    bool IsFoundTarget() const;
    bool IsAlreadyPreparingAttack() const { return m_State == State::PREPARE_ATTACK || m_State == State::ATTACK; }
    bool IsIgnoringMove() const { return m_State == State::PREPARE_ATTACK; }
    static bool IsMoving(const glm::vec3& v) { return glm::length(v) != 0.f; }
    bool IsEnemyInAttackArea() const { return true; }
    bool IsAgentAvailable() const;
    bool IsAimingOpponent(const Actor* target) const;
    void HeadToTarget();

    // ---- helpers ----
    void CheckPassAttackDelay();
    void SetAnimatorSpeedWithoutOutlier(float speed);
    void CancelDefense();
    void ResetPath();
    void SetAvoidancePriority(int priority);
    void ChangeAllSpeed(float rate);
    void UpdateHealthBar();
    static void BuildBonesArray(engine::SceneObject& root, std::vector<engine::SceneObject*>& out);
    // Room each fighter keeps for one side (the hero, its minions, or a full map of enemies).
    static constexpr size_t kSideRoom = 64;
    // Fills `out` with the active actors at any depth below `pool` (the subclasses' opponent and ally
    // lists); keeps the list's storage. Every searching fighter asks this every frame: a pool is
    // walked once a frame, and again only when a fighter came, went or was removed.
    static void CollectActors(const engine::SceneObject* pool, std::vector<Actor*>& out);

    // ---- blows ----
    void AttackInternal(Actor* target, Type attackerType, float damageGain, bool isMeleeAttack);
    void ForceAttack(Actor* target, bool isMeleeAttack);
    void ForceAttack(Actor* target, Type attackerType, float damageGain, bool isMeleeAttack);
    // The weapon's splash around the current target (the first argument is not used).
    void SplashAttack(Actor* originalTarget, Type attackerType, bool isMeleeAttack);
    // The hero skills' area blow: radius 6 around the target, the target included.
    void SplashAttack(Actor* target, float damage, bool isMeleeAttack);
    // The spread value: a normal draw inside [0.8 d, 1.2 d], rounded half to even. A damage
    // of 0 or less, or one that is not finite, gives 0 without drawing.
    static float CalculateDistributedDamage(float damage);

    // ---- health ----
    void SetHealthAtRatio(float ratio);
    void IncreaseHealth(float ratio);

    // ---- invincibility ----
    void ActiveInvincible(float second);
    void PlayInvincibleParticle(float second);
    bool IsInvincible() const { return m_IsActivatingInvincibility; }

    // ---- damage over time ----
    // Appends "hit, wait `duration`" to the caller's new sequence and repeats it until stopped
    // (or death); the first hit lands on the sequence's first step.
    void ActivateContinuousDamage(engine::Sequence sequence, float duration, float damage, Type attackerType);
    void InactivateContinuousDamage(engine::Sequence sequence);

    // ---- flicker ----
    void Flick(const engine::Color& srcColor, const engine::Color& dstColor, float duration, float fadeDuration);
    void RestoreOriginalColor();

    bool UseAttackCollider() const { return static_cast<bool>(m_AttackCollider); }
    void HideActorUI();
    void RemoveAllColliders();
    void RestoreAllColliders();

    // ---- equipment on bones ----
    void EquipAll();
    void EquipWeapons();
    void EquipWeapon(Equip* weapon);
    void EquipShield(Equip* equip);
    void EquipHelmet(Equip* equip);
    void EquipArmor(Equip* armor);
    void EquipOrb(Equip* equip);
    void DisarmSubEquip();

    template <class V>
    void Fields(V& v) {
        v("m_IsPlayer", m_IsPlayer);
        v("m_IsStandOff", m_IsStandOff);
        v("m_State", m_State);
        v("m_UsePatrolAttack", m_UsePatrolAttack);
        v("m_AttackCollider", m_AttackCollider);
        v("m_PatrolNextMoveWaitTime", m_PatrolNextMoveWaitTime);
        v("m_PatrolNextMoveWaitTimeRange", m_PatrolNextMoveWaitTimeRange);
        InfoFields(v, "m_Info.", m_Info);
        v("m_MainEquip", m_MainEquip);
        v("m_SubEquip", m_SubEquip);
        v("m_Armor", m_Armor);
        v("m_Helmet", m_Helmet);
        v("m_Orb", m_Orb);
        v("m_HealthBar", m_HealthBar);
        v("m_Selection", m_Selection);
        v("m_AppearEffect", m_AppearEffect);
        v("m_CardUseEffect", m_CardUseEffect);
        v("m_Renderers", m_Renderers);
        v("m_Character", m_Character);
        v("m_OpponentsPool", m_OpponentsPool);
        v("m_AlliesPool", m_AlliesPool);
        v("m_IgnoreAiming", m_IgnoreAiming);
        v("m_EnableLog", m_EnableLog);
        v("m_StateLog", m_StateLog);
        v("m_DistanceLog", m_DistanceLog);
        v("m_Model", m_Model);
        v("m_RightHand", m_RightHand);
        v("m_LeftSheid", m_LeftSheid);
        v("m_FirePoint", m_FirePoint);
        v("m_GroundFirePoint", m_GroundFirePoint);
        v("m_BackFirePoint", m_BackFirePoint);
        v("m_Body", m_Body);
        v("m_Head", m_Head);
        v("m_MagicCastPrefab", m_MagicCastPrefab);
        v("m_InvincibilityParticle", m_InvincibilityParticle);
        v("m_AttackSound", m_AttackSound);
        v("m_IsTargetable", m_IsTargetable);
        v("aimingLayerMask", aimingLayerMask);
        v("m_ActorType", m_ActorType);
        v("m_Duration", m_Duration);
    }
    template <class V>
    static void InfoFields(V& v, const std::string& prefix, ActorInfo& info) {
        auto name = [&](const char* n) { return prefix + n; };
        std::string names[] = {name("Health"), name("MaxHealth"), name("Damage"), name("AttackSpeed"),
                               name("CriticalProb"), name("CriticalDamageRate"), name("AttackRange"),
                               name("MeleeDefense"), name("LdDefense"), name("ProjectileCount"),
                               name("ProjectileDegree"), name("AutoAttackRange"), name("MoveSpeed"),
                               name("MoveSpeedRate"), name("HealRange"), name("Prefab")};
        v(names[0].c_str(), info.Health);
        v(names[1].c_str(), info.MaxHealth);
        v(names[2].c_str(), info.Damage);
        v(names[3].c_str(), info.AttackSpeed);
        v(names[4].c_str(), info.CriticalProb);
        v(names[5].c_str(), info.CriticalDamageRate);
        v(names[6].c_str(), info.AttackRange);
        v(names[7].c_str(), info.MeleeDefense);
        v(names[8].c_str(), info.LdDefense);
        v(names[9].c_str(), info.ProjectileCount);
        v(names[10].c_str(), info.ProjectileDegree);
        v(names[11].c_str(), info.AutoAttackRange);
        v(names[12].c_str(), info.MoveSpeed);
        v(names[13].c_str(), info.MoveSpeedRate);
        v(names[14].c_str(), info.HealRange);
        v(names[15].c_str(), info.Prefab);
    }

    // ---- fields ----
    bool m_IsPlayer = false;
    bool m_IsStandOff = false;
    int count = 0;
    State m_State = State::IDLE;
    SubState m_SubState = SubState::NONE;
    bool m_UsePatrolAttack = false;
    engine::Ref<engine::SceneObject> m_AttackCollider;
    float m_PatrolNextMoveWaitTime = 0;
    float m_PatrolNextMoveWaitTimeRange = 1;
    ActorInfo m_Info;
    // Empty (m_HasOriginalInfo false) until the first Initialize copies m_Info.
    ActorInfo m_OriginalInfo;
    bool m_HasOriginalInfo = false;
    ActorSpecialInfo m_SpecialInfo;
    engine::Ref<Equip> m_MainEquip, m_SubEquip, m_Armor, m_Helmet, m_Orb;
    engine::Ref<Lumbra::ProgressBar> m_HealthBar;
    engine::Ref<engine::SceneObject> m_Selection;
    engine::Ref<engine::ParticleSystem> m_AppearEffect, m_CardUseEffect;
    bool m_AffectedByExEffect = false;
    bool m_IsDead = false;
    bool m_IsPaused = false;
    int m_TargetLayer = 0;
    std::vector<engine::Ref<engine::Renderer>> m_Renderers;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::ThirdPersonCharacter> m_Character;
    engine::Ref<engine::NavAgent> m_Agent;
    engine::Ref<engine::SceneObject> m_OpponentsPool, m_AlliesPool;
    engine::Ref<Actor> m_Target;
    bool m_IsInAutoAttackRange = false;
    bool m_IgnoreAiming = true;
    engine::Ref<DamageTextGenerator> m_DamageTextGenerator;
    bool m_EnableLog = false;
    engine::Ref<engine::Text> m_StateLog, m_DistanceLog;
    engine::Ref<engine::SceneObject> m_Model, m_RightHand, m_LeftSheid, m_FirePoint, m_GroundFirePoint,
        m_BackFirePoint, m_Body, m_Head;
    std::string m_Flash;  // flash material name, filled by the enemy base
    engine::Ref<engine::SceneObject> m_MagicCastPrefab;
    engine::Ref<CastBuilder> m_CastBuilder;
    engine::Ref<engine::Component> m_Extension;  // the component that implements IActorExtenstion
    engine::Ref<engine::ParticleSystem> m_InvincibilityParticle;
    std::string m_AttackSound;  // sound key
    bool m_IsTargetable = true;
    glm::vec3 _fixedTargetPosition{0.f};
    float m_AttackAccumTime = 0;
    bool m_PassAttackDelay = true;
    bool m_IsActivatingInvincibility = false;
    int stopCount = 0;
    int aimingLayerMask = 0;
    Type m_ActorType = Type::PLAYER;
    float m_PrevTime = 0;
    float m_Duration = 0.5f;
    std::vector<engine::Sequence> m_FadeSequence;
    engine::Sequence m_ContinuousDamageSeq;

    // Animator parameters and the tint property, resolved once.
    static int SpeedHash();
    static int ActiveDefenseHash();
    static int TintColorId();
    // The whole part of a float as an int, saturated (a number shown must never overflow).
    static int TruncToInt(float v);

protected:
    // The extension while its component lives.
    IActorExtenstion* Extension() const;

private:
    template <class T>
    void StartEquipRoutine(engine::SceneObject* bone, Equip* equip);
    std::vector<Actor*> m_NoActors;
};
