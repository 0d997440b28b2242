#pragma once
// The base of an enemy's one special attack (a sprint, a volley...). The factory keeps one
// prototype per kind and hands every AI fighter its own clone; the fighter decides when to try,
// the kind whether to go (a probability roll at most once per retry interval), starts its
// animation and shows its range markers; the animation reports start and finish.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/physics/Layers.h"

class Actor;

class AISpecialAttack {
public:
    virtual ~AISpecialAttack() = default;

    // A new instance of the same kind with range, probability, retry interval and last try.
    virtual std::unique_ptr<AISpecialAttack> Clone() const;
    virtual void Initialize(engine::SceneObject* actorTransform);
    virtual std::unique_ptr<AISpecialAttack> CloneInstance() const = 0;
    // The try: when more than the retry interval passed since the last one, record it and roll.
    virtual bool IsAvailable(Actor* target);
    virtual void WillStart() { isPlaying = true; }
    virtual void DidFinish() { isPlaying = false; }
    virtual void Attack() { Attack(nullptr); }
    virtual void Attack(Actor* target) { (void)target; }
    virtual void Stop(bool withSound) { (void)withSound; }
    virtual void ShowAttackRange() {}
    // Kinds that a wall trigger stops (the sprint) answer true; the fighter then treats
    // trigger volumes of walls like solid contacts.
    virtual bool StopsOnWallTrigger() const { return false; }

    float Probability() const { return m_Probability; }
    void SetProbability(float p) { m_Probability = p; }
    float RetryInterval() const { return m_RetryInterval; }
    void SetRetryInterval(float s) { m_RetryInterval = s; }
    engine::Animator* Animator() const { return m_Animator.Get(); }
    void SetAnimator(engine::Animator* a) { m_Animator = a; }

    // A copy of the scene's sprint-area marker shown under the owner at (width, 1, length),
    // turned by `localEuler`, then left where it lies: it fades in and out once and removes
    // itself after kMarkerLifetime, so its owner's death never strands one. None without a
    // template or an owner.
    static constexpr float kMarkerLifetime = 1.5f;
    static constexpr float kMarkerHalfFade = 0.5f;
    engine::SceneObject* ShowMarker(float width, float length, const glm::vec3& localEuler);
    // The distance from the owner to the first collider on `mask` straight ahead; 0 for none.
    float DistanceAhead(engine::LayerMask mask) const;

    void RemoveAttackRange() { RemoveAttackRange(0.f); }
    void RemoveAttackRange(float delay);
    static void RemoveAttackRange(engine::SceneObject* marker, float delay);

    float m_ActivationRange = 5;
    float m_Probability = 0.3f;
    float m_RetryInterval = 0.5f;
    float m_LastTryTime = 0;
    engine::Ref<engine::SceneObject> m_ActorTransform;
    engine::Ref<engine::SceneObject> m_AttackRangeGO;
    engine::Ref<engine::Animator> m_Animator;
    bool isPlaying = false;

protected:
    void CopyBaseInto(AISpecialAttack& other) const;
};
