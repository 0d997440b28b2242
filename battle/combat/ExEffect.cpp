/*
 * Runs timed status effects on a fighter, one at a time. Activate plays the hit particle, marks
 * the target, attaches the lasting particle and lets ActivateInternal do the effect's own part;
 * EndAfter later takes the particle back and calls Reset. The routines hold the effect by shared
 * pointer, so it outlives the cast that made it, and look up the target again after a wait.
 */
#include "battle/combat/ExEffect.h"

#include <cmath>

#include "battle/actors/Actor.h"
#include "engine/fx/ParticleSystem.h"
#include "foundation/ObjectPool.h"

namespace {

constexpr float kFlickFade = 0.05f;

// Takes the prefab along because the pool wants it with the copy, and a hit particle's prefab is
// not the one ReleaseEffectParticle hands over.
engine::Routine ReleaseAfter(std::shared_ptr<ExEffect> effect, engine::Ref<engine::SceneObject> prefab,
                             engine::Ref<engine::SceneObject> copy, float seconds) {
    co_await engine::WaitSeconds{seconds};
    engine::SceneObject* c = copy.Get();
    if (!c) co_return;
    if (auto* ps = c->GetComponent<engine::ParticleSystem>()) ps->Stop();
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Release(prefab.Get(), c);
}

engine::Routine EndAfter(std::shared_ptr<ExEffect> effect, engine::Ref<Actor> target, engine::Ref<engine::SceneObject> copy) {
    co_await engine::WaitSeconds{effect->m_EffectDuration};
    effect->ReleaseEffectParticle(copy.Get());
    if (Actor* a = target.Get()) effect->Reset(a);
}

engine::Routine Burn(std::shared_ptr<ExEffect> effect, engine::Ref<Actor> target, float fireDamage) {
    // Whole seconds only: a duration of 3.5 burns three times, at 1, 2 and 3 seconds, and one
    // below 1 never burns.
    int n = int(std::floor(effect->m_EffectDuration));
    engine::Ref<engine::SceneObject> last;
    for (int count = 0; count < n; ++count) {
        co_await engine::WaitSeconds{1.f};
        Actor* a = target.Get();
        if (!a) co_return;
        // Gives back the previous second's flame first, so these ticks hold at most one copy at a
        // time.
        effect->ReleaseEffectParticle(last.Get());
        last = effect->PlayParticle(a, effect->m_EffectParticlePrefab.Get());
        // The burn counts as the hero's, whoever cast it.
        a->Damaged(fireDamage, 0.f, 0.f, Actor::Type::PLAYER, false);
    }
    effect->ReleaseEffectParticle(last.Get());
}

}  // namespace

ExEffect::ExEffect(float duration, engine::SceneObject* effectParticle, engine::SceneObject* hitParticle)
    : m_EffectDuration(duration), m_EffectParticlePrefab(effectParticle), m_HitParticlePrefab(hitParticle) {}

// The effect must be owned by a shared pointer, or shared_from_this throws. A hit on an affected
// target still shows its particle but neither stacks nor extends anything: a slow landing on a
// burning fighter is dropped.
void ExEffect::Activate(Actor* target) {
    if (!target) return;
    PlayHitParticle(target);
    if (target->AffectedByExEffect()) return;
    target->SetAffectedByExEffect(true);
    engine::SceneObject* copy = PlayParticle(target, m_EffectParticlePrefab.Get());
    ActivateInternal(target);
    target->StartRoutine(EndAfter(shared_from_this(), engine::Ref<Actor>(target), engine::Ref<engine::SceneObject>(copy)));
}

engine::SceneObject* ExEffect::PlayHitParticle(Actor* target) {
    engine::SceneObject* prefab = m_HitParticlePrefab.Get();
    if (!prefab || !target) return nullptr;
    engine::SceneObject* copy = PlayParticle(target, prefab);
    if (copy)
        target->StartRoutine(ReleaseAfter(shared_from_this(), engine::Ref<engine::SceneObject>(prefab),
                                          engine::Ref<engine::SceneObject>(copy), kHitParticleTime));
    return copy;
}

engine::SceneObject* ExEffect::PlayParticle(Actor* target, engine::SceneObject* prefab) {
    if (!target || !prefab) return nullptr;
    ObjectPool* pool = ObjectPool::Instance();
    // Without a pool there is no particle, yet the effect still runs, as the release accepts null.
    engine::SceneObject* copy = pool ? pool->Get(prefab) : nullptr;
    if (!copy) return nullptr;
    copy->SetParent(&target->Owner(), false);
    // A pooled copy may keep its last place, so it is set to the target's origin after the new
    // parent is in.
    copy->GetTransform().SetLocalPosition(glm::vec3(0.f));
    copy->GetTransform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (auto* ps = copy->GetComponent<engine::ParticleSystem>(); ps && !ps->IsPlaying()) ps->Play();
    return copy;
}

void ExEffect::ReleaseEffectParticle(engine::SceneObject* copy) {
    if (!copy) return;
    if (auto* ps = copy->GetComponent<engine::ParticleSystem>()) ps->Stop();
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Release(m_EffectParticlePrefab.Get(), copy);
}

void ExEffect::Reset(Actor* target) {
    if (target) target->SetAffectedByExEffect(false);
}

ExEffectFire::ExEffectFire(float fireDamage, float damageTime, engine::SceneObject* effectParticlePrefab)
    : ExEffect(damageTime, effectParticlePrefab, nullptr), m_FireDamage(fireDamage) {}

void ExEffectFire::ActivateInternal(Actor* target) {
    target->Flick(engine::Color::White(), m_EffectColor, m_EffectDuration, kFlickFade);
    target->StartRoutine(Burn(shared_from_this(), engine::Ref<Actor>(target), m_FireDamage));
}

ExEffectSlow::ExEffectSlow(float slowRate, float slowTime, engine::SceneObject* effectParticlePrefab,
                           engine::SceneObject* hitParticle)
    : ExEffect(slowTime, effectParticlePrefab, hitParticle), m_SlowRate(slowRate) {}

void ExEffectSlow::ActivateInternal(Actor* target) {
    target->Flick(engine::Color::White(), m_EffectColor, m_EffectDuration, kFlickFade);
    target->ChangeAllSpeed(m_SlowRate);
}

// Full speed is a plain 1, with no earlier rate to restore, because the mark lets no second slow
// start meanwhile.
void ExEffectSlow::Reset(Actor* target) {
    ExEffect::Reset(target);
    if (target) target->ChangeAllSpeed(1.f);
}
