#pragma once
// The small behaviours the fighters' animation states carry: they turn a state's enter and exit
// into calls on the Actor of the animated object (start and end of a blow, back to idle, start
// and finish of a special attack). Registered by name before any fighter's animator binds.
#include "engine/anim/StateMachineBehaviour.h"

class Actor;

// Actor kinds that play an appear animation.
class IAppearable {
public:
    virtual ~IAppearable() = default;
    virtual void AfterAppear() = 0;
};

class ActorStateMachineBehavior : public engine::StateMachineBehaviour {
protected:
    static Actor* ActorOf(engine::Animator& animator);
};

class IdleSMB : public ActorStateMachineBehavior {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

class AttackSMB : public ActorStateMachineBehavior {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

class AppearSMB : public ActorStateMachineBehavior {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

class SpecialAttackStartSMB : public ActorStateMachineBehavior {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

class SpecialAttackSMB : public ActorStateMachineBehavior {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

class SpecialAttackFinishSMB : public ActorStateMachineBehavior {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// Registers the seven under the names the animator assets use (once is enough; again is harmless).
void RegisterActorStateBehaviours();
