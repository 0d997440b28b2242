/*
 * Picks one of two casts at random and runs it when the animation event of the same name arrives.
 * CastSpread ends the attack at once. CastMeteo marks a spot first, and its attack ends only in
 * the delayed callback, after the meteor has been placed.
 */
#include "battle/enemies/EnemyShadowBoss3Actor.h"

#include "battle/combat/ProjectileMover.h"
#include "engine/core/Engine.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"

using namespace engine;

bool EnemyShadowBoss3Actor::OnAnimationEvent(const std::string& name, const std::string& argument) {
    if (name == "CastMeteo") CastMeteo();
    else if (name == "CastSpread") CastSpread();
    else return EnemyAnywhereBoss::OnAnimationEvent(name, argument);
    return true;
}

void EnemyShadowBoss3Actor::CastPattern() {
    AimAtHero();
    Trigger(Random::Range(0, 2) == 0 ? "CastMeteo" : "CastSpread");
}

namespace {
// A copy over `spot` at the template's own height (the rocks start high and fall).
SceneObject* PlaceAt(SceneObject& prefab, const glm::vec3& spot) {
    SceneObject* copy = Instantiate(prefab);
    // Only the template's y is added: a spot of (3, 0, 5) and a template height of 8 give (3, 8,
    // 5).
    copy->GetTransform().SetPosition(spot + glm::vec3(0.f, prefab.GetTransform().LocalPosition().y, 0.f));
    copy->GetTransform().SetRotation(prefab.GetTransform().Rotation());
    copy->SetActive(true);
    return copy;
}
}  // namespace

void EnemyShadowBoss3Actor::CastMeteo() {
    // The hero's spot now: the meteor falls where the hero was, not where it ran to.
    Actor* target = m_Target.Get();
    // With no target the boss's own position is used.
    const glm::vec3 spot = target ? target->GetTransform().Position() : GetTransform().Position();
    if (SceneObject* marker = m_MeteoRange.Get()) PlaceAt(*marker, spot);
    Ref<EnemyShadowBoss3Actor> self(this);
    Tweens::NewSequence()
        .AppendInterval(kMeteorDelay)
        .AppendCallback([self, spot] {
            // If the boss object is gone after the delay, no meteor is placed.
            EnemyShadowBoss3Actor* boss = self.Get();
            if (!boss) return;
            if (SceneObject* prefab = boss->m_MeteoPrefab.Get()) {
                SceneObject* meteor = PlaceAt(*prefab, spot);
                if (auto* rain = meteor->GetComponentInChildren<ParticleCollisionInstance>(true))
                    rain->SetDamage(boss->m_Info.Damage * 0.5f);
            }
            // A boss that died during the delay still drops its meteor, but AttackEnd is skipped
            // for it.
            if (!boss->IsDead()) boss->AttackEnd();
        })
        .SetTarget(this);
}

void EnemyShadowBoss3Actor::CastSpread() {
    Cast();
    AttackEnd();
}
