/*
 * Carries animation state changes over to the fighter: a behaviour on a state receives the
 * animator, finds the Actor on the animated object and calls the method for that moment. The
 * classes declare no data of their own. A special attack can be bracketed by one state with
 * SpecialAttackSMB, or opened and closed by different states with the Start and Finish behaviours,
 * which make the same two calls.
 */
#include "battle/actors/ActorStateBehaviours.h"

#include "battle/actors/Actor.h"
#include "engine/anim/Animator.h"
#include "foundation/LuDebugLog.h"

// Null when the object has no Actor, hence the test in each caller, which then does nothing.
Actor* ActorStateMachineBehavior::ActorOf(engine::Animator& animator) { return animator.Owner().GetComponent<Actor>(); }

void IdleSMB::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (Actor* a = ActorOf(animator)) a->SetIdle();
}

void AttackSMB::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (Actor* a = ActorOf(animator)) a->AttackStart();
}

void AttackSMB::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (Actor* a = ActorOf(animator)) a->AttackEnd();
}

// IAppearable is not a component type, so each component is tried with dynamic_cast and the first
// match is taken. With no match, leaving the state only logs an error.
void AppearSMB::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    IAppearable* appearable = nullptr;
    for (auto& c : animator.Owner().Components())
        if ((appearable = dynamic_cast<IAppearable*>(c.get()))) break;
    if (appearable) appearable->AfterAppear();
    else LuDebugLog::LogError("Appear state를 사용하는 Actor가 IAppearable 인터페이스를 구현하지 않음");
}

void SpecialAttackStartSMB::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (Actor* a = ActorOf(animator)) a->SpecialAttackStart();
}

void SpecialAttackSMB::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (Actor* a = ActorOf(animator)) a->SpecialAttackStart();
}

void SpecialAttackSMB::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (Actor* a = ActorOf(animator)) a->SpecialAttackFinish();
}

void SpecialAttackFinishSMB::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (Actor* a = ActorOf(animator)) a->SpecialAttackFinish();
}

void RegisterActorStateBehaviours() {
    using engine::StateMachineBehaviours;
    StateMachineBehaviours::Register<IdleSMB>("IdleSMB");
    StateMachineBehaviours::Register<AttackSMB>("AttackSMB");
    StateMachineBehaviours::Register<AppearSMB>("AppearSMB");
    StateMachineBehaviours::Register<SpecialAttackStartSMB>("SpecialAttackStartSMB");
    StateMachineBehaviours::Register<SpecialAttackSMB>("SpecialAttackSMB");
    StateMachineBehaviours::Register<SpecialAttackFinishSMB>("SpecialAttackFinishSMB");
    StateMachineBehaviours::Register<ActorStateMachineBehavior>("ActorStateMachineBehavior");
}
