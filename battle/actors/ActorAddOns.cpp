/*
 * Turns clip events and trigger contacts into effects and blows for the fighter that carries these
 * components. A range marker fades in and out once and removes itself. The damage trigger looks
 * for its enemy among its parents at start, then hands each collider on the Ally layer to that
 * enemy's ForceAttack. It depends on StartUp having found an owner: without one, an entry is
 * logged and reported and no damage is dealt.
 */
#include "battle/actors/ActorAddOns.h"

#include "battle/actors/Actor.h"
#include "battle/actors/MainCameraController.h"
#include "battle/actors/RangeMarker.h"
#include "engine/core/Engine.h"
#include "engine/physics/Layers.h"
#include "foundation/LuDebugLog.h"
#include "foundation/SoundManager.h"
#include "foundation/services/AnalyticsManager.h"

void ActorAttackExtension::Hit() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("whoosh_blunt", -1);
}

void ActorAttackExtension::HitGround() {
    if (MainCameraController* cam = MainCameraController::Instance()) cam->Shake(0.5f, 1.f);
}

bool ActorAttackExtension::OnAnimationEvent(const std::string& name, const std::string&) {
    if (name == "Hit") Hit();
    else if (name == "HitGround") HitGround();
    else return false;
    return true;
}

void AttackArea::StartUp() {
    if (!sr) sr = Owner().GetComponentInChildren<engine::SpriteRenderer>(true);
    // One pair: up to full at 0.3 s, back to clear at 0.6 s.
    if (engine::SpriteRenderer* s = sr.Get()) m_Fade = FadeInAndOut(*s, kHalfFade);
    engine::Destroy(&Owner(), kLifetime);
}

void AttackAreaEvent::StartUp() {
    // An owner assigned beforehand wins over the search.
    if (m_Owner) return;
    // The nearest enemy fighter above the trigger.
    for (engine::SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (Actor* a = o->GetComponent<Actor>(); a && a->ActorType() == Actor::Type::ENEMY) {
            m_Owner = a;
            break;
        }
}

void AttackAreaEvent::OnOverlapBegin(engine::Collider& other) { Enter(&other); }

void AttackAreaEvent::Enter(engine::Collider* other) {
    Actor* owner = m_Owner.Get();
    if (!other || !owner) {
        std::string failure = !other ? "the entering collider is missing" : "the attack area has no owner";
        LuDebugLog::LogError(failure);
        AnalyticsManager::Instance().CrashLog(std::string(!other ? "other is null" : "m_Owner is null") + " " + failure);
        return;
    }
    static const int ally = engine::Layers::NameToLayer("Ally");
    if (other->Owner().Layer() != ally) return;
    // A fighter's hitbox may sit on a child of the fighter.
    Actor* target = other->Owner().GetComponent<Actor>();
    // The search goes one level up and no further. If it finds no Actor, the null target ends in
    // AttackInternal's warning.
    if (!target && other->Owner().Parent()) target = other->Owner().Parent()->GetComponent<Actor>();
    // False makes the blow ranged, so the target's LdDefense applies.
    owner->ForceAttack(target, false);
}
