/*
 * Drives the hero on top of the shared Actor: movement, target choice, damage, waypoints, fever,
 * skills and revival. Initialize gathers the base numbers in m_OriginalInfo, and
 * RefreshActorInfoSafety derives the live m_Info from them and the card upgrades; fever overwrites
 * some of the live values for a while. In the idle and moving states the hero keeps asking whether
 * it can shoot, and a yes leads to PREPARE_ATTACK. What it touches is told apart by layer name.
 * Scene managers are looked up at the moment of use, and the step is skipped when one is absent.
 */
#include "battle/actors/PlayerActor.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/ActorManager.h"
#include "battle/actors/SkillFactory.h"
#include "battle/combat/MagicCast.h"
#include "battle/enemies/EnemyActor.h"
#include "battle/stage/StageManager.h"
#include "battle/stage/WaypointContinue.h"
#include "battle/stage/WaypointSelectCard.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/TextFormat.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "foundation/Utility.h"
#include "foundation/services/AdsManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/views/PopupView.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
// Attack clips are authored for 0.267 s per swing at one attack a second.
constexpr float kAttackClipScale = 0.267f;
constexpr float kMarkerDistance = 1.5f;
constexpr float kMarkerHeight = 0.5f;
// The two ratios are shares of maximum health: with 200, a trap takes 20 and the continue waypoint
// gives back 50.
constexpr float kTrapDamageRatio = 0.1f;
constexpr float kTrapInterval = 0.5f;
constexpr float kWaypointHealRatio = 0.25f;
constexpr float kReviveInvincibility = 3.f;

// Hashed on the first call and kept, so later calls pass a ready number to the animator.
int AttackSpeedHash() {
    static const int id = engine::Animator::StringToHash("AttackSpeed");
    return id;
}
int Attack4Hash() {
    static const int id = engine::Animator::StringToHash("Attack4");
    return id;
}
int RollTriggerHash() {
    static const int id = engine::Animator::StringToHash("RollTrigger");
    return id;
}

const std::string& LayerNameOf(const engine::SceneObject& object) {
    return engine::Layers::LayerToName(object.Layer());
}

bool Vibration() { return StaticParams::GetValue("VIBRATION", true).AsBool(); }

void Broadcast(const char* key) { EventManager::Instance().Broadcast(key); }

void PlayPlayerSound(const std::string& key, int limit = -1) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPlayerEffect(key, limit, true);
}
}  // namespace

// The cached hero is dropped when its scene is gone or its object is being destroyed, and a search
// replaces it. The result may be null, so callers must check; a null is not remembered as an
// answer, and the next call searches again.
PlayerActor* PlayerActor::Instance() {
    PlayerActor* cached = s_Instance.Get();
    if (cached) {
        engine::Scene* scene = cached->Owner().GetScene();
        if (!scene || scene->Unloaded() || cached->Owner().IsDestroying()) cached = nullptr;
    }
    if (!cached) {
        cached = engine::FindObjectOfType<PlayerActor>();
        s_Instance = cached;
    }
    return cached;
}

// ---------------------------------------------------------------------------------------------
// Engine hooks

void PlayerActor::OnCreated() {
    Actor::OnCreated();
    auto received = [this](const std::string& eventId, const engine::AnyRef&, const BoxedValue& param) {
        EventReceived(eventId, param);
    };
    // The handler captures `this`, and `this` is also the key for unlistening. OnRemoved must
    // therefore take off both keys, or an event would call into a hero that no longer exists.
    EventManager::Instance().Listen("USE_CARD_PLAYER", this, received);
    EventManager::Instance().Listen("USE_CARD_MINION", this, received);
}

void PlayerActor::OnRemoved() {
    EventManager::Instance().Unlisten("USE_CARD_PLAYER", this);
    EventManager::Instance().Unlisten("USE_CARD_MINION", this);
    Actor::OnRemoved();
}

void PlayerActor::StartUp() {
    m_Controller = GetComponent<engine::CharacterController>();
    Actor::StartUp();
    // Set after the base StartUp so that these values win over whatever it may set.
    nowOnTutorial = false;
    m_IsPaused = true;  // the stage start wakes every fighter
    m_ActorType = Type::PLAYER;
    if (ActorManager* manager = ActorManager::Instance()) m_OpponentsPool = manager->m_EnemyPool;
    m_IsPlayer = true;
    m_IsStandOff = true;
    if (SkillFactory* skills = SkillFactory::Instance()) {
        // Heal casts the main skill and Meteo the sub skill. Both pointers are borrowed and may be
        // null, so each use checks them.
        m_MainSkill = skills->GetSkill("Heal", this);
        m_SubSkill = skills->GetSkill("Meteo", this);
    }
    // The gauge takes the callback for the end first and the one for the start second; swapping
    // them would turn fever round.
    if (FeverGauge* fever = m_FeverBar.Get()) fever->Initialize([this] { EndFever(); }, [this] { StartFever(); });
}

void PlayerActor::Tick() { Actor::Tick(); }

// Both cards show their text over the hero, but the effect plays for the player card alone. A
// parameter that is not text counts as an empty string.
void PlayerActor::EventReceived(const std::string& eventId, const BoxedValue& param) {
    std::string text = param.GetKind() == BoxedValue::Kind::Text ? param.AsText() : std::string();
    if (DamageTextGenerator* numbers = m_DamageTextGenerator.Get())
        numbers->ShowText(text, engine::Color::White(), engine::Color::Black());
    if (eventId == "USE_CARD_PLAYER")
        if (engine::ParticleSystem* effect = m_CardUseEffect.Get()) effect->Play();
}

// ---------------------------------------------------------------------------------------------
// Numbers

void PlayerActor::Initialize() {
    Actor::Initialize();  // equipment first, then the base record
    m_UserStat = UserInfoDatabase::Instance().m_UserStat;
    m_UserStat.Load();
    m_OriginalInfo.MaxHealth += float(m_UserStat.GetStatHealth());
    m_OriginalInfo.Health = m_OriginalInfo.MaxHealth;
    m_OriginalInfo.Damage += float(m_UserStat.GetStatDamage());
    // Defence points stay in the base record: the live defences are fractions from the armour,
    // and whole points there would turn every blow into a heal.
    m_OriginalInfo.MeleeDefense += float(m_UserStat.GetStatDefense());
    m_OriginalInfo.LdDefense += float(m_UserStat.GetStatDefense());
    // With initOnMain set, the live numbers are not derived here.
    if (!initOnMain) StartRoutine(RefreshActorInfoSafety(m_Stat));
    StartRoutine(ChangeWeaponTrailAlpha());
}

// Without an inventory the equipment slots keep what they had. The weapon stored here is the
// inventory's own item; ChangeWeaponTrailAlpha later replaces it with the copy in the hand.
void PlayerActor::LoadEquipment() {
    Inventory* inventory = m_Inventory.Get();
    if (!inventory) return;
    m_MainEquip = inventory->MainWeapon();
    m_Armor = inventory->MainArmor();
    m_Helmet = inventory->MainHelmet();
    m_Orb = inventory->MainOrb();
    if (Weapon* weapon = inventory->MainWeapon()) weapon->ApplyUniquenessEffect();
}

// Replaces the whole upgrade record, so the caller passes totals and not the latest gain.
// RefreshActorInfo, by contrast, applies a record without storing it.
void PlayerActor::Upgrade(const Stat& stat) {
    m_Stat = stat;
    StartRoutine(RefreshActorInfoSafety(m_Stat));
}

void PlayerActor::RefreshActorInfo(const Stat& stat) { StartRoutine(RefreshActorInfoSafety(stat)); }

// The record is taken by value because the routine can wait over several frames, by which time a
// caller's reference may be dead. Each live number is worked out from m_OriginalInfo and not from
// its own last value, so repeated refreshes do not pile up: 50 damage with a ratio of 0.2 gives 60
// every time.
engine::Routine PlayerActor::RefreshActorInfoSafety(Stat stat) {
    while (!m_HasOriginalInfo) co_await engine::NextFrame{};
    m_Info.Damage = m_OriginalInfo.Damage * (1 + stat.PowerUpRatio);
    IncreaseHealth(stat.HealthUpRatio);
    m_Info.MoveSpeed = m_OriginalInfo.MoveSpeed * (1 + stat.SpeedRatio);
    m_Info.AttackSpeed = m_OriginalInfo.AttackSpeed * (1 + stat.AttackSpeedRatio);
    // The critical values add where the others multiply: a base chance of 0.1 and an upgrade of
    // 0.05 give 0.15.
    m_Info.CriticalDamageRate = m_OriginalInfo.CriticalDamageRate + stat.CriticalDamageRatio;
    m_Info.CriticalProb = m_OriginalInfo.CriticalProb + stat.CriticalProbRatio;
    m_SpecialInfo.DodgeProbability = stat.DodgeProb;
    // Equals 0.267 times the attack speed, so two attacks a second give 0.534.
    m_AttackSpeedMultiplier = kAttackClipScale / (1 / m_Info.AttackSpeed);
}

engine::Routine PlayerActor::ChangeWeaponTrailAlpha() {
    // The equip routine puts the weapon's copy into the right hand at the end of the frame.
    Weapon* held = nullptr;
    // Looks again each frame until a weapon hangs below the hand. The hand object itself does not
    // count, even if it carries a Weapon.
    while (!held) {
        if (engine::SceneObject* hand = m_RightHand.Get())
            for (Weapon* w : hand->GetComponentsInChildren<Weapon>(true))
                if (&w->Owner() != hand) {
                    held = w;
                    break;
                }
        if (!held) co_await engine::NextFrame{};
    }
    // From here on MainWeapon gives the held copy, and fever and the analytics read their weapon
    // values from it.
    m_MainEquip = held;
    // The strength grows with the level up to 20 and then stays: level 10 gives 0.5 * 0.4 = 0.2,
    // level 20 and above give 0.4.
    held->EnhanceColor(std::min(float(held->Level) / 20.f, 1.f) * 0.4f);
}

// Stores the value as given and redraws the bar; keeping it within range is up to the caller.
void PlayerActor::SetHealth(float value) {
    m_Info.Health = value;
    UpdateHealthBar();
}

// Null when the slot is empty or holds another kind of equipment, so callers check before use.
Weapon* PlayerActor::MainWeapon() const { return dynamic_cast<Weapon*>(m_MainEquip.Get()); }
Orb* PlayerActor::MainOrb() const { return dynamic_cast<Orb*>(m_Orb.Get()); }

// ---------------------------------------------------------------------------------------------
// Target search and attacks

// The search asks the attack question only when the target changes, and the attack decision
// leaves a hero whose target is beyond reach "moving" towards it, though only the stick moves
// the hero. So while it stands still the hero asks again every step, or it would never shoot a
// lone foe that walks into reach.
void PlayerActor::StateIdleAction() {
    Actor::StateIdleAction();
    RecheckStandingAttack();
}

void PlayerActor::StateMovingAction() {
    Actor::StateMovingAction();
    RecheckStandingAttack();
}

void PlayerActor::RecheckStandingAttack() {
    // The base state action has just run and may have moved the hero into another state, such as
    // an attack. Asking again then would disturb it.
    if (m_State != State::IDLE && m_State != State::MOVING) return;
    if (m_Target) AutoMove();
}

namespace {
// Every fighter at any depth below `object` (the pools hold roots that hold the fighters),
// active objects only, parents before children. Reuses the list's storage.
void CollectDeep(const engine::SceneObject& object, std::vector<Actor*>& out) {
    for (auto& child : object.Children()) {
        // Skipping here also skips everything below, so an inactive parent hides its active
        // children.
        if (!child->ActiveSelf()) continue;
        if (Actor* a = child->GetComponent<Actor>()) out.push_back(a);
        CollectDeep(*child, out);
    }
}
}  // namespace

// The returned list is a member that the next call clears and refills. Use it at once; a reference
// kept across another call shows the new contents, and a loop over it would break.
const std::vector<Actor*>& PlayerActor::GetOpponents() {
    m_Opponents.clear();
    if (const engine::SceneObject* pool = m_OpponentsPool.Get()) CollectDeep(*pool, m_Opponents);
    return m_Opponents;
}

const std::vector<Actor*>& PlayerActor::GetAllies() {
    m_Allies.clear();
    if (const engine::SceneObject* pool = m_AlliesPool.Get()) CollectDeep(*pool, m_Allies);
    return m_Allies;
}

// The cast yields null for no target and for fighters that are not enemies, and both are ignored.
void PlayerActor::ShowSelection(Actor* target, bool show) {
    if (auto* enemy = dynamic_cast<EnemyActor*>(target)) enemy->ActiveSelection(show);
}

// Takes away the marker only; m_Target stays until something else changes it.
void PlayerActor::DefocusTarget(Actor* target) { ShowSelection(target, false); }

void PlayerActor::FocusTarget(Actor* target) {
    m_Target = target;
    ShowSelection(target, true);
}

// Despite the name no step is taken here: the stick alone moves the hero, so a target in the wide
// range leads just to the question of shooting.
void PlayerActor::AutoMove() {
    if (IsEnemyInAutoAttackRange()) TryAttackWithoutMove();
}

void PlayerActor::TryAttackWithoutMove() {
    // This is asked on every step while the hero stands, so an attack already being prepared must
    // not be started afresh.
    if (IsAlreadyPreparingAttack()) return;
    if (!IsEnemyInAttackRange()) return;
    engine::Animator* animator = m_Animator.Get();
    // Only a hero standing still shoots; a running one keeps running.
    if (animator && animator->GetFloat(SpeedHash()) != 0.f) return;
    SetState(State::PREPARE_ATTACK);
}

void PlayerActor::PlayAttackAnimation() {
    float speed = m_AttackSpeedMultiplier;
    // The first swing gets an extra speed factor once; the flag is used up even when there is no
    // animator to play it.
    if (m_IsFirstAttack) {
        speed *= m_FirstAttackAccel;
        m_IsFirstAttack = false;
    }
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->SetFloat(AttackSpeedHash(), speed);
        animator->SetTrigger(Attack4Hash());
    }
}

void PlayerActor::Attack(Type attackerType) { Actor::Attack(attackerType); }
void PlayerActor::AttackStart() { Actor::AttackStart(); }

void PlayerActor::Cast() {
    // The turn comes before the base cast so that the hero already faces the target when the cast
    // begins.
    HeadToTarget();
    Actor::Cast();
}

// ---------------------------------------------------------------------------------------------
// Moving

void PlayerActor::Move(const glm::vec3& direction) {
    // Only the direction counts: a half-pushed stick runs at full MoveSpeed. The length test keeps
    // normalize away from a zero vector, which would give NaN.
    glm::vec3 velocity = glm::length(direction) != 0.f ? glm::normalize(direction) * m_Info.MoveSpeed : glm::vec3(0.f);
    engine::Transform& t = GetTransform();
    glm::vec3 before = t.Position();
    // A stick at rest stands the hero still before the attack decision.
    if (velocity == glm::vec3(0.f) && !m_IsDead && !IsIgnoringMove()) SetState(State::IDLE);
    Actor::Move(velocity);
    // The base walks the transform straight; with a controller the same step slides along walls
    // and obstacles instead of passing through them.
    if (engine::CharacterController* controller = m_Controller.Get()) {
        glm::vec3 step = t.Position() - before;
        if (step != glm::vec3(0.f)) {
            // The step the base has just made is taken back and handed to the controller. Without
            // the reset the hero would cover the distance twice, the first time through walls.
            t.SetPosition(before);
            controller->Move(step);
        }
    }
    if (engine::SceneObject* marker = m_DirectionPoint.Get()) {
        marker->SetActive(true);
        // Uses the raw direction, so the marker shows how far the stick is pushed: 0.5 to the side
        // puts it 0.75 away, a full push 1.5.
        marker->GetTransform().SetPosition(t.Position() +
                                           glm::vec3(direction.x * kMarkerDistance, kMarkerHeight, direction.z * kMarkerDistance));
        marker->GetTransform().SetEulerAngles(glm::vec3(90.f, 0.f, 0.f));
    }
}

void PlayerActor::Stop() {
    Actor::Stop();
    if (engine::SceneObject* marker = m_DirectionPoint.Get()) marker->SetActive(false);
}

void PlayerActor::Roll() {
    // A roll in progress is not restarted, so the trigger is set once for each roll.
    if (m_IsDead || m_State == State::ROLL) return;
    Actor::Roll();
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger(RollTriggerHash());
}

// ---------------------------------------------------------------------------------------------
// Damage, triggers

void PlayerActor::Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType,
                          bool isMeleeAttack) {
    // Five arguments land here and mean "with the hit particle". In the longer overload the
    // particle flag sits before the melee flag, so a sixth argument shifts the meaning of the
    // fifth.
    Damaged(damage, criticalProb, criticalDamageRate, attackerType, true, isMeleeAttack);
}

void PlayerActor::Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType,
                          bool playHitParticle, bool isMeleeAttack) {
    // Tested first, so a blow outside the damageable time shows nothing at all. A dodge, in
    // contrast, only sets the damage to 0: the particle still plays and the base still handles the
    // blow.
    if (!m_Damagable) return;
    if (Utility::CheckProbability(m_SpecialInfo.DodgeProbability)) damage = 0;  // shows "Miss"
    if (playHitParticle)
        if (engine::ParticleSystem* hit = m_HitParticle.Get()) hit->Play();
    Actor::Damaged(damage, criticalProb, criticalDamageRate, attackerType, isMeleeAttack);
}

// The blow's numbers travel on the projectile's MagicCast; an object on these layers without one
// does no harm here. The last argument marks the hit as not melee.
void PlayerActor::OnContactBegin(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    const std::string& layer = LayerNameOf(*collision.gameObject);
    if (layer != "EnemyAttack" && layer != "EnemyAttackNoCollision") return;
    if (MagicCast* cast = collision.gameObject->GetComponent<MagicCast>())
        Damaged(cast->Damage, cast->CriticalProb, cast->CriticalDamageRate, cast->CasterType, false);
}

void PlayerActor::OnOverlapBegin(engine::Collider& other) {
    // Until the stage wakes the fighters, or while they are paused, entering a zone has no effect.
    if (m_IsPaused) return;
    engine::SceneObject& object = other.Owner();
    const std::string& layer = LayerNameOf(object);
    if (layer == "ToNextStage") {
        if (StageManager* stage = StageManager::Instance()) stage->GoToNextStage();
    } else if (layer == "EnemyAttackArea") {
        // Opens the hero to Damaged; OnOverlapEnd closes it again on leaving this layer.
        m_Damagable = true;
    } else if (layer == "GiveUp") {
        WaypointSelectCard* waypoint = object.GetComponent<WaypointSelectCard>();
        // A waypoint works once. The flag is cleared below, so walking in again ends here.
        if (!waypoint || !waypoint->isUsable) return;
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect("card_select_stage");
        Broadcast("PLAYER_STOP_MOVING");
        Broadcast("SHOW_CARD_SELECTION_VIEW");
        waypoint->isUsable = false;
        Broadcast("WAYPOINT_HIDE_HEAL");
    } else if (layer == "Continue") {
        WaypointContinue* waypoint = object.GetComponent<WaypointContinue>();
        if (!waypoint || !waypoint->isUsable) return;
        // Cleared before the heal and the popup, so that a second touch cannot give them again.
        waypoint->isUsable = false;
        Broadcast("PLAYER_STOP_MOVING");
        PlayPlayerSound("card_use");
        Recover(m_Info.MaxHealth * kWaypointHealRatio);
        if (PopupView* popup = PopupView::Instance()) {
            std::string title = LocalizationManager::Instance().LocalizedText("INGAME_SHOW_ADS_REVIVE_ALL");
            // The heal above is given whatever the player answers; the popup only offers the
            // advertisement that revives the minions.
            popup->Initialize(title, std::nullopt, [this] { ReviveAllMinionsAfterAds(); }, std::nullopt, nullptr);
            popup->ShowImmediately();
        }
        Broadcast("WAYPOINT_HIDE_SELECT_CARD");
    } else if (layer == "Trap") {
        // One key for every trap: two traps touched together hurt once. Traps bypass the
        // damageable flag and the dodge roll.
        Utility::CheckTimeExecuter("TrapAttack", kTrapInterval, [this] {
            Actor::Damaged(m_Info.MaxHealth * kTrapDamageRatio, 0, 0, Type::ENEMY, true);
        });
    }
}

void PlayerActor::OnOverlapEnd(engine::Collider& other) {
    if (LayerNameOf(other.Owner()) == "EnemyAttackArea") m_Damagable = false;
}

void PlayerActor::ReviveAllMinionsAfterAds() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The callback captures nothing and finds the actor manager when the advertisement ends, so it
    // does not rely on this hero still being there. An advertisement broken off brings no reward.
    ads->ShowRewardedAds([](bool completed) {
        if (!completed) return;
        PlayPlayerSound("card_use");
        AnalyticsManager::Instance().CompleteRewardAds();
        AnalyticsManager::Instance().RewardAdsType("GiveUpReviveAll");
        if (ActorManager* manager = ActorManager::Instance()) manager->ReviveAllMinions();
    });
}

// ---------------------------------------------------------------------------------------------
// Fever

void PlayerActor::StartFever() {
    Weapon* weapon = MainWeapon();
    Orb* orb = MainOrb();
    m_Info.CriticalProb = 1;
    m_Info.CriticalDamageRate = 0;
    if (weapon && orb) m_Info.Damage = weapon->damage * orb->m_DamageRatio;
    if (engine::SceneObject* feverCast = orb ? orb->Projectile() : nullptr)
        if (MagicCast* cast = feverCast->GetComponent<MagicCast>()) {
            // A cast flagged to use the weapon's projectile leaves the current prefab in place,
            // though its sound and fever mode are still taken.
            if (!cast->UseWeaponProjectile) m_MagicCastPrefab = feverCast;
            if (!cast->m_CastAudio.empty()) m_AttackSound = cast->m_CastAudio;
            cast->StartFeverMode(this);
        }
    m_SubState = SubState::FEVER;
    if (engine::ParticleSystem* aura = m_FeverParticleSystem.Get()) {
        // The object is made active before the effect plays; EndFever goes the opposite way,
        // stopping it and then hiding it.
        aura->Owner().SetActive(true);
        aura->Play();
    }
}

void PlayerActor::EndFever() {
    Weapon* weapon = MainWeapon();
    Orb* orb = MainOrb();
    // Undoes the orb's projectile swap, and is harmless when StartFever made none.
    if (weapon) m_MagicCastPrefab = weapon->Projectile();
    if (engine::SceneObject* feverCast = orb ? orb->Projectile() : nullptr)
        if (MagicCast* cast = feverCast->GetComponent<MagicCast>()) cast->EndFeverMode(this);
    if (weapon) {
        // The bare weapon values: stat points and card upgrades return with the next refresh.
        m_Info.CriticalProb = weapon->criticalProb;
        m_Info.CriticalDamageRate = weapon->criticalDamageRatio;
        m_Info.Damage = weapon->damage;
    }
    m_SubState = SubState::NONE;
    if (engine::ParticleSystem* aura = m_FeverParticleSystem.Get()) {
        aura->Stop();
        aura->Owner().SetActive(false);
    }
    if (weapon) m_AttackSound = weapon->m_CastSound;
}

// ---------------------------------------------------------------------------------------------
// Death, revive, skills

void PlayerActor::Dead(Type attackerType) {
    // Lets death through once, so that the pause, the vibration and the broadcast are not
    // repeated. PLAYER_DEAD goes out last, when the fighters have already been told to pause.
    if (m_IsDead) return;
    Actor::Dead(attackerType);
    if (engine::SceneObject* marker = m_DirectionPoint.Get()) marker->SetActive(false);
    if (engine::Component* fever = m_FeverBar.Get()) fever->Owner().SetActive(false);
    if (ActorManager* manager = ActorManager::Instance()) manager->PauseAll(true);
    if (Vibration()) engine::Haptics::Medium();
    Broadcast("PLAYER_DEAD");
}

// The base revival comes first, then what Dead hid is shown again. Health is filled to the maximum
// and the hero gets three seconds of invincibility.
void PlayerActor::Revive() {
    Actor::Revive();
    if (engine::Animator* animator = m_Animator.Get()) animator->Play("Idle");
    if (engine::Component* fever = m_FeverBar.Get()) fever->Owner().SetActive(true);
    Recover(m_Info.MaxHealth);
    MakeInvincible(kReviveInvincibility);
    PlayPlayerSound("revive", 1);
}

// The skills are built by the scene's skill factory; without one the hero has none.
void PlayerActor::Heal() {
    Actor::Heal();
    // The allies are collected at this moment, so minions on inactive objects are left out.
    if (Skill* skill = m_MainSkill) skill->Cast(GetAllies());
}

// A normal run starts with one warrior and one archer, a legend run with two of each.
void PlayerActor::LoadMainMinion(bool isLegendMode) {
    ActorManager* manager = ActorManager::Instance();
    if (!manager) return;
    const MinionUnitType normal[] = {MinionUnitType::Warrior, MinionUnitType::Archer};
    const MinionUnitType legend[] = {MinionUnitType::Warrior, MinionUnitType::Warrior, MinionUnitType::Archer, MinionUnitType::Archer};
    if (isLegendMode)
        for (MinionUnitType t : legend) manager->InstantiateMinion(t, true);
    else
        for (MinionUnitType t : normal) manager->InstantiateMinion(t, true);
}

void PlayerActor::HealAll() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPlayerEffect("card_use");
    // The hero's share comes before the pool check, so it heals even when there are no minions to
    // go through: 60 points at a maximum of 200.
    Recover(m_Info.MaxHealth * 0.3f);
    ActorManager* manager = ActorManager::Instance();
    engine::SceneObject* pool = manager ? manager->m_AllyPool.Get() : nullptr;
    if (!pool) return;
    for (MinionActor* m : pool->GetComponentsInChildren<MinionActor>(false)) m->HealSelf(0.3f, 0.f);
}
void PlayerActor::Meteo() {
    Skill* skill = m_SubSkill;
    if (!skill) return;
    // The current target, which may be none: then only the owner circle shows.
    std::vector<Actor*> targets;
    if (Actor* target = m_Target.Get()) targets.push_back(target);
    skill->Cast(targets);
}

void PlayerActor::UseSpecialSkill(Skill* skill) {
    Actor* target = m_Target.Get();
    // Skills other than SkillFreeze are ignored, and so is a null skill, for which the cast also
    // gives null.
    if (!dynamic_cast<SkillFreeze*>(skill) || !target) return;
    skill->Cast({target});
}

// Reports base damage times weapon speed, leaving out card upgrades and fever: 50 * 1.25 = 62.5 is
// sent as 62. Without a weapon the figure is 0.
void PlayerActor::NotifyCurrentState(int majorStage, bool isLegendMode) {
    Weapon* weapon = MainWeapon();
    float attackSpeed = weapon ? weapon->attackSpeed : 0.f;
    AnalyticsManager::Instance().StageClearInfo(majorStage, int(m_OriginalInfo.Damage * attackSpeed),
                                                int(m_OriginalInfo.MaxHealth), isLegendMode);
}

void PlayerActor::FootR() { PlayFootstep(); }
void PlayerActor::FootL() { PlayFootstep(); }

void PlayerActor::PlayFootstep() {
    // Runs 1, 2, 1, 2 from a start of 0, so the two step sounds alternate whichever foot calls.
    _mWalkId = _mWalkId % 2 + 1;
    static const std::string kSteps[] = {"walk1", "walk2"};
    PlayPlayerSound(kSteps[_mWalkId - 1]);
}
