#pragma once
// Small components fighter templates carry beside the Actor: a trigger relay for a child
// volume, the hit-sound and ground-shake receiver of clip events, the attack-area marker and
// its damage trigger, and two empty markers.
#include "battle/actors/Actor.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEvent.h"

// Lets an actor use a trigger volume on a child object.
class ActorTrigger : public engine::ComponentT<ActorTrigger> {
public:
    using DamagedEvent = engine::UIEvent<engine::Collider&>;
    DamagedEvent m_TriggerEnter, m_TriggerExit;
    void OnOverlapBegin(engine::Collider& other) override { m_TriggerEnter.Invoke(other); }
    void OnOverlapEnd(engine::Collider& other) override { m_TriggerExit.Invoke(other); }
};

// Clip events of heavy fighters: a blunt whoosh on Hit, a camera shake on HitGround.
class ActorAttackExtension : public engine::ComponentT<ActorAttackExtension> {
public:
    void Hit();
    void HitGround();
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;
};

// A ground marker of an attack's range: fades in and out once, gone 1.5 s after its start.
class AttackArea : public engine::ComponentT<AttackArea> {
public:
    static constexpr float kLifetime = 1.5f;
    static constexpr float kHalfFade = 0.3f;
    void StartUp() override;
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Tween m_Fade;
};

// The damage trigger of an enemy's attack area: hurts every "Ally" that enters it, with the
// owner's own blow (ranged, no range check).
class AttackAreaEvent : public engine::ComponentT<AttackAreaEvent> {
public:
    void StartUp() override;
    void OnOverlapBegin(engine::Collider& other) override;
    // The same entry with a collider that may be missing (tests and relays).
    void Enter(engine::Collider* other);

    template <class V>
    void Fields(V& v) {
        v("m_Owner", m_Owner);
    }

    engine::Ref<Actor> m_Owner;
};

class ActorElemTarget : public engine::ComponentT<ActorElemTarget> {};
class IconTarget : public engine::ComponentT<IconTarget> {};
