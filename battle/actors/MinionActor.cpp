/*
 * Drives a companion minion: each frame it either trails the hero or leaves the fighting to the
 * base actor, and a dodge event overrides both until the retreat ends. Numbers flow one way, from
 * m_OriginalInfo through the player's stat points, added once, and then the upgrade ratios into
 * m_Info, which combat reads. Death records the current minor stage in deadStage, and that one
 * number later decides the revive, feeds the regen icon and goes into the saved text. Sparkles
 * borrowed from the shared pool are tracked in a list, so every path that stops the minion's
 * routines must hand them back itself.
 */
#include "battle/actors/MinionActor.h"

#include <charconv>
#include <cmath>

#include "battle/actors/ActorManager.h"
#include "battle/actors/MinionRegenIcon.h"
#include "battle/actors/PlayerActor.h"
#include "battle/combat/MagicCast.h"
#include "battle/stage/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPool.h"
#include "foundation/Utility.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
// Together with the one-unit margin in FollowPlayerActor, an idle minion sets off again once more
// than 5 units of path remain.
constexpr float kFollowStoppingDistance = 4.f;
constexpr float kBattleStoppingDistance = 1.5f;
constexpr float kDodgeSpeedRate = 3.f;
constexpr float kDodgeInvincibility = 3.f;
constexpr float kRemoveDelay = 3.f;
// Replaces the default 0.1 dodge chance for a warrior with the super shield.
constexpr float kSuperShieldDodge = 0.5f;
// Added to the run's own ratio rather than multiplied with it; see Upgrade.
constexpr float kMainMinionRatio = 0.7f;
constexpr int kMainMinionLevel = 2;
// Registered and unregistered from this one list. The handler tests for the first key only and
// treats any other as a dodge, so a key added here would make the minion dodge.
const char* const kKeys[] = {"USE_CARD_MINION", "PLAYER_SKILL_DODGE_ALL"};

// A minion without an icon reports it and carries on; the callers skip only the icon update.
void MissingIcon() { AnalyticsManager::Instance().CrashLog("m_MinionRegenIcon == null"); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// engine hooks

void MinionActor::OnCreated() {
    AIActor::OnCreated();
    // The side lists' room on the spawn frame, not on a first search frames later.
    m_Opponents.reserve(kSideRoom);
    m_Allies.reserve(kSideRoom);
    // Captures the raw pointer, so OnRemoved has to unlisten every key before the minion goes.
    auto received = [this](const std::string& key, const engine::AnyRef&, const BoxedValue&) {
        if (m_IsDead) return;
        if (key == "USE_CARD_MINION") {
            if (engine::ParticleSystem* effect = m_CardUseEffect.Get()) effect->Play();
        } else {
            Dodge();
        }
    };
    for (const char* key : kKeys) EventManager::Instance().Listen(key, this, received);
}

// The sparkles go back before the base hook runs, while the copies still sit under this minion.
void MinionActor::OnDeactivated() {
    // Putting the minion away stops its routines, the sparkles' returns among them.
    ReturnAllSparkles();
    AIActor::OnDeactivated();
}

void MinionActor::OnRemoved() {
    for (const char* key : kKeys) EventManager::Instance().Unlisten(key, this);
    // Before the minion's children are removed with it.
    ReturnAllSparkles();
    AIActor::OnRemoved();
}

// Runs after a possible SetPlayData, hence the flag: without it a minion restored as dead at stage
// 5 would have its deadStage reset to -1 here.
void MinionActor::StartUp() {
    AIActor::StartUp();
    m_ActorType = Type::MINION;
    if (ActorManager* manager = ActorManager::Instance()) m_OpponentsPool = manager->m_EnemyPool;
    // A dead stage restored from the saved run before this hook decides the revive; keep it.
    if (!m_RestoredDeadStage) deadStage = -1;
    m_RestoredDeadStage = false;
    if (Lumbra::ProgressBar* bar = m_HealthBar.Get()) bar->GetTransform().SetLocalScale(glm::vec3(0.55f));
}

// Following is decided before the base tick, so the base acts on the state chosen this frame. The
// dodge walk comes last and halts while the actor is paused.
void MinionActor::Tick() {
    if (_isNonBattleMode && !m_IsDead && m_State != State::DODGE) FollowPlayerActor();
    AIActor::Tick();
    if (m_State == State::DODGE && !m_IsPaused) MoveToPosition();
}

// A path with more than the stopping distance plus 1 left keeps the minion moving. Within that
// range only an idle minion asks for a fresh path to the hero; one already moving finishes its
// walk.
void MinionActor::FollowPlayerActor() {
    if (!IsAgentAvailable()) return;
    engine::NavAgent* agent = m_Agent.Get();
    if (agent->remainingDistance() > agent->stoppingDistance() + 1.f) {
        SetState(State::MOVING);
        return;
    }
    if (m_State != State::IDLE) return;
    PlayerActor* hero = PlayerActor::Instance();
    if (!hero) return;
    UpdatePath(hero->GetTransform().Position());
    SetState(State::MOVING);
}

// Solid contacts and trigger overlaps both lead to HitByEnemyCast, so a cast lands whichever kind
// of collider it carries.
void MinionActor::OnContactBegin(const engine::Collision& collision) {
    AIActor::OnContactBegin(collision);
    if (collision.collider) HitByEnemyCast(*collision.collider);
}

void MinionActor::OnOverlapBegin(engine::Collider& other) {
    AIActor::OnOverlapBegin(other);
    HitByEnemyCast(other);
}

void MinionActor::HitByEnemyCast(engine::Collider& collider) {
    // Layer numbers are looked up by name on the first call only and shared by all minions.
    static const int enemyAttack = engine::Layers::NameToLayer("EnemyAttack");
    static const int enemyAttackNoCollision = engine::Layers::NameToLayer("EnemyAttackNoCollision");
    engine::SceneObject& object = collider.Owner();
    if (object.Layer() != enemyAttack && object.Layer() != enemyAttackNoCollision) return;
    MagicCast* cast = object.GetComponent<MagicCast>();
    if (!cast) return;
    // Whatever kind fired it, a cast reaching a minion is an enemy's ranged blow.
    Damaged(cast->Damage, cast->CriticalProb, cast->CriticalDamageRate, Type::ENEMY, false);
}

// ---------------------------------------------------------------------------------------------
// numbers

void MinionActor::Initialize() {
    AIActor::Initialize();
    ApplyUserStatAtOnce();
}

// Points go into m_OriginalInfo first and are copied to m_Info after, so later upgrade ratios
// scale them too. With 100 base health and 20 points the minion starts at 120 of 120.
void MinionActor::ApplyUserStatAtOnce() {
    // Initialize runs at creation and again at the start hook; the points count once.
    if (_applyUserStat) return;
    _applyUserStat = true;
    m_UserStat = UserInfoDatabase::Instance().m_UserStat;
    m_UserStat.Load();
    m_OriginalInfo.MaxHealth += float(m_UserStat.GetStatMinionHealth());
    m_OriginalInfo.Health = m_OriginalInfo.MaxHealth;
    m_OriginalInfo.Damage += float(m_UserStat.GetStatMinionDamage());
    m_Info.MaxHealth = m_OriginalInfo.MaxHealth;
    m_Info.Health = m_OriginalInfo.MaxHealth;
    m_Info.Damage = m_OriginalInfo.Damage;
    UpdateHealthBar();
}

void MinionActor::Appear() {
    Actor::Appear();
    Initialize();
}

// Following makes the hero the target and stops 4 units short; battle clears the target and closes
// to 1.5 units. Dodge calls this again with the unchanged mode to restore both settings.
void MinionActor::NonBattleMode(bool value) {
    _isNonBattleMode = value;
    m_Target = value ? static_cast<Actor*>(PlayerActor::Instance()) : nullptr;
    if (engine::NavAgent* agent = m_Agent.Get()) agent->SetStoppingDistance(value ? kFollowStoppingDistance : kBattleStoppingDistance);
}

// Sums the main minion's fixed bonus and the run's upgrade: 0.7 plus 0.2 gives a power ratio of
// 0.9, so 100 base damage becomes 190. Looks are not summed: a main minion keeps its own weapon
// and armour levels whatever the upgrade says. DodgeProbability is left as it was.
bool MinionActor::Upgrade(const Stat& given) {
    stat.PowerUpRatio = mainMinionStat.PowerUpRatio + given.PowerUpRatio;
    stat.HealthUpRatio = mainMinionStat.HealthUpRatio + given.HealthUpRatio;
    stat.SpeedRatio = mainMinionStat.SpeedRatio + given.SpeedRatio;
    stat.AttackSpeedRatio = mainMinionStat.AttackSpeedRatio + given.AttackSpeedRatio;
    stat.CriticalDamageRatio = mainMinionStat.CriticalDamageRatio + given.CriticalDamageRatio;
    stat.CriticalProbRatio = mainMinionStat.CriticalProbRatio + given.CriticalProbRatio;
    stat.WarrirUseSuperShield = mainMinionStat.WarrirUseSuperShield ? true : given.WarrirUseSuperShield;
    stat.WeaponLevel = m_IsMainMinion ? mainMinionStat.WeaponLevel : given.WeaponLevel;
    stat.ArmorLevel = m_IsMainMinion ? mainMinionStat.ArmorLevel : given.ArmorLevel;
    RefreshActorInfo(stat);
    return true;
}

// Damage and both speeds are computed afresh from m_OriginalInfo, so repeated calls do not
// compound them. The critical values are added as plain amounts, not scaled.
void MinionActor::RefreshActorInfo(const Stat& s) {
    m_Info.Damage = m_OriginalInfo.Damage * (1.f + s.PowerUpRatio);
    IncreaseHealth(s.HealthUpRatio);
    m_Info.MoveSpeed = m_OriginalInfo.MoveSpeed * (1.f + s.SpeedRatio);
    m_Info.AttackSpeed = m_OriginalInfo.AttackSpeed * (1.f + s.AttackSpeedRatio);
    m_Info.CriticalDamageRate = m_OriginalInfo.CriticalDamageRate + s.CriticalDamageRatio;
    m_Info.CriticalProb = m_OriginalInfo.CriticalProb + s.CriticalProbRatio;
    UpgradeWeapon(s.WeaponLevel);
    UpgradeArmor(s.ArmorLevel);
}

namespace {
// Shows exactly one look. A level outside the list changes nothing, so the current look stays; a
// valid level whose entry is empty leaves all of them hidden.
void ShowLevel(std::vector<engine::Ref<engine::SceneObject>>& looks, int level, const char* warning) {
    if (level < 0 || level >= int(looks.size())) {
        engine::Log::Warning(warning);
        return;
    }
    for (auto& look : looks)
        if (look) look->SetActive(false);
    if (engine::SceneObject* shown = looks[size_t(level)].Get()) shown->SetActive(true);
}
}  // namespace

void MinionActor::UpgradeWeapon(int level) { ShowLevel(m_WeaponByLevel, level, "level >= m_WeaponByLevel.Length"); }
void MinionActor::UpgradeArmor(int level) { ShowLevel(m_ArmorByLevel, level, "level >= m_ArmorByLevel.Length"); }

// Only fills mainMinionStat; the numbers and looks change at the next Upgrade.
void MinionActor::LevelUpMax() {
    mainMinionStat.PowerUpRatio = kMainMinionRatio;
    mainMinionStat.HealthUpRatio = kMainMinionRatio;
    mainMinionStat.WeaponLevel = kMainMinionLevel;
    mainMinionStat.ArmorLevel = kMainMinionLevel;
}

// The ratio is capped at 1: 0.3 of 200 maximum health recovers 60, and 1.5 recovers 200.
void MinionActor::HealSelf(float ratio, float additional) {
    (void)additional;
    Recover(m_Info.MaxHealth * std::min(ratio, 1.f));
}

void MinionActor::ActiveMainMinionParticle(bool value) {
    engine::Ref<MinionActor> self(this);
    // One frame later, so the copy has settled under its parent before the aura shows.
    Invoke("ActiveMainMinionParticle", 0.f, [self, value] {
        MinionActor* m = self.Get();
        engine::SceneObject* aura = m ? m->m_MainMinionParticle.Get() : nullptr;
        if (!aura) return;
        aura->SetActive(value);
        if (auto* ps = aura->GetComponent<engine::ParticleSystem>()) value ? ps->Play() : ps->Stop();
    });
}

// ---------------------------------------------------------------------------------------------
// fighting

void MinionActor::StateIdleAction() {
    AIActor::StateIdleAction();
    // The search only acts on a change of target; back in idle after a blow with the same
    // living enemy, the minion goes after it again instead of standing still.
    if (!m_IsDead && !_isNonBattleMode && m_Target && !m_Target->IsDead()) AutoMove();
}

// A target lost on the way sends the minion back to idle.
void MinionActor::StateMovingAction() {
    AIActor::StateMovingAction();
    if (Actor* target = m_Target.Get()) MoveToTarget(!target->m_IsPlayer);
    else SetState(State::IDLE);
}

// Refills and returns a member list, so the reference shows new contents after the next call.
const std::vector<Actor*>& MinionActor::GetOpponents() {
    CollectActors(m_OpponentsPool.Get(), m_Opponents);
    return m_Opponents;
}

const std::vector<Actor*>& MinionActor::GetAllies() {
    CollectActors(m_AlliesPool.Get(), m_Allies);
    return m_Allies;
}

// Attack starts and the clip's end event are both ignored during a dodge, so a blow under way when
// the dodge began cannot disturb its state.
void MinionActor::TryAttack() {
    if (m_State == State::DODGE) return;
    AIActor::TryAttack();
}

void MinionActor::AttackEnd() {
    if (m_State == State::DODGE) return;
    AIActor::AttackEnd();
}

void MinionActor::Attack(Actor* target, Type attackerType, float damageGain) {
    // A minion's blow always counts as melee.
    if (target && !target->IsDead()) AttackInternal(target, attackerType, damageGain, true);
}

// An untargetable minion ignores the blow entirely, while a dodged one still passes through the
// base handling with zero damage. The shield's chance is written into stat, where it stays.
void MinionActor::Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType, bool isMeleeAttack) {
    if (!m_IsTargetable) return;
    if (UnitType == MinionUnitType::Warrior && stat.WarrirUseSuperShield) stat.DodgeProbability = kSuperShieldDodge;
    if (Utility::CheckProbability(stat.DodgeProbability)) damage = 0;
    Actor::Damaged(damage, criticalProb, criticalDamageRate, attackerType, isMeleeAttack);
}

// Retreats to a point 3 units behind the minion in its own space, at triple speed. The stopping
// distance drops to 0, since the usual 4 units would already count as arrived. Invincibility lasts
// its full 3 seconds even when the walk ends sooner.
void MinionActor::Dodge() {
    SetState(State::DODGE);
    m_Target = nullptr;
    if (engine::NavAgent* agent = m_Agent.Get()) agent->SetStoppingDistance(0.f);
    m_Info.MoveSpeedRate = kDodgeSpeedRate;
    m_PatrolPosition = GetTransform().TransformPoint(glm::vec3(0.f, 0.f, -3.f));
    engine::Ref<MinionActor> self(this);
    // Held through a Ref because the minion may be gone by the time it runs. NonBattleMode gives
    // back the stopping distance and target that the dodge cleared.
    m_MoveToPostionFinishCallback = [self] {
        MinionActor* m = self.Get();
        if (!m) return;
        m->SetState(State::IDLE);
        m->NonBattleMode(m->_isNonBattleMode);
        m->m_Info.MoveSpeedRate = 1.f;
    };
    MakeInvincible(kDodgeInvincibility);
    PlayInvincibleParticleInternal(kDodgeInvincibility);
    Flick(engine::Color::White(), engine::Color(0.f, 1.f, 1.f, 1.f), kDodgeInvincibility, 0.2f);
}

// ---------------------------------------------------------------------------------------------
// death and revive

void MinionActor::Dead(Type attackerType) {
    if (m_IsDead) return;
    Actor::Dead(attackerType);
    // The death stopped the routines that would have given the sparkles back.
    ReturnAllSparkles();
    StageManager* stage = StageManager::Instance();
    deadStage = stage ? stage->minorStage() : 0;
    if (MinionRegenIcon* icon = m_MinionRegenIcon.Get()) icon->SetDead(m_IsMainMinion);
    else MissingIcon();
}

void MinionActor::RemoveFromScene() { StartRoutine(RemoveRoutine()); }

// ---------------------------------------------------------------------------------------------
// the borrowed invincibility sparkle

void MinionActor::PlayInvincibleParticleInternal(float second) {
    engine::ParticleSystem* sparkle = m_InvincibilityParticle.Get();
    ObjectPool* pool = ObjectPool::Instance();
    if (!sparkle || !pool) return;
    engine::SceneObject* copy = pool->Get(&sparkle->Owner());
    if (!copy) return;
    copy->SetParent(&Owner(), false);
    copy->GetTransform().SetLocalPosition(glm::vec3(0.f));
    if (auto* ps = copy->GetComponent<engine::ParticleSystem>()) ps->Play();
    m_BorrowedSparkles.emplace_back(copy);
    StartRoutine(ShowSparkle(engine::Ref<engine::SceneObject>(copy), second));
}

// Waits slightly past the effect, 3.1 seconds for a dodge. A copy destroyed meanwhile arrives as
// null and only its list entry is dropped.
engine::Routine MinionActor::ShowSparkle(engine::Ref<engine::SceneObject> copy, float second) {
    co_await engine::WaitSeconds{second + 0.1f};
    ReturnSparkle(copy.Get());
}

// The list entry is erased before any early return, which is what lets the loop in
// ReturnAllSparkles end even when the pool cannot take the copy. A copy no longer parented here is
// not this minion's to give back.
void MinionActor::ReturnSparkle(engine::SceneObject* copy) {
    std::erase_if(m_BorrowedSparkles, [copy](const engine::Ref<engine::SceneObject>& r) { return !r || r.Get() == copy; });
    if (!copy || copy->IsDestroying() || copy->Parent() != &Owner()) return;
    ObjectPool* pool = ObjectPool::Instance();
    engine::ParticleSystem* sparkle = m_InvincibilityParticle.Get();
    // A pool being removed (the scene unloading) takes nothing back: the copy goes with the minion.
    if (!pool || pool->Owner().IsDestroying() || !sparkle) return;
    pool->Release(&sparkle->Owner(), copy);
}

void MinionActor::ReturnAllSparkles() {
    while (!m_BorrowedSparkles.empty()) {
        engine::SceneObject* copy = m_BorrowedSparkles.back().Get();
        if (copy) ReturnSparkle(copy);
        else m_BorrowedSparkles.pop_back();
    }
}

engine::Routine MinionActor::RemoveRoutine() {
    engine::Ref<MinionActor> self(this);
    // The smoke runs on a tween beside this routine, with the same delay, so the puff appears as
    // the body is put away. It stands on its own in the scene and destroys itself after 2 seconds.
    engine::Tweens::NewSequence().AppendInterval(kRemoveDelay).AppendCallback([self] {
        MinionActor* m = self.Get();
        engine::SceneObject* smoke = m ? m->m_SmokePrefab.Get() : nullptr;
        engine::SceneObject* puff = smoke ? engine::Instantiate(*smoke) : nullptr;
        if (!puff) return;
        puff->GetTransform().SetPosition(m->GetTransform().Position() + glm::vec3(0, 0.5f, 0));
        puff->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        puff->SetActive(true);
        engine::Destroy(puff, 2.f);
    });
    co_await engine::WaitSeconds{kRemoveDelay};
    // Revived meanwhile (the revive of all): stay.
    if (m_IsDead) Owner().SetActive(false);
}

// Besides answering, moves the icon's progress. With an interval of 3, a minion that died at stage
// 4 gets progress 2 and no revive at stage 6, then progress 3 and a revive at stage 7. A main
// minion may return at any stage.
bool MinionActor::IsRevivableAtStage(int minorStage) {
    if (MinionRegenIcon* icon = m_MinionRegenIcon.Get()) icon->SetProgress(minorStage - deadStage);
    else MissingIcon();
    return m_IsMainMinion || minorStage >= deadStage + m_NextRevivableStage;
}

void MinionActor::Revive() {
    Actor::Revive();
    m_IsDead = false;
    if (engine::Animator* animator = m_Animator.Get()) animator->Play("Idle");
    SetState(State::IDLE);
    // Must precede the agent step below: on a switched-off object the agent is not active, and its
    // guard would leave it stopped.
    Owner().SetActive(true);
    Recover(m_Info.MaxHealth);
    if (engine::NavAgent* agent = m_Agent.Get(); agent && agent->IsActiveAndEnabled()) agent->SetIsStopped(false);
    deadStage = -1;
    if (MinionRegenIcon* icon = m_MinionRegenIcon.Get()) icon->SetAlive();
    else MissingIcon();
}

// Passing null detaches the icon. Otherwise the icon gets the same interval that
// IsRevivableAtStage counts with.
void MinionActor::AssignRegenIcon(MinionRegenIcon* icon) {
    m_MinionRegenIcon = icon;
    if (!icon) return;
    icon->_reviveInterval = float(m_NextRevivableStage);
    icon->SetAlive();
}

// ---------------------------------------------------------------------------------------------
// saved run

std::string MinionActor::FormatRatio(float ratio) {
    if (!std::isfinite(ratio)) return "0";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, ratio, std::chars_format::general, 7);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

// A living minion with 50 of 100 health ends in ",0.5,-1". Zero maximum health writes ratio 0
// instead of dividing by it.
std::string MinionActor::GetPlayDataString() const {
    float ratio = m_Info.MaxHealth != 0.f ? m_Info.Health / m_Info.MaxHealth : 0.f;
    return minionId + "," + (m_IsMainMinion ? "True" : "False") + "," + FormatRatio(ratio) + "," + std::to_string(deadStage);
}

// A saved stage below 1 means alive. A main minion that was dead returns at a tenth of its health;
// any other is put straight into the dead state, without Dead, which would record the current
// stage instead of the saved one.
void MinionActor::SetPlayData(float healthRatio, int savedDeadStage) {
    if (savedDeadStage >= 1) {
        if (m_IsMainMinion) {
            healthRatio = 0.1f;
        } else {
            m_IsDead = true;
            deadStage = savedDeadStage;
            m_RestoredDeadStage = true;
            HideActorUI();
            RemoveAllColliders();
            if (MinionRegenIcon* icon = m_MinionRegenIcon.Get()) icon->SetDead(false);
            engine::Ref<engine::SceneObject> object(&Owner());
            // The Ref is a parameter, not a capture: parameters are copied into the coroutine's
            // frame, while captures would vanish with the temporary lambda at the first wait.
            // Switching off at the end of the frame lets the health be set below first.
            StartRoutine([](engine::Ref<engine::SceneObject> o) -> engine::Routine {
                co_await engine::EndOfFrame{};
                if (engine::SceneObject* obj = o.Get()) obj->SetActive(false);
            }(object));
        }
    }
    SetHealthAtRatio(healthRatio);
}
