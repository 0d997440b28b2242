// Actor: blows dealt and taken, health, death and revive, invincibility, damage over time and
// the colour flicker.
#include <cmath>
#include <limits>

#include "battle/actors/Actor.h"
#include "battle/actors/MainCameraController.h"
#include "battle/combat/CastBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/NormalRandom.h"
#include "engine/platform/Random.h"
#include "engine/platform/TextFormat.h"
#include "foundation/LuDebugLog.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "foundation/Utility.h"
#include "foundation/services/AnalyticsManager.h"

namespace {

// Damaged asks this only for attackers that pass IsKnownAttacker, so there the default branch
// means an ENEMY attacker.
DamageText::Type KindOfBlow(Actor::Type attacker) {
    switch (attacker) {
        case Actor::Type::PLAYER: return DamageText::Type::ENEMY_DAMAGED;
        case Actor::Type::MINION: return DamageText::Type::ENEMY_DAMAGED_FROM_MINION;
        default: return DamageText::Type::PLAYER_DAMAGED;
    }
}

bool IsKnownAttacker(Actor::Type t) {
    return t == Actor::Type::PLAYER || t == Actor::Type::MINION || t == Actor::Type::ENEMY;
}

// A stored value that is not a bool counts as on, the same as the default.
bool VibrationOn() {
    BoxedValue v = StaticParams::GetValue("VIBRATION", true);
    return v.Is<bool>() ? v.AsBool() : true;
}

constexpr float kSkillSplashRadius = 6.f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// blows dealt

void Actor::Attack(Type attackerType) { Attack(m_Target.Get(), attackerType, 1.f); }

// The checked way to strike: a null, out-of-range or dead target is skipped without a word.
// ForceAttack goes straight to AttackInternal and makes none of these range or death checks.
void Actor::Attack(Actor* target, Type attackerType, float damageGain) {
    if (target && IsEnemyInAttackRange(target) && !target->IsDead()) AttackInternal(target, attackerType, damageGain, true);
}

// The common end of Attack and ForceAttack. The main blow lands first and the weapon's splash
// follows; damageGain scales the main blow and is not passed on to the splash.
void Actor::AttackInternal(Actor* target, Type attackerType, float damageGain, bool isMeleeAttack) {
    if (!target) {
        std::string line = engine::Format("Try to attack null target : caller({0})", Owner().Name());
        LuDebugLog::LogWarning(line);
        AnalyticsManager::Instance().CrashLog(line);
        return;
    }
    target->Damaged(m_Info.Damage * damageGain, m_Info.CriticalProb, m_Info.CriticalDamageRate, attackerType, isMeleeAttack);
    SplashAttack(target, attackerType, isMeleeAttack);
}

void Actor::ForceAttack(Actor* target, bool isMeleeAttack) { AttackInternal(target, m_ActorType, 1.f, isMeleeAttack); }

void Actor::ForceAttack(Actor* target, Type attackerType, float damageGain, bool isMeleeAttack) {
    AttackInternal(target, attackerType, damageGain, isMeleeAttack);
}

// Weapon splash around the actor's current m_Target, which need not be the target handed to
// ForceAttack. It does nothing without a Weapon as main equip, a positive splashRange and a
// current target.
void Actor::SplashAttack(Actor* originalTarget, Type attackerType, bool isMeleeAttack) {
    (void)originalTarget;
    auto* weapon = dynamic_cast<Weapon*>(m_MainEquip.Get());
    Actor* center = m_Target.Get();
    if (!weapon || weapon->splashRange <= 0 || !center) return;
    // With Damage 50 and splashRatio 0.4 every neighbour is dealt 20, before its own random
    // spread, critical roll and defence in Damaged.
    const float damage = m_Info.Damage * weapon->splashRatio;
    for (engine::Collider* c : engine::Physics::OverlapCircle(center->GetTransform().Position(), weapon->splashRange,
                                                              engine::Layers::Bit(m_TargetLayer))) {
        // The fighter is looked for on the collider's parent, so this works for hitboxes that sit
        // one level below their Actor.
        engine::SceneObject* parent = c->Owner().Parent();
        Actor* other = parent ? parent->GetComponent<Actor>() : nullptr;
        if (!other || other == m_Target.Get()) continue;
        other->Damaged(damage, m_Info.CriticalProb, m_Info.CriticalDamageRate, attackerType, isMeleeAttack);
    }
}

// Splash with a damage given by the caller and a fixed radius, independent of the weapon. Here the
// Actor is looked for on the collider's own object, and the target at the centre is not left out.
void Actor::SplashAttack(Actor* target, float damage, bool isMeleeAttack) {
    if (!target) return;
    for (engine::Collider* c : engine::Physics::OverlapCircle(target->GetTransform().Position(), kSkillSplashRadius,
                                                              engine::Layers::Bit(m_TargetLayer))) {
        if (Actor* other = c->Owner().GetComponent<Actor>())
            other->Damaged(damage, m_Info.CriticalProb, m_Info.CriticalDamageRate, m_ActorType, isMeleeAttack);
    }
}

// Freezes the aim: Cast later sends its projectile to this position, even if the target has moved
// since. Without a target the previous position stays.
void Actor::AttackStart() {
    if (Actor* t = m_Target.Get()) _fixedTargetPosition = t->GetTransform().Position();
}

// Fighters that strike through an attack collider get no damage from this event, so one swing does
// not count by both ways.
void Actor::Hit() {
    if (!UseAttackCollider()) Attack(m_ActorType);
}

void Actor::Cast() {
    if (m_IsPaused) return;
    if (m_State == State::MOVING) {
        // A cast event that arrives after the actor started running only restores the run.
        if (m_Animator) m_Animator->Play("Run");
        return;
    }
    engine::SceneObject* spawn = m_FirePoint.Get();
    // The builder's settings are written anew on each cast, so upgrades to m_Info and
    // m_SpecialInfo take effect with the next shot. Without a builder nothing is fired, yet the
    // attack sound below still plays.
    if (CastBuilder* builder = m_CastBuilder.Get()) {
        builder->SetMultipleCount(m_Info.ProjectileCount)
            .SetDegree(m_Info.ProjectileDegree)
            .SetOrb(dynamic_cast<Orb*>(m_Orb.Get()))
            .SetProjectile(m_MagicCastPrefab.Get())
            .SetSpawnTransform(spawn)
            .SetTargetPosition(_fixedTargetPosition)
            .SetTargetActor(m_Target.Get())
            .SetDamage(m_Info.Damage)
            .SetCritical(m_Info.CriticalProb, m_Info.CriticalDamageRate)
            .SetFrontShot(m_SpecialInfo.FrontShotCount)
            .SetBackShot(m_BackFirePoint.Get(), m_SpecialInfo.BackShotCount)
            .UseHeadShotAttack(m_SpecialInfo.UseHeadShotAttack)
            .UseBounce(m_SpecialInfo.UseBounce)
            .UseGuide(m_SpecialInfo.UseGuide)
            .UsePiercing(m_SpecialInfo.UsePiercing)
            .IsSpecial(false)
            .SetCasterType(m_ActorType);
        builder->Build();
    }
    if (!m_AttackSound.empty())
        if (SoundManager* sm = SoundManager::Instance()) sm->PlayPlayerEffect(m_AttackSound, 3, true);
}

// ---------------------------------------------------------------------------------------------
// the damage routine

float Actor::CalculateDistributedDamage(float damage) {
    // Nothing to spread for no damage (and a negative blow must never heal).
    if (!(damage > 0.f) || !std::isfinite(damage)) return 0.f;
    // A damage of 50 gives a value from 40 to 60, rounded to a whole number; a draw of 42.5
    // becomes 42 and 43.5 becomes 44.
    float v = engine::NormalRandom::Range(damage * 0.8f, damage * 1.2f);
    return std::nearbyint(v);  // half to even in the default rounding mode
}

// The order is spread, critical, defence, then health. A spread result of 50 with a critical rate
// of 0.5 becomes 75, and a defence of 0.2 takes off 15, leaving 60.
void Actor::Damaged(float damage, float criticalProb, float criticalDamageRate, Type attackerType, bool isMeleeAttack) {
    // Invincibility swallows the whole blow before any roll: no number, no sound, no vibration.
    if (m_IsActivatingInvincibility) return;
    float a = CalculateDistributedDamage(damage);
    bool critical = Utility::CheckProbability(criticalProb);
    if (critical) {
        // The rate is a bonus on top of the blow, not a multiplier of it: 0.5 means one and a half
        // times the damage.
        a = a + a * criticalDamageRate;
        if (attackerType == Type::PLAYER) {
            if (VibrationOn()) engine::Haptics::Medium();
            if (MainCameraController* cam = MainCameraController::Instance()) cam->Shake(0.5f, 0.4f);
        }
    }
    float def = isMeleeAttack ? m_Info.MeleeDefense : m_Info.LdDefense;
    float f = a - a * def;
    if (m_DamageTextGenerator && IsKnownAttacker(attackerType))
        m_DamageTextGenerator->ShowDamage(TruncToInt(f), KindOfBlow(attackerType), critical);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayMinionImpact("hit3", 5);
    // Rounding up keeps health whole and in step with the number shown. From 100 health a blow of
    // 30.5 shows 30 and leaves 69.5, rounded up to 70.
    m_Info.Health = std::ceil(m_Info.Health - f);
    if (m_Info.Health <= 0) {
        // Health is set to zero before Dead runs, so nothing called from there sees a negative
        // value. A further lethal blow comes back at once from Dead's own check.
        m_Info.Health = 0;
        Dead(attackerType);
    }
    if (m_HealthBar) m_HealthBar->SetValue(m_Info.Health);
}

// ---------------------------------------------------------------------------------------------
// health

void Actor::Recover(float recovery) {
    // The number shows the full recovery, even when the cap below lets less of it through.
    if (m_DamageTextGenerator && m_IsTargetable)
        m_DamageTextGenerator->ShowDamage(TruncToInt(recovery), DamageText::Type::PLAYER_HEAL, false);
    m_Info.Health = std::min(m_Info.Health + recovery, m_Info.MaxHealth);
    if (m_HealthBar) m_HealthBar->SetValue(m_Info.Health);
}

// The ratio is not clamped, and a ratio of 0 empties health without calling Dead.
void Actor::SetHealthAtRatio(float ratio) {
    m_Info.Health = m_Info.MaxHealth * ratio;
    if (m_HealthBar) m_HealthBar->SetValue(m_Info.Health);
}

// Raises the maximum and keeps the filled share. The ratio is the total over the original maximum,
// not a step: with an original of 100, a ratio of 0.5 gives 150, and a later call with 0.75 gives
// 175 instead of compounding. Health of 60 out of 100 becomes 90 out of 150.
void Actor::IncreaseHealth(float ratio) {
    // Before the first Initialize there is no original record yet: the live one stands in.
    float baseMax = m_HasOriginalInfo ? m_OriginalInfo.MaxHealth : m_Info.MaxHealth;
    float oldMax = m_Info.MaxHealth;
    float newMax = std::ceil((1.f + ratio) * baseMax);
    // A maximum of zero has no share to keep, so the actor starts full; this also avoids a
    // division by zero.
    m_Info.Health = oldMax != 0.f ? m_Info.Health / oldMax * newMax : newMax;
    m_Info.MaxHealth = newMax;
    // The bar grows at two thirds of the health's rate: a ratio of 0.5 resizes it to about 1.33.
    if (m_HealthBar) m_HealthBar->Resize(1.f + 2.f * ratio / 3.f);
    UpdateHealthBar();
}

// ---------------------------------------------------------------------------------------------
// death and revive

void Actor::Kill() { Dead(Type::PLAYER); }

// Shuts the fighter down in one go and at most once until Revive clears m_IsDead. Kill and lethal
// blows both end here.
void Actor::Dead(Type attackerType) {
    (void)attackerType;
    if (m_IsDead) return;
    m_IsDead = true;
    // Must come before RemoveAllColliders, which disables the agent; after that this check would
    // fail and the stop would be skipped.
    if (engine::NavAgent* agent = m_Agent.Get(); agent && agent->IsActiveAndEnabled()) agent->SetIsStopped(true);
    RemoveAllColliders();
    HideActorUI();
    // Also ends routines other code runs on this actor (skills, equip routines).
    StopAllRoutines();
    // The flashes and the damage over time are tweens, not routines, so StopAllRoutines does not
    // reach them and they are killed by hand. Otherwise the endless damage sequence would go on
    // striking a dead actor.
    for (auto& s : m_FadeSequence) s.Kill();
    if (m_ContinuousDamageSeq.IsActive()) m_ContinuousDamageSeq.Kill();
    m_ContinuousDamageSeq = {};
    // The death clip plays at normal speed, whatever speed the animator was left at.
    if (m_Animator) m_Animator->SetSpeed(1.f);
    if (IActorExtenstion* ext = Extension()) ext->Release();
    // The upper bound is excluded, so the draw is 1 or 2 and both death clips are equally likely.
    if (m_Animator) m_Animator->SetTrigger(engine::Random::Range(1, 3) == 1 ? "Dead1Trigger" : "Dead2Trigger");
    RemoveFromScene();
}

// Undoes the flag, the hidden health bar and the disabled colliders. Health is not refilled here,
// and the routines and sequences ended by Dead are not restarted.
void Actor::Revive() {
    m_IsDead = false;
    if (m_HealthBar) m_HealthBar->Owner().SetActive(true);
    RestoreAllColliders();
}

void Actor::HideActorUI() {
    if (m_Selection) m_Selection->SetActive(false);
    if (m_HealthBar) m_HealthBar->Owner().SetActive(false);
}

void Actor::RemoveAllColliders() {
    if (m_Agent) m_Agent->SetEnabled(false);
    engine::Physics::SetCollidersEnabled(Owner(), false);
}

void Actor::RestoreAllColliders() {
    if (m_Agent) m_Agent->SetEnabled(true);
    engine::Physics::SetCollidersEnabled(Owner(), true);
}

// ---------------------------------------------------------------------------------------------
// invincibility

namespace {

// Holds a Ref rather than a pointer because the actor may be destroyed during the wait; it is
// looked up again afterwards.
engine::Routine InvincibleTimer(engine::Ref<Actor> self, float second) {
    if (Actor* a = self.Get()) a->m_IsActivatingInvincibility = true;
    co_await engine::WaitSeconds{second};
    // Overlapping timers are not merged: the first to end clears the flag.
    if (Actor* a = self.Get()) a->m_IsActivatingInvincibility = false;
}

// The particle's object is active just for the length of the effect. It is looked up again after
// the wait, as it can be gone by then.
engine::Routine InvincibleParticle(engine::Ref<engine::ParticleSystem> particle, float second) {
    if (engine::ParticleSystem* p = particle.Get()) {
        p->Owner().SetActive(true);
        p->Play();
    }
    co_await engine::WaitSeconds{second};
    if (engine::ParticleSystem* p = particle.Get()) {
        p->Stop();
        p->Owner().SetActive(false);
    }
}

}  // namespace

// Protection and effect are two separate routines of equal length. PlayInvincibleParticle on its
// own shows the effect without protecting.
void Actor::MakeInvincible(float duration) {
    ActiveInvincible(duration);
    PlayInvincibleParticleInternal(duration);
}

void Actor::ActiveInvincible(float second) { StartRoutine(InvincibleTimer(engine::Ref<Actor>(this), second)); }

void Actor::PlayInvincibleParticle(float second) {
    StartRoutine(InvincibleParticle(m_InvincibilityParticle, second));
}

void Actor::PlayInvincibleParticleInternal(float second) { PlayInvincibleParticle(second); }

// ---------------------------------------------------------------------------------------------
// damage over time

void Actor::ActivateContinuousDamage(engine::Sequence sequence, float duration, float damage, Type attackerType) {
    // The handle is kept so that Dead can end the sequence.
    m_ContinuousDamageSeq = sequence;
    engine::Ref<Actor> self(this);
    // Here duration is the gap between blows, not the total length: with 0.5 the blows land at 0,
    // 0.5, 1.0 and so on until the sequence is killed. They never turn critical, as the
    // probability is 0, and count as ranged for defence.
    sequence
        .AppendCallback([self, damage, attackerType] {
            if (Actor* a = self.Get()) a->Damaged(damage, 0.f, 0.f, attackerType, false);
        })
        .AppendInterval(duration)
        .SetLoops(-1)
        .SetTarget(this);
}

void Actor::InactivateContinuousDamage(engine::Sequence sequence) {
    m_ContinuousDamageSeq = {};
    sequence.Kill();
}

// ---------------------------------------------------------------------------------------------
// flicker

// The flash goes through each renderer's flash tint, not an own material: a fighter under fire
// flashes several times a second and must not copy its material each time.
void Actor::Flick(const engine::Color& srcColor, const engine::Color& dstColor, float duration, float fadeDuration) {
    // One slot per renderer at the same index; a changed renderer count starts over with empty
    // slots.
    if (m_FadeSequence.size() != m_Renderers.size()) m_FadeSequence.assign(m_Renderers.size(), engine::Sequence{});
    for (size_t i = 0; i < m_Renderers.size(); ++i) {
        engine::Renderer* r = m_Renderers[i].Get();
        // Two sequences writing the same tint would fight each other, so the running flash ends
        // before the new one starts from white.
        if (m_FadeSequence[i].IsActive()) {
            m_FadeSequence[i].Kill();
            m_FadeSequence[i] = {};
        }
        if (r) r->SetFlashTint(engine::Color::White());
        // The tween callbacks hold this Ref because the renderer may be destroyed before the flash
        // ends.
        engine::Ref<engine::Renderer> ref(r);
        auto fade = [ref](engine::Color from, engine::Color to, float seconds) {
            return engine::Tweens::FromTo(
                       [ref]() {
                           engine::Renderer* rr = ref.Get();
                           return rr ? rr->FlashTint() : engine::Color::White();
                       },
                       [ref](const engine::Color& c) {
                           if (engine::Renderer* rr = ref.Get()) rr->SetFlashTint(c);
                       },
                       from, to, seconds)
                .SetEase(engine::Ease::Linear);
        };
        // With a duration of 0.2 and a fadeDuration of 0.05 the tint goes from source to target
        // between 0 and 0.05, holds, goes back between 0.2 and 0.25, and is set to white at 0.25.
        // The last step matters because srcColor need not be white.
        engine::Sequence s = engine::Tweens::NewSequence();
        s.Insert(0.f, fade(srcColor, dstColor, fadeDuration))
            .Insert(duration, fade(dstColor, srcColor, fadeDuration))
            .InsertCallback(duration + fadeDuration, [ref] {
                if (engine::Renderer* rr = ref.Get()) rr->SetFlashTint(engine::Color::White());
            })
            .SetTarget(this);
        m_FadeSequence[i] = s;
    }
}

// The sequences are killed first; a live one would write its tint over the white again on its next
// update.
void Actor::RestoreOriginalColor() {
    for (auto& s : m_FadeSequence) s.Kill();
    for (auto& ref : m_Renderers)
        if (engine::Renderer* r = ref.Get()) {
            r->SetFlashTint(engine::Color::White());
            r->RestoreSharedMaterial();
        }
}
