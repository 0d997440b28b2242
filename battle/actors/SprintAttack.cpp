#include "battle/actors/SprintAttack.h"

#include "battle/actors/AIActor.h"
#include "engine/core/SceneObject.h"
#include "foundation/SoundManager.h"

void SprintAttack::Initialize(engine::SceneObject* actorTransform) {
    AISpecialAttack::Initialize(actorTransform);
    m_ParentActor = actorTransform ? actorTransform->GetComponent<Actor>() : nullptr;
    m_Probability = 0.33f;
    // The run clip plays twice as fast as authored.
    if (engine::Animator* animator = Animator()) animator->SetFloat("SAMultiplier", 2.f);
}

bool SprintAttack::IsAvailable(Actor* target) {
    // The roll is spent even without a target.
    return AISpecialAttack::IsAvailable(target) && target != nullptr;
}

void SprintAttack::EnableOwnerAgent(bool enabled) {
    if (auto* ai = dynamic_cast<AIActor*>(m_ParentActor.Get())) ai->EnableAgent(enabled);
}

void SprintAttack::Attack(Actor* target) {
    (void)target;
    ShowAttackRange();
    // The animation moves the fighter; the agent would pull it back onto its path.
    EnableOwnerAgent(false);
    if (engine::Animator* animator = Animator()) {
        animator->ResetTrigger("SAStopTrigger");
        animator->SetTrigger("SAStartTrigger");
    }
    if (attackStartCallback) attackStartCallback();
}

void SprintAttack::Stop(bool withSound) {
    EnableOwnerAgent(true);
    if (withSound)
        if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("big_crash", -1);
    if (engine::Animator* animator = Animator()) animator->SetTrigger("SAStopTrigger");
    if (attackEndCallback) attackEndCallback();
    // Still playing until the animation leaves its finish state.
}

void SprintAttack::ShowAttackRange() {
    static const engine::LayerMask walls = engine::Layers::GetMask({"Wall"});
    // The marker is drawn from its origin backwards; the half turn lays it toward the wall.
    ShowMarker(kMarkerWidth, DistanceAhead(walls), {0.f, 180.f, 0.f});
}
