/*
 * Drives a computer-controlled fighter on top of Actor's state machine. Each tick settles a
 * waiting path request, may start the special attack and then runs the base step, which calls back
 * into the hooks here. Walking on the mesh goes through UpdatePath, which sets the agent's
 * destination at a limited rate, while Move takes the agent's desired velocity and may turn a
 * chase into PREPARE_ATTACK. Obstacle contacts stop a playing special attack and set m_InCollider,
 * which bars new ones until the contact ends. StartUp must run first, since it creates the special
 * attack and drops a flying unit's agent.
 */
#include "battle/actors/AIActor.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Random.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"
#include "foundation/Utility.h"

void AIActor::OnCreated() {
    Actor::OnCreated();
    // The listener keeps a Ref and resolves it when the event comes, so it does nothing if the
    // fighter is gone by then.
    engine::Ref<AIActor> self(this);
    EventManager::Instance().Listen("PLAYER_DEAD", engine::AnyRef(this),
                                    [self](const std::string&, const engine::AnyRef&, const BoxedValue&) {
                                        AIActor* me = self.Get();
                                        if (me && me->SpecialAttack()) me->SpecialAttack()->Stop(false);
                                    });
}

void AIActor::OnRemoved() {
    EventManager::Instance().Unlisten("PLAYER_DEAD", engine::AnyRef(this));
    Actor::OnRemoved();
}

void AIActor::StartUp() {
    Actor::StartUp();
    if (SpecialAttackFactory* factory = SpecialAttackFactory::Instance()) {
        // With a factory its answer is taken for NONE as well; without one, a fighter of any other
        // kind ends up with no special attack.
        m_AISpecialAttack.p = factory->GetSpecialAttack(m_SAType);
    } else if (m_SAType != SpecialAttackFactory::Type::NONE) {
        m_AISpecialAttack.p.reset();
    }
    if (AISpecialAttack* sa = SpecialAttack()) {
        // The animator is set before Initialize, so a kind that overrides Initialize can already
        // use it.
        sa->SetAnimator(m_Animator.Get());
        sa->Initialize(&Owner());
    }
    if (m_IsFlyingUnit) {
        // A flying unit goes straight at its goal; an agent would only hold it to the mesh.
        if (engine::NavAgent* agent = m_Agent.Get()) Owner().RemoveComponent(agent);
        m_Agent.Reset();
    } else if (m_Agent) {
        m_OriginalAgentSpeed = m_Agent->speed();
    }
}

void AIActor::Tick() {
    // Stepped ahead of the pause check, so a request made just before a pause still settles.
    StepPathRequest();
    if (m_IsPaused) return;
    // Tried before the base step, so that step already sees SKILL when an attack begins.
    if (IsSpeicalAttackAvailable()) TrySpeicalAttack();
    Actor::Tick();
}

bool AIActor::OnAnimationEvent(const std::string& name, const std::string& argument) {
    if (name == "HitStart") {
        HitStart();
        return true;
    }
    return Actor::OnAnimationEvent(name, argument);
}

// ---------------------------------------------------------------------------------------------
// special attack

bool AIActor::IsSpeicalAttackAvailable() {
    if (m_State == State::MOVING || m_State == State::ATTACK || m_State == State::SKILL) return false;
    if (!SpecialAttack() || m_InCollider || m_IsDead) return false;
    return true;
}

void AIActor::TrySpeicalAttack() {
    AISpecialAttack* sa = SpecialAttack();
    // Asking is not free: the base IsAvailable records the try and rolls, so call it once per
    // attempt and only after the state checks have passed.
    if (!sa || !sa->IsAvailable(m_Target.Get())) return;
    // A delayed patrol pick must not fire during the attack, so it is cancelled before the state
    // changes.
    CancelInvoke("SetPatrolPosition");
    m_LockPatrol = false;
    SetState(State::SKILL);
    HeadToTarget();
    sa->Attack(m_Target.Get());
    if (m_Animator) m_Animator->SetFloat(SpeedHash(), 0.f);
}

void AIActor::StopSpecialAttack() {
    // Only a playing attack is stopped here, whereas the PLAYER_DEAD listener calls Stop without
    // that check.
    if (AISpecialAttack* sa = SpecialAttack(); sa && sa->isPlaying) sa->Stop(true);
}

void AIActor::SpecialAttackStart() {
    if (AISpecialAttack* sa = SpecialAttack()) sa->WillStart();
}

void AIActor::SpecialAttackFinish() {
    // MOVING is among the states that refuse a new try, so one special attack does not lead
    // straight into the next.
    SetState(State::MOVING);
    if (AISpecialAttack* sa = SpecialAttack()) sa->DidFinish();
}

// ---------------------------------------------------------------------------------------------
// state step and blows

void AIActor::StateMovingAction() {
    Actor::StateMovingAction();
    // A moving fighter keeps after its target between searches.
    if (!m_IsDead) MoveToTarget();
}

void AIActor::StateAttackAction() {
    // UpdatePath skips a destination equal to the last one, so clearing it lets the chase ask
    // again after a blow even if the target stood still.
    m_PrevDestination = glm::vec3(0.f);
    if (IsAgentAvailable()) m_Agent->SetIsStopped(true);
}

void AIActor::PlayAttackAnimation() {
    if (!m_Animator) return;
    m_Animator->SetFloat(SpeedHash(), 0.f);
    m_Animator->SetTrigger("Attack");
}

void AIActor::FocusTarget(Actor* target) {
    m_Target = target;
    MoveToTarget();
}

void AIActor::AutoMove() {
    if (!IsEnemyInAutoAttackRange()) return;
    m_IsInAutoAttackRange = true;
    if (!m_UsePatrolAttack) SetState(State::MOVING);
}

void AIActor::Attack(Type attackerType) {
    Actor::Attack(m_Target.Get(), attackerType, 1.f);
    PlaySoundId(m_AttackSoundId);
}

void AIActor::Cast() {
    Actor::Cast();
    PlaySoundId(m_CastSoundId);
}

void AIActor::HitStart() { PlaySoundId(m_CastSoundId); }

void AIActor::PlaySoundId(const std::string& id) {
    if (id.empty()) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect(id, 3);
}

// ---------------------------------------------------------------------------------------------
// walking

void AIActor::Move(const glm::vec3& direction, bool toAttack) {
    Actor::Move(direction, toAttack);
    // Checked on every move, so a chase ends by itself once the opponent is in range and aimed at.
    // A dodge runs on, and patrol attackers do not switch here.
    if (m_State != State::DODGE && !m_UsePatrolAttack && IsEnemyInAttackRange() && IsAimingOpponent())
        SetState(State::PREPARE_ATTACK);
}

void AIActor::MoveToTarget(bool toAttack) {
    Actor* target = m_Target.Get();
    if (!target || m_UsePatrolAttack) return;
    if (m_IsFlyingUnit) {
        MoveToPositionForFying(target->GetTransform().Position(), toAttack);
        return;
    }
    if (!IsAgentAvailable()) return;
    m_Agent->SetIsStopped(false);
    // The request may be skipped by the rate limit; the agent then keeps steering along its
    // earlier path, and Move still gets a velocity each call.
    UpdatePath(target->GetTransform().Position());
    Move(m_Agent->desiredVelocity(), toAttack);
}

void AIActor::MoveToPositionForFying(const glm::vec3& destination, bool toAttack) {
    glm::vec3 d = destination - GetTransform().Position();
    // Normalizing a zero vector would give NaN, so a unit exactly on its goal gets no direction.
    // Otherwise distance does not matter: an offset of (3, 0, 4) becomes (0.6, 0, 0.8) and is
    // passed on as (1.2, 0, 1.6).
    glm::vec3 dir = glm::length(d) > 0.f ? glm::normalize(d) : glm::vec3(0.f);
    HeadToTarget();
    Move(dir * 2.f, toAttack);
}

void AIActor::UpdatePath(const glm::vec3& destination) {
    // With the default rate of 0.2, a request at 1.0 s holds back the next one until after 1.2 s.
    if (engine::Time::time() - m_UpdatePrevTime <= m_UpdatePathRate) return;
    if (destination == m_PrevDestination) return;
    engine::NavAgent* agent = m_Agent.Get();
    // An agent not standing on a mesh yet (the stage's mesh is built a frame after the scene
    // opens) would drop the request and still count it as done, so the same destination would
    // never be asked again: wait for the mesh instead.
    if (!agent || !agent->isOnNavMesh()) return;
    // The window counts from this request too: a request still waiting for its frame would
    // otherwise let the next frame ask again.
    m_UpdatePrevTime = engine::Time::time();
    ++m_PathRequests;
    agent->SetDestination(destination);
    // There is one pending slot, so a newer request replaces the older. m_PrevDestination is left
    // alone until StepPathRequest settles this one.
    m_PathPending = true;
    m_PathFirstStep = true;
    m_PathDestination = destination;
    m_PathFrame = engine::Time::FrameCount();
}

void AIActor::StepPathRequest() {
    if (!m_PathPending || engine::Time::FrameCount() == m_PathFrame) return;
    engine::NavAgent* agent = m_Agent.Get();
    if (m_UsePatrolAttack) {
        if (m_PathFirstStep && (!agent || !agent->IsActiveAndEnabled())) {
            // Dropped without recording the destination, so the same patrol point can be asked for
            // again once the agent is back.
            m_PathPending = false;
            return;
        }
        m_PathFirstStep = false;
        // A point 3 to 5 units away can still need a long detour: a remaining path of 11 is drawn
        // again, one of 6 is kept. Each redraw waits for another frame before it is measured.
        if (agent && agent->remainingDistance() > kPatrolMaxRemaining) {
            agent->SetDestination(FindNextPatrolPosition(GetTransform().Position()));
            m_PathFrame = engine::Time::FrameCount();
            return;
        }
    }
    m_PathPending = false;
    m_UpdatePrevTime = engine::Time::time();
    // This is the point first asked for, not a redrawn one. MoveToPosition keeps passing that
    // point, and UpdatePath now skips it instead of undoing the redraw.
    m_PrevDestination = m_PathDestination;
}

void AIActor::MoveToPosition() {
    // A zero vector means that no patrol point is set.
    if (m_PatrolPosition != glm::vec3(0.f) && IsAgentAvailable()) {
        engine::NavAgent* agent = m_Agent.Get();
        agent->SetIsStopped(false);
        UpdatePath(m_PatrolPosition);
        if (agent->Enabled() && agent->hasPath() && agent->isOnNavMesh()) {
            Move(agent->desiredVelocity());
            m_nowBlocked = false;
            if (agent->isOnNavMesh() && agent->remainingDistance() <= 0.1f) {
                if (m_State == State::DODGE) {
                    // With a callback set, the end of a dodge leaves the state change to it.
                    if (m_MoveToPostionFinishCallback) m_MoveToPostionFinishCallback();
                    else SetState(State::IDLE);
                } else {
                    SetState(State::IDLE);
                }
            }
        }
    }
    // IsBlocked advances its own clock, so it is sampled only while MOVING. The flag set below
    // lasts until the fighter next walks a path.
    if (m_State == State::MOVING && IsBlocked()) {
        m_nowBlocked = true;
        SetState(State::IDLE);
    }
}

bool AIActor::IsBlocked() {
    float now = engine::Time::time();
    // Zero means the clock is not running, so the first call only starts it.
    if (m_BlockCheckPrevTime == 0.f) {
        m_BlockCheckPrevTime = now;
        return false;
    }
    if (now - m_BlockCheckPrevTime > m_BlockCheckInterval) {
        m_BlockCheckPrevTime = now;
        glm::vec3 pos = GetTransform().Position();
        // With the default interval, moving 0.01 in 0.3 s counts as blocked and moving 0.5 does
        // not.
        bool blocked = glm::distance(pos, m_PrevPosition) < 0.02f;
        m_PrevPosition = pos;
        // Stopping the clock gives the next walk a full interval before it is judged.
        if (blocked) m_BlockCheckPrevTime = 0;
        return blocked;
    }
    return false;
}

glm::vec3 AIActor::FindNextPatrolPosition(const glm::vec3& current) {
    glm::vec3 candidate = current;
    for (int i = 0; i < 10; ++i) {
        float r = engine::Random::Range(3.f, 5.f);
        float theta = engine::Random::Range(0.f, 360.f);
        if (m_nowBlocked) theta = engine::Random::Range(0.f, 360.f) + GetTransform().EulerAngles().y;
        // The game's own constant, not the full pi.
        candidate = current + glm::vec3(r * std::cos(theta * 3.1415f / 180.f), 0.f, r * std::sin(theta * 3.1415f / 180.f));
        // The first clear point wins; after ten obstructed draws the last one is returned anyway.
        // A radius of 4 at 90 degrees lands about 4 units along z, at the same height.
        if (!Utility::HitObstacle(candidate)) return candidate;
    }
    return candidate;
}

void AIActor::EnableAgent(bool value) {
    if (m_Agent) m_Agent->SetEnabled(value);
}

// ---------------------------------------------------------------------------------------------
// contacts

bool AIActor::IsObstacleLayer(int layer) {
    static const engine::LayerMask mask = engine::Layers::GetMask({"Obstacles", "Wall", "ToNextStage"});
    return (engine::Layers::Bit(layer) & mask) != 0;
}

bool AIActor::CollideWithOpponent(const engine::Collider& other) const { return IsOpponent(other.Owner()); }

bool AIActor::CollideWithObstacle(const engine::Collider& other) const { return IsObstacleLayer(other.Owner().Layer()); }

void AIActor::OnContactBegin(const engine::Collision& collision) {
    if (!collision.gameObject || !IsObstacleLayer(collision.gameObject->Layer())) return;
    // Stopped before the flag is set; the flag then keeps another attack from starting against the
    // obstacle.
    StopSpecialAttack();
    m_InCollider = true;
}

void AIActor::OnContactEnd(const engine::Collision& collision) {
    if (!collision.gameObject || !IsObstacleLayer(collision.gameObject->Layer())) return;
    m_InCollider = false;
}

void AIActor::OnOverlapBegin(engine::Collider& other) {
    AISpecialAttack* sa = SpecialAttack();
    if (!sa || !sa->StopsOnWallTrigger() || !CollideWithObstacle(other)) return;
    // Set even when nothing is playing, so an attack cannot start inside the wall's trigger
    // either.
    m_InCollider = true;
    if (sa->isPlaying) sa->Stop(true);
}

void AIActor::OnOverlapEnd(engine::Collider& other) {
    AISpecialAttack* sa = SpecialAttack();
    if (!sa || !sa->StopsOnWallTrigger() || !CollideWithObstacle(other)) return;
    m_InCollider = false;
}
