/*
 * Gives casts their status effects and changes the hero's shots while fever lasts. The base fever
 * start saves the shot counts in the cast and reduces the hero to one plain shot; the end adds the
 * saved counts back, so both calls must go to the same cast object and in that order. Derived
 * fever casts run the base step first and then add projectiles or use a hero skill. Casts with a
 * status effect build it on creation and finish their setup in `Activate`.
 */
#include "battle/combat/MagicCast.h"

#include "battle/actors/PlayerActor.h"
#include "battle/actors/SkillFactory.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "foundation/Utility.h"

// Must not run twice without `EndFeverMode` between: the second call would save the reduced counts
// over the hero's real ones.
void MagicCast::StartFeverMode(Actor* player) {
    if (!player) return;
    ActorSpecialInfo& special = player->GetSpecialInfo();
    m_PrevFrontShotCount = special.FrontShotCount;
    m_PrevBackShotCount = special.BackShotCount;
    m_PrevMultipleShotCount = player->GetInfo().ProjectileCount;
    special.FrontShotCount = 1;
    special.BackShotCount = 0;
    player->GetInfo().ProjectileCount = 0;
}

void MagicCast::EndFeverMode(Actor* player) {
    if (!player) return;
    ActorSpecialInfo& special = player->GetSpecialInfo();
    // Only the one shot given at the start is taken off again, so gains made during fever stay.
    // With 3 front shots before and 2 gained, the count goes 3, 1, 3 and ends at 3 - 1 + 3 = 5.
    // The other two counts started from 0 and need no subtraction.
    special.FrontShotCount = special.FrontShotCount - 1 + m_PrevFrontShotCount;
    special.BackShotCount = special.BackShotCount + m_PrevBackShotCount;
    player->GetInfo().ProjectileCount = player->GetInfo().ProjectileCount + m_PrevMultipleShotCount;
}

bool MagicCast::IsHeadShotActivate() const { return Utility::CheckProbability(0.05f); }

// Uses the damage known at creation; `Activate` sets the burn again from the final number.
void MagicCastFireSpecial::OnCreated() {
    ExtraEffect = std::make_shared<ExEffectFire>(Damage * m_FireDamageRatio, 3.f, m_EffectParticle.Get());
}

void MagicCastFireSpecial::Activate() {
    MagicCast::Activate();
    // The builder fills the damage after the copy was made.
    if (auto* fire = dynamic_cast<ExEffectFire*>(ExtraEffect.get())) fire->SetFireDamage(Damage * m_FireDamageRatio);
}

void MagicCastVoltSplash::OnCreated() {
    ExtraEffect = std::make_shared<ExEffectSlow>(0.6f, 3.f, m_EffectParticle.Get(), m_HitParticle.Get());
}

// The window opens here and not on creation, so its time runs from the moment the cast goes off.
void MagicCastVoltSplash::Activate() {
    MagicCast::Activate();
    StartRoutine(TriggerWindow());
}

engine::Routine MagicCastVoltSplash::TriggerWindow() {
    if (engine::SceneObject* t = m_Triggers.Get()) t->SetActive(true);
    co_await engine::WaitSeconds{kTriggerTime};
    if (engine::SceneObject* t = m_Triggers.Get()) t->SetActive(false);
}

void MagicCastScatter::StartFeverMode(Actor* player) {
    MagicCast::StartFeverMode(player);
    // Has to follow the base call, which saves the hero's own count and sets it to 0; added
    // earlier, the extra would be saved as the hero's and then wiped.
    if (player) player->GetInfo().ProjectileCount += m_ProjectileCount;
}

void MagicCastScatter::EndFeverMode(Actor* player) {
    MagicCast::EndFeverMode(player);
    // Takes off just the extra: with 2 before, 3 extra and 1 gained, the count runs 0 + 3 + 1 = 4,
    // then 4 + 2 - 3 = 3.
    if (player) player->GetInfo().ProjectileCount -= m_ProjectileCount;
}

// The shots are reduced even when the player is no `PlayerActor` or the skill is not found; only
// the freeze is left out then.
void MagicCastFreeze::StartFeverMode(Actor* player) {
    MagicCast::StartFeverMode(player);
    auto* hero = dynamic_cast<PlayerActor*>(player);
    SkillFactory* skills = SkillFactory::Instance();
    Skill* skill = skills && hero ? skills->GetSkill("Freeze", hero) : nullptr;
    if (!skill) return;
    // The skill is shared, so the orb's grade is written just before the use.
    skill->m_Uniqueness = Level;
    hero->UseSpecialSkill(skill);
}

void MagicCastHeal::StartFeverMode(Actor* player) {
    MagicCast::StartFeverMode(player);
    auto* hero = dynamic_cast<PlayerActor*>(player);
    SkillFactory* skills = SkillFactory::Instance();
    Skill* skill = skills && hero ? skills->GetSkill("Heal", hero) : nullptr;
    if (!skill) return;
    skill->m_Uniqueness = Level;
    // Cast straight on the hero's minions, where the freeze goes through `UseSpecialSkill`.
    skill->Cast(hero->GetMinions());
}
