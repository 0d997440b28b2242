#pragma once
// The hero's three skills, each one shared object built by the scene's `SkillFactory`: Heal
// (five pulses for the hero's side within reach), Meteo (a meteor on the target 3 s later
// whose falling particles hurt what they hit) and Freeze (an area blow on each target at
// once). A cast shows a circle on its owner, then after the skill's delay a circle on each
// target; the effect applies when the target circle shows, or on each of its particle hits.
// The waits run as routines on the owner, so its death or removal ends them.
#include <functional>
#include <vector>

#include "battle/actors/Actor.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class Skill {
public:
    using CheckCastCondition = std::function<bool(Actor* owner, Actor* target)>;
    using ApplyToTarget = std::function<void(Actor* target)>;

    virtual ~Skill() = default;
    virtual void Cast(const std::vector<Actor*>& targets) = 0;

    engine::Ref<engine::SceneObject> m_Circle, m_TargetCircle;
    engine::Ref<Actor> Owner;
    int m_Uniqueness = 0;
    float m_Range = 5;
    float TargetEffectDelay = 0;
    bool m_ApplyDirectly = true;

protected:
    void CastInternal(const std::vector<Actor*>& targets, const CheckCastCondition& condition, const ApplyToTarget& apply,
                      bool isTargetCircleGroundFixed);
};

class SkillHeal : public Skill {
public:
    SkillHeal();
    void Cast(const std::vector<Actor*>& targets) override;
    // One pulse: the owner circle, and the heal on every target within reach a frame later, of
    // ceil(maximum x the grade's ratio / pulses); the grade is clamped to the table (an orb's
    // level is content).
    void CastPulse(const std::vector<Actor*>& targets);

    int m_TotalCount = 5;
    float m_HealRatio[4] = {0.1f, 0.15f, 0.2f, 0.25f};
    float m_PulseInterval = 1.f;
};

class SkillMeteo : public Skill {
public:
    SkillMeteo();
    void Cast(const std::vector<Actor*>& targets) override;
};

class SkillFreeze : public Skill {
public:
    SkillFreeze();
    void Cast(const std::vector<Actor*>& targets) override;
};

// On a target circle: each particle hit on a fighter applies the skill's effect to it.
class ParticleCollisionChecker : public engine::ComponentT<ParticleCollisionChecker> {
public:
    void OnParticleHit(engine::SceneObject& other) override;
    template <class V>
    void Fields(V&) {}
    Skill::ApplyToTarget ApplyToTarget;
};
