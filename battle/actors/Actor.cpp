/*
 * Runs a fighter's loop of search, approach and attack. Tick calls the handler of the current
 * state: FindTarget picks an opponent, Move carries the fighter and hands over to TryAttack once
 * it has arrived or stands still, and TryAttack sets PREPARE_ATTACK. A later Tick turns that into
 * ATTACK, and the clip's AttackEnd event leads back to PREPARE_ATTACK or to IDLE. These steps talk
 * to each other through m_State and m_Target; AutoMove and PlayAttackAnimation are empty in the
 * base, so a subclass supplies them. Fighters also share one small cache of pool walks, which a
 * version counter invalidates. StartUp gathers the components before it calls Initialize, and
 * SetInfo runs Initialize again.
 */
#include "battle/actors/Actor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/actors/MainCameraController.h"
#include "battle/combat/CastBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/NormalRandom.h"
#include "engine/platform/Random.h"
#include "foundation/LuDebugLog.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "foundation/Utility.h"
#include "foundation/services/AnalyticsManager.h"

namespace {

// The yaw (degrees about world up) that turns world forward onto `dir`.
float YawOf(const glm::vec3& dir) {
    // Height is ignored, so a vertical or zero direction has no yaw and gives 0. Otherwise (1, 0,
    // 0) gives atan2(1, 0) = 90 degrees and (0, 0, 1) gives 0.
    if (dir.x == 0.f && dir.z == 0.f) return 0.f;
    return glm::degrees(std::atan2(dir.x, dir.z));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// names and ids

const char* Actor::StateName(State s) {
    switch (s) {
        case State::NONE: return "NONE";
        case State::IDLE: return "IDLE";
        case State::MOVING: return "MOVING";
        case State::PREPARE_ATTACK: return "PREPARE_ATTACK";
        case State::ATTACK: return "ATTACK";
        case State::DEFENSE: return "DEFENSE";
        case State::ROLL: return "ROLL";
        case State::DODGE: return "DODGE";
        case State::SKILL: return "SKILL";
    }
    return "NONE";
}

const char* Actor::KindName(Type t) {
    switch (t) {
        case Type::PLAYER: return "PLAYER";
        case Type::MINION: return "MINION";
        case Type::ENEMY: return "ENEMY";
    }
    return "PLAYER";
}

int Actor::SpeedHash() {
    static const int id = engine::Animator::StringToHash("Speed");
    return id;
}
int Actor::ActiveDefenseHash() {
    static const int id = engine::Animator::StringToHash("ActiveDefense");
    return id;
}

int Actor::TruncToInt(float v) {
    // NaN and both infinities become 0; only finite values saturate. Converting a float outside
    // int's range is undefined, so the two tests below must come before the cast.
    if (!std::isfinite(v)) return 0;
    // The largest int has no exact float and rounds up to 2147483648, which no longer fits an int.
    // That is why this compares with >= and not with >.
    if (v >= float(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= float(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(v);
}

int Actor::TintColorId() {
    static const int id = engine::Material::PropertyToID("_TintColor");
    return id;
}

// ---------------------------------------------------------------------------------------------
// construction and hooks

Actor::Actor(const Actor& o)
    : Component(o),
      m_IsPlayer(o.m_IsPlayer),
      m_IsStandOff(o.m_IsStandOff),
      m_State(o.m_State),
      m_SubState(o.m_SubState),
      m_UsePatrolAttack(o.m_UsePatrolAttack),
      m_AttackCollider(o.m_AttackCollider),
      m_PatrolNextMoveWaitTime(o.m_PatrolNextMoveWaitTime),
      m_PatrolNextMoveWaitTimeRange(o.m_PatrolNextMoveWaitTimeRange),
      m_Info(o.m_Info),
      m_OriginalInfo(o.m_OriginalInfo),
      m_HasOriginalInfo(o.m_HasOriginalInfo),
      m_SpecialInfo(o.m_SpecialInfo),
      m_MainEquip(o.m_MainEquip),
      m_SubEquip(o.m_SubEquip),
      m_Armor(o.m_Armor),
      m_Helmet(o.m_Helmet),
      m_Orb(o.m_Orb),
      m_HealthBar(o.m_HealthBar),
      m_Selection(o.m_Selection),
      m_AppearEffect(o.m_AppearEffect),
      m_CardUseEffect(o.m_CardUseEffect),
      m_Renderers(o.m_Renderers),
      m_Character(o.m_Character),
      m_OpponentsPool(o.m_OpponentsPool),
      m_AlliesPool(o.m_AlliesPool),
      m_IgnoreAiming(o.m_IgnoreAiming),
      m_EnableLog(o.m_EnableLog),
      m_StateLog(o.m_StateLog),
      m_DistanceLog(o.m_DistanceLog),
      m_Model(o.m_Model),
      m_RightHand(o.m_RightHand),
      m_LeftSheid(o.m_LeftSheid),
      m_FirePoint(o.m_FirePoint),
      m_GroundFirePoint(o.m_GroundFirePoint),
      m_BackFirePoint(o.m_BackFirePoint),
      m_Body(o.m_Body),
      m_Head(o.m_Head),
      m_Flash(o.m_Flash),
      m_MagicCastPrefab(o.m_MagicCastPrefab),
      m_InvincibilityParticle(o.m_InvincibilityParticle),
      m_AttackSound(o.m_AttackSound),
      m_IsTargetable(o.m_IsTargetable),
      m_PassAttackDelay(o.m_PassAttackDelay),
      aimingLayerMask(o.aimingLayerMask),
      m_ActorType(o.m_ActorType),
      m_Duration(o.m_Duration) {}

namespace {
// Changes whenever a fighter becomes active, inactive or removed, or is freed.
uint64_t g_ActorSetVersion = 0;
}  // namespace

// The cached pool walks hold plain pointers. Raising the version makes them stale at once, so a
// walk from earlier in the same frame cannot hand out a freed fighter.
Actor::~Actor() { ++g_ActorSetVersion; }

void Actor::OnActivated() { ++g_ActorSetVersion; }
void Actor::OnDeactivated() { ++g_ActorSetVersion; }

void Actor::OnCreated() {
    // Creators pause, initialise and equip fighters before their start hook runs, so the parts
    // those calls touch are taken as soon as the object is live.
    if (!m_Animator) m_Animator = GetComponent<engine::Animator>();
    if (!m_Agent) m_Agent = GetComponent<engine::NavAgent>();
}

void Actor::StartUp() {
    // The agent only steers: the actor turns and moves itself (nothing moves twice).
    m_Agent = GetComponent<engine::NavAgent>();
    if (m_Agent) {
        m_Agent->SetUpdateRotation(false);
        m_Agent->SetUpdatePosition(false);
    }
    // The fighter's renderers (for its flashes and fades), unless the template named them.
    if (m_Renderers.empty())
        for (engine::Renderer* r : Owner().GetComponentsInChildren<engine::Renderer>(true)) m_Renderers.emplace_back(r);
    // The flashes' slots now, so the first hit allocates nothing.
    m_FadeSequence.assign(m_Renderers.size(), engine::Sequence{});
    m_CastBuilder = GetComponent<CastBuilder>();
    if (m_CastBuilder) m_CastBuilder->SetSpawnTransform(m_FirePoint.Get());
    m_DamageTextGenerator = Owner().GetComponentInChildren<DamageTextGenerator>(true);
    Initialize();
    // Fixed here for the aiming mask built below. IsOpponent asks TargetLayer() afresh, so moving
    // the object to another layer later changes who counts as an opponent but not what the aiming
    // ray sees.
    m_TargetLayer = TargetLayer();
    // The debug labels over the fighter show only with the log on.
    if (m_StateLog) m_StateLog->Owner().SetActive(m_EnableLog);
    if (m_DistanceLog) m_DistanceLog->Owner().SetActive(m_EnableLog);
    // The kind's extension, if one of its components is one.
    for (auto& c : Owner().Components())
        if (dynamic_cast<IActorExtenstion*>(c.get())) {
            // Kept as a plain component reference; Extension() casts it back on each call and
            // gives null once the component is gone. The first match wins.
            m_Extension = c.get();
            break;
        }
    // Runs after the fighter's own Initialize, so the extension finds the info, animator and
    // health bar already set.
    if (IActorExtenstion* ext = Extension()) ext->Initialize();
    // Aiming sees the targets and whatever stands between.
    aimingLayerMask |= int(engine::Layers::Bit(m_TargetLayer) | engine::Layers::GetMask({"Obstacles", "Wall"}));
}

void Actor::OnRemoved() { ++g_ActorSetVersion; }

IActorExtenstion* Actor::Extension() const {
    engine::Component* c = m_Extension.Get();
    return c ? dynamic_cast<IActorExtenstion*>(c) : nullptr;
}

void Actor::Tick() {
    // A pause holds the state as it is, so the fighter resumes in the step it was in.
    if (m_IsPaused) return;
    switch (m_State) {
        case State::IDLE: StateIdleAction(); break;
        case State::MOVING: StateMovingAction(); break;
        case State::PREPARE_ATTACK: StatePrepareAttackAction(); break;
        case State::ATTACK: StateAttackAction(); break;
        // NONE, DEFENSE, ROLL, DODGE and SKILL have no step here: the fighter stays in them until
        // something calls SetState.
        default: break;
    }
}

bool Actor::OnAnimationEvent(const std::string& name, const std::string& argument) {
    (void)argument;
    if (name == "Hit") Hit();
    else if (name == "AttackStart") AttackStart();
    else if (name == "AttackEnd") AttackEnd();
    else if (name == "Cast") Cast();
    else if (name == "Shot") Shot();
    else if (name == "FootR") FootR();
    else if (name == "FootL") FootL();
    else if (name == "IdleStartEvent") IdleStartEvent();
    else if (name == "MoveStartEvent") MoveStartEvent();
    else if (name == "HitGround") {
        // The base has nothing to do on a ground hit; the add-ons answer it themselves.
    } else
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// life cycle

void Actor::Initialize() {
    SetState(State::IDLE);
    if (m_IsPlayer) {
        // Equipment comes before the snapshot below, so whatever these calls change in m_Info is
        // part of the hero's original numbers.
        LoadEquipment();
        EquipAll();
    }
    // Taken once. A later SetInfo changes m_Info but not this copy, and a fighter cloned from an
    // initialised one inherits both the flag and the snapshot.
    if (!m_HasOriginalInfo) {
        m_OriginalInfo = ActorInfo::CopyOf(m_Info);
        m_HasOriginalInfo = true;
    }
    // Special values do not survive a second Initialize; anything granted through GetSpecialInfo
    // must be granted again after SetInfo.
    m_SpecialInfo = ActorSpecialInfo{};
    m_Animator = GetComponent<engine::Animator>();
    if (!m_IsPlayer) m_Agent = GetComponent<engine::NavAgent>();
    if (!m_HealthBar) m_HealthBar = Owner().GetComponentInChildren<Lumbra::ProgressBar>(true);
    m_Selection = Owner().Find("Selection");
    UpdateHealthBar();
}

void Actor::Appear() {
    if (m_AppearEffect) m_AppearEffect->Play();
}

// Goes through the virtual Initialize, so the fighter also returns to IDLE and a hero equips
// again. The base leaves m_IsDead and m_Target untouched.
void Actor::SetInfo(const ActorInfo& info) {
    m_Info = info;
    Initialize();
}

// Any state may follow any other; callers guard their own transitions. Setting the same state
// again adds another log entry.
void Actor::SetState(State value) {
    m_State = value;
    if (engine::Text* log = m_StateLog.Get()) {
        // The developer overlay keeps the last few hundred states, newest on top.
        if (++count > kStateLogLimit) {
            // With a limit of 300, the 301st state clears the text and becomes entry 1 of the new
            // log.
            log->SetText("");
            count = 1;
        }
        log->SetText(std::string(StateName(value)) + "\n" + log->text());
    }
}

CastBuilder* Actor::castBuilder() const { return m_CastBuilder.Get(); }

// ---------------------------------------------------------------------------------------------
// state step

void Actor::StateIdleAction() {
    if (m_Animator) m_Animator->SetFloat(SpeedHash(), 0.f);
    FindTarget();
}

void Actor::StateMovingAction() {
    float now = engine::Time::time();
    // A walking fighter searches again about twice a second at the default 0.5, while an idle one
    // searches every frame.
    if (now - m_PrevTime > m_Duration) {
        m_PrevTime = now;
        FindTarget();
    }
}

void Actor::StatePrepareAttackAction() {
    if (IsAttackUnavailable()) {
        // The target is gone, dead or out of reach. Dropping it and going idle starts a new search
        // on the next Tick.
        m_Target.Reset();
        SetState(State::IDLE);
        return;
    }
    HeadToTarget();
    // Set before the clip starts, because AttackEnd goes on to the next attack only from ATTACK.
    SetState(State::ATTACK);
    PlayAttackAnimation();
    // Starts a new delay: CheckPassAttackDelay counts time only while this is false.
    m_PassAttackDelay = false;
}

// ---------------------------------------------------------------------------------------------
// targeting

namespace {
// Active fighters at any depth: the minions live one level down, under the minion root. A
// fighter holds no fighters, so its own parts (looks, bars, effects) are not searched: this
// runs for every searching fighter every frame.
void CollectActorsBelow(const engine::SceneObject& object, std::vector<Actor*>& out) {
    for (auto& child : object.Children()) {
        // An inactive object hides everything below it, active fighters included.
        if (!child->ActiveSelf()) continue;
        if (Actor* a = child->GetComponent<Actor>()) out.push_back(a);
        else CollectActorsBelow(*child, out);
    }
}
}  // namespace

namespace {
// The last walks, by pool: good for the frame they were made in while no fighter changed. The
// frame bound covers what no fighter hook sees (an object moved to another parent).
struct PoolWalk {
    // Null marks an unused slot. CollectActors returns early on a null pool, so such a slot never
    // matches a lookup.
    const engine::SceneObject* pool = nullptr;
    uint64_t frame = 0, version = 0;
    std::vector<Actor*> actors;
};
constexpr size_t kPoolWalks = 4;
PoolWalk g_PoolWalks[kPoolWalks];
size_t g_NextPoolWalk = 0;
}  // namespace

void Actor::CollectActors(const engine::SceneObject* pool, std::vector<Actor*>& out) {
    // Cleared before the null test, so a missing pool gives an empty list and not the previous
    // one.
    out.clear();
    if (!pool) return;
    const uint64_t frame = engine::Time::FrameCount();
    for (PoolWalk& walk : g_PoolWalks)
        if (walk.pool == pool && walk.frame == frame && walk.version == g_ActorSetVersion) {
            // Copies plain pointers into the caller's own storage, so the list must be filled
            // again before use in a later frame.
            out.assign(walk.actors.begin(), walk.actors.end());
            return;
        }
    CollectActorsBelow(*pool, out);
    PoolWalk* slot = nullptr;
    // A pool's outdated slot is reused, so no pool ever takes up two of them.
    for (PoolWalk& walk : g_PoolWalks)
        if (walk.pool == pool) slot = &walk;
    if (!slot) {
        // Slots are handed out in turn: a fifth pool takes slot 0 from the first. The pool pushed
        // out loses nothing but its cached list and is walked again when next asked for.
        slot = &g_PoolWalks[g_NextPoolWalk];
        g_NextPoolWalk = (g_NextPoolWalk + 1) % kPoolWalks;
    }
    slot->pool = pool;
    slot->frame = frame;
    slot->version = g_ActorSetVersion;
    slot->actors.assign(out.begin(), out.end());
}

void Actor::FindTarget() {
    const std::vector<Actor*>& opponents = GetOpponents();
    if (opponents.empty()) {
        SetState(State::IDLE);
        return;
    }
    const glm::vec3 me = GetTransform().Position();
    const float range = m_Info.AutoAttackRange;
    // Squared distances avoid a root per opponent. With a range of 10 the bar starts at 100; an
    // opponent 6 away lowers it to 36, and one 8 away (64) is then passed over. The test is
    // strict, so an opponent exactly at the range is not chosen, and of two equally near the
    // earlier in the list wins.
    float best = range * range;
    Actor* chosen = nullptr;
    for (Actor* a : opponents) {
        if (!a || a->IsDead() || !a->IsTargetable()) continue;
        glm::vec3 d = a->GetTransform().Position() - me;
        float sq = glm::dot(d, d);
        if (sq < best) {
            best = sq;
            chosen = a;
        }
    }
    // An unchanged target ends here, without a new focus or AutoMove.
    if (chosen == m_Target.Get()) return;
    DefocusTarget(m_Target.Get());
    // With nobody chosen the earlier target stays, and the calls below focus it again and move on.
    if (chosen) m_Target = chosen;
    FocusTarget(m_Target.Get());
    AutoMove();
}

void Actor::FocusTarget(Actor* target) { m_Target = target; }

// ---------------------------------------------------------------------------------------------
// moving

void Actor::Move(const glm::vec3& direction) {
    // The test for death sits in this overload alone; the two-argument form moves the fighter
    // whatever m_IsDead says.
    if (m_IsDead) return;
    Move(direction, true);
}

void Actor::Move(const glm::vec3& direction, bool toAttack) {
    (void)toAttack;
    // A fighter about to strike is rooted: no step, no turn and no new attack decision.
    if (m_State == State::PREPARE_ATTACK) return;
    if (!m_Character) {
        SetAnimatorSpeedWithoutOutlier(glm::length(direction) * m_Info.MoveSpeedRate);
        // Inside a physics step the step's own time moves the actor (the hero moves from there).
        float dt = engine::Time::InFixedStep() ? engine::Time::fixedDeltaTime() : engine::Time::deltaTime();
        engine::Transform& t = GetTransform();
        // The direction is not normalised, so its length acts as speed: length 3 at a rate of 1.5
        // over 0.02 seconds moves 0.09 units.
        t.SetPosition(t.Position() + direction * dt * m_Info.MoveSpeedRate);
    } else {
        // With a character controller the agent's wish moves the body, and `direction` serves only
        // for the facing and the tests below.
        glm::vec3 velocity = m_Agent ? m_Agent->desiredVelocity() : glm::vec3(0.f);
        m_Character->Move(velocity, false, false);
    }
    if (m_UsePatrolAttack || IsMoving(direction)) {
        engine::NavAgent* agent = m_Agent.Get();
        // Still on the way, so the call ends before TryAttack. Without an agent there is no
        // arrival to measure, and such a fighter reaches TryAttack only with a zero direction and
        // no patrol attack.
        if (!agent || agent->remainingDistance() > agent->stoppingDistance()) {
            if (m_State != State::DODGE) SetState(State::MOVING);
            glm::quat target = engine::Transform::FromEuler({0.f, YawOf(direction), 0.f});
            engine::Transform& t = GetTransform();
            // The hero faces its direction at once. Others close 30% of the remaining angle per
            // call: 90 degrees off becomes 63, then 44.1.
            if (m_IsPlayer) t.SetRotation(target);
            else t.SetRotation(glm::slerp(t.Rotation(), target, 0.3f));
            return;
        }
        SetState(State::IDLE);
    }
    TryAttack();
}

void Actor::Roll() { SetState(State::ROLL); }

void Actor::Stop() {
    // Primes the filter in SetAnimatorSpeedWithoutOutlier: the zero speed that follows counts as
    // the second in a row and stops the run animation immediately.
    stopCount = 1;
    Move(glm::vec3(0.f));
}

// ---------------------------------------------------------------------------------------------
// attack decision and end

void Actor::TryAttack() {
    if (IsAlreadyPreparingAttack()) return;
    // A target within reach but behind an obstacle fails the aiming test and falls to the next
    // branch, so the fighter keeps walking while the target is inside the auto attack range.
    if (IsEnemyInAttackRange() && IsAimingOpponent()) {
        if (m_Agent) m_Agent->SetIsStopped(true);
        SetState(State::PREPARE_ATTACK);
    } else if (IsEnemyInAutoAttackRange()) {
        // Once a target came this near the actor chases it across the whole map.
        m_Info.AutoAttackRange = 100;
        // The widened range is written to the live numbers, so FindTarget uses it too from now on;
        // m_OriginalInfo is not touched.
        m_IsInAutoAttackRange = true;
        SetState(State::MOVING);
    } else {
        m_IsInAutoAttackRange = false;
    }
}

bool Actor::IsAimingOpponent() { return IsAimingOpponent(m_Target.Get()); }

void Actor::AttackEnd() {
    if (IsAttackUnavailable() || m_UsePatrolAttack) {
        m_Target.Reset();
        SetState(State::IDLE);
    } else if (m_State == State::ATTACK) {
        // Still in reach: the next Tick turns to the target and strikes again. States other than
        // ATTACK, such as a roll begun during the clip, are left alone.
        SetState(State::PREPARE_ATTACK);
    }
    // Follows the reset above on purpose of order: a target dropped there reads as null and gets
    // no call.
    if (Actor* kept = m_Target.Get(); kept && kept->m_IsPlayer) kept->SetDamagable(true);
}

void Actor::SpecialAttackFinish() { SetState(State::MOVING); }

// ---------------------------------------------------------------------------------------------
// geometry and range tests

int Actor::TargetLayer() const {
    static const int ally = engine::Layers::NameToLayer("Ally");
    static const int enemy = engine::Layers::NameToLayer("Enemy");
    // Every layer other than Ally, not just Enemy, gets Ally as its target.
    return Owner().Layer() == ally ? enemy : ally;
}

bool Actor::IsOpponent(const engine::SceneObject& object) const { return object.Layer() == TargetLayer(); }

bool Actor::IsInRange(const Actor* target, float range) const {
    // A range of 0 means no reach at all, even for two fighters on the same spot. Otherwise the
    // limit itself counts as inside, and height is part of the distance.
    if (range == 0.f || !target) return false;
    return glm::distance(GetTransform().Position(), target->GetTransform().Position()) <= range;
}

bool Actor::IsEnemyInAttackRange(const Actor* target) const {
    const Actor* t = target ? target : m_Target.Get();
    return t && IsOpponent(t->Owner()) && IsInRange(t, m_Info.AttackRange);
}

bool Actor::IsEnemyInAutoAttackRange(const Actor* target) const {
    const Actor* t = target ? target : m_Target.Get();
    return t && IsOpponent(t->Owner()) && IsInRange(t, m_Info.AutoAttackRange);
}

bool Actor::IsAttackUnavailable() const {
    const Actor* t = m_Target.Get();
    return !t || t->IsDead() || !IsInRange(t, m_Info.AttackRange);
}

bool Actor::IsFoundTarget() const {
    const Actor* t = m_Target.Get();
    return t && !t->IsDead();
}

bool Actor::IsAgentAvailable() const {
    const engine::NavAgent* a = m_Agent.Get();
    return a && a->Enabled();
}

bool Actor::IsAimingOpponent(const Actor* target) const {
    // Comes before the null test, so a fighter that ignores aiming passes even without a target.
    if (m_IgnoreAiming) return true;
    if (!target) return false;
    glm::vec3 from = GetTransform().Position();
    glm::vec3 d = target->GetTransform().Position() - from;
    // A zero vector cannot be normalised, so two fighters on the same spot count as not aimed.
    if (glm::length(d) == 0.f) return false;
    engine::RaycastHit hit;
    // The ray starts half a unit above the origin and runs without a length limit. Its first hit
    // decides: a wall in between blocks the aim, while any opponent on the line passes, not just
    // the target.
    if (!engine::Physics::Raycast(from + glm::vec3(0.f, 0.5f, 0.f), glm::normalize(d), hit,
                                  engine::PhysicsSystem::kUnlimited, engine::LayerMask(aimingLayerMask)))
        return false;
    return hit.gameObject && IsOpponent(*hit.gameObject);
}

void Actor::HeadToTarget() {
    Actor* t = m_Target.Get();
    if (!t) return;
    engine::Transform& tr = GetTransform();
    glm::vec3 d = t->GetTransform().Position() - tr.Position();
    // A target straight above or below gives no heading; without this test YawOf's 0 would swing
    // the fighter to world forward.
    if (d.x == 0.f && d.z == 0.f) return;
    tr.SetRotation(engine::Transform::FromEuler({0.f, YawOf(d), 0.f}));
}

// ---------------------------------------------------------------------------------------------
// helpers

void Actor::CheckPassAttackDelay() {
    if (m_PassAttackDelay) return;
    m_AttackAccumTime += engine::Time::deltaTime();
    // An attack speed of 2 passes after 0.5 seconds. A speed of 0 never passes, and testing it
    // first also avoids the division by zero. Time beyond the delay is dropped, not carried over.
    if (m_Info.AttackSpeed > 0 && m_AttackAccumTime >= 1.f / m_Info.AttackSpeed) {
        m_PassAttackDelay = true;
        m_AttackAccumTime = 0;
    }
}

void Actor::SetAnimatorSpeedWithoutOutlier(float speed) {
    engine::Animator* anim = m_Animator.Get();
    if (speed != 0.f) {
        stopCount = 0;
        if (anim) anim->SetFloat(SpeedHash(), speed);
        return;
    }
    // One frame of zero speed does not stop the run animation.
    ++stopCount;
    if (stopCount < 2) return;
    // Held at 1 so that each further zero writes the stop again without the counter growing. From
    // a run: the first zero gives 1 and is skipped, the second gives 2 and stops the animation,
    // and any other speed starts over from 0.
    stopCount = 1;
    if (anim) anim->SetFloat(SpeedHash(), 0.f);
}

void Actor::CancelDefense() {
    // Clears the animator flag only; m_State stays DEFENSE until it is set elsewhere.
    if (m_State == State::DEFENSE && m_Animator) m_Animator->SetBool(ActiveDefenseHash(), false);
}

void Actor::ResetPath() {
    // The agent is disabled during a pause, so a reset asked for then does nothing.
    if (IsAgentAvailable()) m_Agent->ResetPath();
}

void Actor::SetAvoidancePriority(int priority) {
    if (m_Agent) m_Agent->SetAvoidancePriority(priority);
}

void Actor::ChangeAllSpeed(float rate) {
    if (m_Animator) m_Animator->SetSpeed(rate);
}

void Actor::UpdateHealthBar() {
    if (!m_HealthBar) m_HealthBar = Owner().GetComponentInChildren<Lumbra::ProgressBar>(true);
    Lumbra::ProgressBar* bar = m_HealthBar.Get();
    if (!bar) return;
    // Both numbers lose their fraction, so 99.7 shows as 99.
    bar->SetMaxValue(float(TruncToInt(m_Info.MaxHealth)));
    bar->SetValue(float(TruncToInt(m_Info.Health)));
}

void Actor::BuildBonesArray(engine::SceneObject& root, std::vector<engine::SceneObject*>& out) {
    // Appends parents before their children and never clears `out`, so the caller passes an empty
    // list for a fresh result.
    out.push_back(&root);
    for (auto& c : root.Children()) BuildBonesArray(*c, out);
}

void Actor::SetPause(bool value) {
    m_IsPaused = value;
    if (IActorExtenstion* ext = Extension()) ext->Pause(value);
    if (m_Agent) m_Agent->SetEnabled(!value);
    // Tick no longer runs the state handlers during a pause, so the run animation must be stopped
    // here. On resume the speed is left for the next move to set.
    if (value && m_Animator) m_Animator->SetFloat(SpeedHash(), 0.f);
}
