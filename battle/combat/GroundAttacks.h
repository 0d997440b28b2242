#pragma once
// Boss attacks that stay put: a ground hazard that arms after a delay and removes itself, the
// damage part of a laser beam, a meteor decoration that only removes itself, and the beam
// itself (its look, its end effect and its hit box reaching to the first wall). Every ally
// inside a hazard or a beam is hit at once and then every 0.5 s by its own damage timer.
#include <string>
#include <utility>
#include <vector>

#include "battle/actors/Actor.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

// What hazards and beams share: one damage timer per ally inside. The timers sit in a short
// list with room for a full party, made with the zone, so allies stepping in and out of it
// mid-fight cost no heap.
class AllyDamageZone {
public:
    static constexpr float kInterval = 0.5f;
    static constexpr size_t kPartyRoom = 16;
    AllyDamageZone() { m_SeqMap.reserve(kPartyRoom); }
    AllyDamageZone(const AllyDamageZone& other)
        : m_Target(other.m_Target), m_SeqMap(other.m_SeqMap), m_Damage(other.m_Damage) {
        m_SeqMap.reserve(kPartyRoom);
    }
    AllyDamageZone& operator=(const AllyDamageZone&) = default;
    float damage() const { return m_Damage; }
    void SetDamage(float d) { m_Damage = d; }
    static bool IsAlly(const engine::SceneObject& o);
    size_t Inside() const { return m_SeqMap.size(); }

    engine::Ref<engine::SceneObject> m_Target;
    // Ally object number -> its damage timer.
    std::vector<std::pair<int64_t, engine::Sequence>> m_SeqMap;

protected:
    std::vector<std::pair<int64_t, engine::Sequence>>::iterator FindTimer(int64_t id);
    void Enter(engine::Collider& other);
    void Exit(engine::Collider& other, const char* who);
    void StopAll(bool needsActor);
    float m_Damage = 0;
};

class AttackMagicGround : public engine::ComponentT<AttackMagicGround>, public AllyDamageZone {
public:
    void StartUp() override;
    void OnOverlapBegin(engine::Collider& other) override { Enter(other); }
    void OnOverlapEnd(engine::Collider& other) override { Exit(other, "AttackMagicGround"); }
    void OnRemoved() override { StopAll(false); }
    void ActivateDelayedTrigger(float seconds);
    bool IsArmed() const { return m_Trigger && m_Trigger->Enabled(); }

    template <class V>
    void Fields(V& v) {
        v("m_RemoveDelay", m_RemoveDelay);
        v("m_TriggerActivationDelay", m_TriggerActivationDelay);
        v("m_Trigger", m_Trigger);
        v("m_AppearSound", m_AppearSound);
        v("m_ActiveSound", m_ActiveSound);
        v("m_ArmedLook", m_ArmedLook);
        v("m_ArmingLook", m_ArmingLook);
    }

    float m_RemoveDelay = 6;
    float m_TriggerActivationDelay = 1;
    engine::Ref<engine::Collider> m_Trigger;
    std::string m_AppearSound, m_ActiveSound;  // sound keys
    // The look while arming (an outline) and once armed (a filled disk), when the template has them.
    engine::Ref<engine::SceneObject> m_ArmingLook, m_ArmedLook;

private:
    engine::Routine Arm(float seconds);
};

class AttackMagicLaser : public engine::ComponentT<AttackMagicLaser>, public AllyDamageZone {
public:
    void StartUp() override;
    void OnOverlapBegin(engine::Collider& other) override { Enter(other); }
    void OnOverlapEnd(engine::Collider& other) override { Exit(other, "AttackMagicLaser"); }
    void OnRemoved() override { StopAll(true); }

    template <class V>
    void Fields(V& v) {
        v("m_AppearSound", m_AppearSound);
    }
    std::string m_AppearSound;
};

class AttackMeteosGround : public engine::ComponentT<AttackMeteosGround> {
public:
    float m_RemoveDelay = 5;
    void StartUp() override;
    template <class V>
    void Fields(V& v) {
        v("m_RemoveDelay", m_RemoveDelay);
    }
};

// The beam: from the laser object along its forward to the first wall (or `MaxLength`), with
// its end effect there and its hit box covering it.
class Vyr_Laser : public engine::ComponentT<Vyr_Laser> {
public:
    void StartUp() override;
    void Tick() override;
    void DisablePrepare();

    template <class V>
    void Fields(V& v) {
        v("HitEffect", HitEffect);
        v("HitOffset", HitOffset);
        v("MaxLength", MaxLength);
        v("MainTextureLength", MainTextureLength);
        v("NoiseTextureLength", NoiseTextureLength);
        v("m_Collider", m_Collider);
    }

    engine::Ref<engine::SceneObject> HitEffect;
    float HitOffset = 0;
    float MaxLength = 20;
    engine::Ref<engine::LineRenderer> Laser;
    float MainTextureLength = 1, NoiseTextureLength = 1;
    engine::Ref<engine::BoxCollider> m_Collider;
    glm::vec4 Length{1.f, 1.f, 1.f, 1.f};
    bool LaserSaver = false;
    bool UpdateSaver = false;
    std::vector<engine::Ref<engine::ParticleSystem>> Effects;
    std::vector<engine::Ref<engine::ParticleSystem>> Hit;
};
