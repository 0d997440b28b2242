/*
 * Runs a skill cast from the owner's circle to the effect on each target. The Cast methods pass
 * CastInternal an optional condition and an effect; it filters the targets at once and starts one
 * delayed routine per accepted target on the owner. After the wait the effect is applied directly
 * or handed to the ParticleCollisionChecker on the target's circle. Owner must be set before a
 * cast, otherwise nothing happens.
 */
#include "battle/actors/Skill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/routines/Routine.h"

namespace {

constexpr float kSkillDamage = 30.f;

// A copy of a circle under `parent` at its origin, gone once its particles have played out.
engine::SceneObject* PlayCircle(engine::SceneObject& circle, engine::SceneObject& parent) {
    engine::SceneObject* copy = engine::Instantiate(circle, &parent);
    copy->GetTransform().SetLocalPosition(glm::vec3(0.f));
    float life = 0;
    // The last particle can be born as emission ends, so duration and lifetime add up: 0.5 + 0.8
    // keeps the copy for 1.3 seconds. Without a particle system the delay is 0.
    if (auto* ps = copy->GetComponentInChildren<engine::ParticleSystem>(true)) life = ps->startLifetimeMultiplier() + ps->duration();
    engine::Destroy(copy, life);
    return copy;
}

void PlayTargetCircleParticle(engine::SceneObject* circle, Actor& target, bool isFixed, const Skill::ApplyToTarget& apply) {
    if (!circle) return;
    engine::SceneObject* copy = PlayCircle(*circle, target.Owner());
    // A ground-fixed circle stays where the target stood.
    if (isFixed) copy->SetParent(target.Owner().Parent(), true);
    if (auto* checker = copy->GetComponentInChildren<ParticleCollisionChecker>(true)) checker->ApplyToTarget = apply;
}

engine::Routine DelayedTargetEffect(engine::Ref<Actor> target, engine::Ref<engine::SceneObject> circle, float delay,
                                    bool applyDirectly, bool isFixed, Skill::ApplyToTarget apply) {
    // A delay of 0 still waits for the next frame.
    if (delay > 0) co_await engine::WaitSeconds{delay};
    else co_await engine::NextFrame{};
    // The target may have been removed during the wait, so it is looked up again here.
    Actor* t = target.Get();
    if (!t) co_return;
    if (applyDirectly) {
        // The empty effect keeps particle hits from applying it a second time; a missing circle
        // costs just the visuals here.
        PlayTargetCircleParticle(circle.Get(), *t, isFixed, {});
        apply(t);
    } else {
        // Here the circle carries the effect, so without a circle or a checker on it nothing is
        // applied.
        PlayTargetCircleParticle(circle.Get(), *t, isFixed, apply);
    }
}

}  // namespace

void Skill::CastInternal(const std::vector<Actor*>& targets, const CheckCastCondition& condition, const ApplyToTarget& apply,
                         bool isTargetCircleGroundFixed) {
    Actor* owner = Owner.Get();
    if (!owner) return;
    if (engine::SceneObject* circle = m_Circle.Get()) PlayCircle(*circle, owner->Owner());
    for (Actor* target : targets) {
        // The condition is tested at cast time, so a target that walks out of reach during the
        // delay is still affected. An empty condition accepts every target.
        if (!target || (condition && !condition(owner, target))) continue;
        owner->StartRoutine(DelayedTargetEffect(engine::Ref<Actor>(target), m_TargetCircle, TargetEffectDelay, m_ApplyDirectly,
                                                isTargetCircleGroundFixed, apply));
    }
}

// ---------------------------------------------------------------------------------------------

SkillHeal::SkillHeal() { m_Range = 5.5f; }

void SkillHeal::CastPulse(const std::vector<Actor*>& targets) {
    const float range = m_Range;
    const int grade = std::clamp(m_Uniqueness, 0, 3);
    const float ratio = m_HealRatio[grade];
    const int count = m_TotalCount;
    CastInternal(
        targets,
        [range](Actor* owner, Actor* target) {
            // Each pulse measures the distance again, so a fighter can step in or out of the heal
            // between pulses.
            return glm::distance(owner->GetTransform().Position(), target->GetTransform().Position()) <= range;
        },
        [ratio, count](Actor* target) { target->Recover(std::ceil(target->GetInfo().MaxHealth * ratio / float(count))); },
        false);
}

namespace {
engine::Routine HealPulses(SkillHeal* skill, std::vector<engine::Ref<Actor>> targets, int count, float interval) {
    for (int pulse = 0; pulse < count; ++pulse) {
        // Targets removed since the last pulse drop out of the list here.
        std::vector<Actor*> alive;
        for (auto& t : targets)
            if (Actor* a = t.Get()) alive.push_back(a);
        skill->CastPulse(alive);
        co_await engine::WaitSeconds{interval};
    }
}
}  // namespace

void SkillHeal::Cast(const std::vector<Actor*>& targets) {
    Actor* owner = Owner.Get();
    if (!owner) return;
    std::vector<engine::Ref<Actor>> kept;
    // The pulses run over several seconds, so the targets are kept as Refs instead of raw
    // pointers.
    for (Actor* t : targets) kept.emplace_back(t);
    owner->StartRoutine(HealPulses(this, std::move(kept), m_TotalCount, m_PulseInterval));
}

// ---------------------------------------------------------------------------------------------

SkillMeteo::SkillMeteo() {
    TargetEffectDelay = 3.f;
    m_ApplyDirectly = false;
}

void SkillMeteo::Cast(const std::vector<Actor*>& targets) {
    // The caster is captured now because Owner belongs to the shared skill and may name another
    // actor by the time the rocks land.
    engine::Ref<Actor> owner = Owner;
    // Each particle hit is one area blow around the fighter it hit.
    CastInternal(targets, {}, [owner](Actor* hit) {
        if (Actor* o = owner.Get()) o->SplashAttack(hit, kSkillDamage, false);
    }, true);
}

SkillFreeze::SkillFreeze() {
    TargetEffectDelay = 0.f;
    m_ApplyDirectly = true;
}

void SkillFreeze::Cast(const std::vector<Actor*>& targets) {
    engine::Ref<Actor> owner = Owner;
    CastInternal(targets, {}, [owner](Actor* target) {
        if (Actor* o = owner.Get()) o->SplashAttack(target, kSkillDamage, false);
    }, true);
}

void ParticleCollisionChecker::OnParticleHit(engine::SceneObject& other) {
    if (!ApplyToTarget) return;
    // The collider hit may sit on a child of the fighter, hence the search up through the parents.
    if (Actor* actor = other.GetComponentInParent<Actor>()) ApplyToTarget(actor);
}
