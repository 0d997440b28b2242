/*
 * Holds what the kinds of special attack share: cloning, the timed roll that allows a try, and
 * range markers. Clone builds the kind through CloneInstance and then copies the tuning values,
 * and Initialize must bind the owner before markers or distances work.
 */
#include "battle/actors/AISpecialAttack.h"

#include "battle/actors/RangeMarker.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "foundation/Utility.h"

// Owner, animator, marker and isPlaying are left out, as they belong to one fighter.
void AISpecialAttack::CopyBaseInto(AISpecialAttack& other) const {
    other.m_ActivationRange = m_ActivationRange;
    other.m_Probability = m_Probability;
    other.m_RetryInterval = m_RetryInterval;
    other.m_LastTryTime = m_LastTryTime;
}

std::unique_ptr<AISpecialAttack> AISpecialAttack::Clone() const {
    std::unique_ptr<AISpecialAttack> copy = CloneInstance();
    if (copy) CopyBaseInto(*copy);
    return copy;
}

void AISpecialAttack::Initialize(engine::SceneObject* actorTransform) {
    isPlaying = false;
    m_ActorTransform = actorTransform;
}

bool AISpecialAttack::IsAvailable(Actor* target) {
    (void)target;
    float now = engine::Time::time();
    if (now - m_LastTryTime <= m_RetryInterval) return false;
    // Recorded before the roll, so a failed roll also costs the interval. The defaults allow at
    // most one roll per 0.5 s at 0.3, a success about every 1.7 s at best.
    m_LastTryTime = now;
    return Utility::CheckProbability(m_Probability);
}

void AISpecialAttack::RemoveAttackRange(float delay) { RemoveAttackRange(m_AttackRangeGO.Get(), delay); }

void AISpecialAttack::RemoveAttackRange(engine::SceneObject* marker, float delay) {
    if (!marker) return;
    // The marker may be destroyed during the delay, so the callback resolves a Ref.
    engine::Ref<engine::SceneObject> ref(marker);
    engine::Tweens::NewSequence().AppendInterval(delay).AppendCallback([ref] {
        if (engine::SceneObject* m = ref.Get()) engine::Destroy(m);
    });
}

float AISpecialAttack::DistanceAhead(engine::LayerMask mask) const {
    engine::SceneObject* owner = m_ActorTransform.Get();
    return owner ? ::DistanceAhead(*owner, mask) : 0.f;
}

engine::SceneObject* AISpecialAttack::ShowMarker(float width, float length, const glm::vec3& localEuler) {
    engine::SceneObject* owner = m_ActorTransform.Get();
    return owner ? ShowRangeMarker(*owner, {width, 1.f, length}, localEuler, kMarkerHalfFade, kMarkerLifetime) : nullptr;
}
