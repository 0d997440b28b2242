#pragma once
// Moves a flying cast at every physics step (straight, accelerating, on a parabola to its
// landing point, or turning towards a target), bounces it off walls and obstacles, lets it pass
// through fighters when piercing, spawns its hit effect and removes it. The fighter it reaches
// reads the cast's numbers itself; the mover only lowers them on bounces and pierces.
#include <string>
#include <vector>

#include "battle/actors/Actor.h"
#include "battle/combat/HitMemory.h"
#include "battle/combat/MagicCast.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class ProjectileMover : public engine::ComponentT<ProjectileMover> {
public:
    // Above this height a lob passes over every fighter (they are 2 tall).
    static constexpr float kHitHeight = 2.f;
    static constexpr float kBounceDamage = 0.7f;
    static constexpr float kPierceDamage = 0.8f;

    void StartUp() override;
    void PhysicsTick() override;
    void OnContactBegin(const engine::Collision& collision) override;
    void OnOverlapBegin(engine::Collider& other) override;

    // Turns like a bounce off a surface with this normal and loses the bounce's damage.
    void Reflect(const glm::vec3& contactNormal);
    static bool IsActor(const engine::SceneObject& object);
    static bool IsObstacle(const engine::SceneObject& object);

    bool UseGuiding() const { return m_UseGuiding; }
    float GuidingSpeed() const { return m_GuidingSpeed; }
    bool ignoreCollision() const { return m_IgnoreCollision; }
    int BounceCount() const { return m_BounceCount; }
    bool UsePiercing() const { return m_UsePiercing; }

    template <class V>
    void Fields(V& v) {
        v("m_MagicCast", m_MagicCast);
        v("m_UseParabola", m_UseParabola);
        v("m_EndPointAdj", m_EndPointAdj);
        v("m_UseGuiding", m_UseGuiding);
        v("m_GuidingSpeed", m_GuidingSpeed);
        v("m_IgnoreCollision", m_IgnoreCollision);
        v("m_BounceCount", m_BounceCount);
        v("m_UseAcceleration", m_UseAcceleration);
        v("m_UsePiercing", m_UsePiercing);
        v("speed", speed);
        v("hitOffset", hitOffset);
        v("UseFirePointRotation", UseFirePointRotation);
        v("rotationOffset", rotationOffset);
        v("hit", hit);
        v("flash", flash);
        v("Detached", Detached);
        v("m_HitAudioClip", m_HitAudioClip);
        v("m_DestroyTime", m_DestroyTime);
    }

    engine::Ref<MagicCast> m_MagicCast;
    bool m_UseParabola = false;
    float m_EndPointAdj = 1;
    bool m_UseGuiding = false;
    float m_GuidingSpeed = 1;
    bool m_IgnoreCollision = false;
    int m_BounceCount = 0;
    bool m_UseAcceleration = false;
    bool m_UsePiercing = false;
    float speed = 15;
    float hitOffset = 0;
    bool UseFirePointRotation = false;
    glm::vec3 rotationOffset{0.f};
    engine::Ref<engine::SceneObject> hit, flash;
    std::vector<engine::Ref<engine::SceneObject>> Detached;
    std::string m_HitAudioClip;  // sound key
    float m_DestroyTime = 5;

    // Run time.
    engine::Ref<engine::Rigidbody> rb;
    glm::vec3 startPosition{0.f}, endPosition{0.f};
    engine::Ref<Actor> m_Target;
    float _accumTime = 0;
    bool isReflected = false;
    float currSpeed = 0;
    float m_ColliderRadius = 0;
    int m_BounceMask = 0;

private:
    void MoveOnParabola(float dt);
    void MoveGuided();
    void BounceByRay();
    void HitOnContact(const glm::vec3& point, const glm::vec3& normal);
    void HitOnPosition(const glm::vec3& pos, const glm::vec3& margin, bool piercing);
    void RemoveProjectile();
    void Freeze();
    void SetCollidersOn(bool on);
    void DeliverGroundContact(engine::SceneObject& ground);
    void PlayHitSound();
    static void DestroyAfterParticles(engine::SceneObject& copy);
    // A copy of `effect` that lasts as long as its particles.
    static engine::SceneObject* SpawnForItsParticles(engine::SceneObject& effect);
    int m_PendingPierces = 0;
    // The fighters this flight has met: one spark, sound and pierce each.
    HitMemory m_Met;
    bool m_Removed = false;
    bool m_CollidersOn = true;
    bool m_Landed = false;
};

// Leaves a splash on the ground where the cast lands.
class ProjectileSplat : public engine::ComponentT<ProjectileSplat> {
public:
    engine::Ref<engine::SceneObject> m_Splat;
    void OnContactBegin(const engine::Collision& collision) override;
    template <class V>
    void Fields(V& v) {
        v("m_Splat", m_Splat);
    }
};

class Splat : public engine::ComponentT<Splat> {
public:
    engine::Ref<engine::ParticleSystem> m_SplatParticle;
    void StartUp() override;
    template <class V>
    void Fields(V& v) {
        v("m_SplatParticle", m_SplatParticle);
    }
};

// A particle system whose particles hurt the allies they touch and leave effects where they
// hit the ground or an obstacle (the bosses' meteors).
class ParticleCollisionInstance : public engine::ComponentT<ParticleCollisionInstance> {
public:
    std::vector<engine::Ref<engine::SceneObject>> EffectsOnCollision;
    float DestroyTimeDelay = 5;
    bool UseWorldSpacePosition = false;
    float Offset = 0;
    glm::vec3 rotationOffset{0.f};
    bool useOnlyRotationOffser = true;
    bool UseFirePointRotation = false;
    bool DestoyMainEffect = true;

    float damage() const { return m_Damage; }
    void SetDamage(float d) { m_Damage = d; }
    bool IsAlly(const engine::SceneObject& o) const { return o.Layer() == allyLayer; }

    void StartUp() override;
    void OnParticleHit(engine::SceneObject& other) override;

    template <class V>
    void Fields(V& v) {
        v("EffectsOnCollision", EffectsOnCollision);
        v("DestroyTimeDelay", DestroyTimeDelay);
        v("UseWorldSpacePosition", UseWorldSpacePosition);
        v("Offset", Offset);
        v("rotationOffset", rotationOffset);
        v("useOnlyRotationOffser", useOnlyRotationOffser);
        v("UseFirePointRotation", UseFirePointRotation);
        v("DestoyMainEffect", DestoyMainEffect);
    }

    engine::Ref<engine::ParticleSystem> part;
    int allyLayer = -1;

private:
    float m_Damage = 0;
    bool m_Scheduled = false;
};
