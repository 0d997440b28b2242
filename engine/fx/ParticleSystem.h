#pragma once
// A particle emitter simulated in world space by the FxSystem (frame step 5, game time: frozen at
// time scale 0). It emits over `m_Duration` (looping or once) at a rate and in bursts, gives each
// particle the start lifetime, speed, size and colour, and, with collision on, stops particles
// against colliders of the chosen layers and raises `OnParticleHit(other)` on every component of
// its own object: once per touched object per frame, with that frame's hits readable through
// `GetCollisionEvents`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
    Color color = Color::White();
};

struct ParticleCollisionEvent {
    glm::vec3 intersection{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec3 velocity{0.f};
    Ref<SceneObject> other;
};

// What particles collide with. The physics world provides it; tests can install a fake.
class IParticleCollisionWorld {
public:
    virtual ~IParticleCollisionWorld() = default;
    // First collider on a layer of `layerMask` that a particle of `radius` meets moving from
    // `from` to `to`; none when it meets nothing. Fills the hit point and normal.
    virtual SceneObject* SweepParticle(const glm::vec3& from, const glm::vec3& to, float radius, uint32_t layerMask,
                                       glm::vec3& point, glm::vec3& normal) = 0;
};

class ParticleSystem : public ComponentT<ParticleSystem, Renderer> {
public:
    enum class EmitShape { Point = 0, Circle = 1, Cone = 2, Sphere = 3 };

    ParticleSystem() = default;

    // ---- main ----
    float m_Duration = 1.f;               ///< [Units: s] [Limit: > 0] one emission cycle
    bool m_Loop = false;
    bool m_PlayOnAwake = true;            ///< plays when the object becomes active
    float m_StartLifetime = 1.f;          ///< [Units: s] lifetime of each particle (the lifetime multiplier)
    float m_StartLifetimeRandom = 0.f;    ///< [Limit: 0..1] lifetime varies by up to this fraction
    float m_StartSpeed = 2.f;             ///< [Units: wu/s]
    float m_StartSpeedRandom = 0.f;       ///< [Limit: 0..1] speed varies by up to this fraction
    float m_StartSize = 0.25f;            ///< [Units: wu] diameter
    Color m_StartColor = Color::White();
    float m_GravityModifier = 0.f;        ///< [Units: x 9.81 wu/s^2] pulls toward -y
    int m_MaxParticles = 256;             ///< [Limit: > 0]
    float m_EndSize = 1.f;                ///< size multiplier reached at the end of a particle's life
    bool m_FadeOut = true;                ///< alpha falls to 0 over a particle's life
    // ---- emission ----
    bool m_EmissionEnabled = true;
    float m_RateOverTime = 10.f;          ///< [Units: particles/s]
    int m_BurstCount = 0;                 ///< particles emitted at once at the start of each cycle
    // ---- shape (in object space) ----
    EmitShape m_Shape = EmitShape::Cone;
    float m_ShapeRadius = 0.f;            ///< [Units: wu] emitting circle / sphere radius
    float m_ShapeAngle = 25.f;            ///< [Units: degrees] cone half angle around the object's +z
    // ---- collision ----
    bool m_Collision = false;
    uint32_t m_CollidesWith = 0xFFFFFFFFu;  ///< layer mask
    float m_CollisionRadiusScale = 0.5f;    ///< particle radius = size x this
    bool m_KillOnCollision = true;          ///< false: the particle stops where it hit
    bool m_SendCollisionMessages = true;

    // ---- control ----
    void Play(bool withChildren = true);
    // Stops emitting; `clear` also removes the live particles.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return m_Run.playing; }
    bool IsEmitting() const { return m_Run.emitting; }
    // Emitting or still holding particles.
    bool IsAlive() const { return m_Run.emitting || !m_Run.particles.empty(); }
    size_t ParticleCount() const { return m_Run.particles.size(); }
    const std::vector<Particle>& Particles() const { return m_Run.particles; }
    float Time() const { return m_Run.time; }
    float duration() const { return m_Duration; }
    float startLifetimeMultiplier() const { return m_StartLifetime; }
    const Color& startColor() const { return m_StartColor; }
    void SetStartColor(const Color& c) { m_StartColor = c; }

    // The hits of the last simulated frame against `other`, appended to `out`; returns how many.
    size_t GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const;

    // ---- engine ----
    void Simulate(float dt);
    // Skipped while a canvas draws the system (engine::UiParticles).
    void DrawWorld(WorldView& view) override;
    bool DrawnOnCanvas() const { return m_DrawnOnCanvas; }
    void SetDrawnOnCanvas(bool value) { m_DrawnOnCanvas = value; }
    void OnActivated() override;
    void OnDeactivated() override;

    // The world particles collide with: the installed one, else the engine's physics.
    static void SetCollisionWorld(IParticleCollisionWorld* world);
    static IParticleCollisionWorld* CollisionWorld();

    template <class V>
    void Fields(V& v) {
        RendererFields(v);
        v("m_Duration", m_Duration);
        v("m_Loop", m_Loop);
        v("m_PlayOnAwake", m_PlayOnAwake);
        v("m_StartLifetime", m_StartLifetime);
        v("m_StartLifetimeRandom", m_StartLifetimeRandom);
        v("m_StartSpeed", m_StartSpeed);
        v("m_StartSpeedRandom", m_StartSpeedRandom);
        v("m_StartSize", m_StartSize);
        v("m_StartColor", m_StartColor);
        v("m_GravityModifier", m_GravityModifier);
        v("m_MaxParticles", m_MaxParticles);
        v("m_EndSize", m_EndSize);
        v("m_FadeOut", m_FadeOut);
        v("m_EmissionEnabled", m_EmissionEnabled);
        v("m_RateOverTime", m_RateOverTime);
        v("m_BurstCount", m_BurstCount);
        v("m_Shape", m_Shape);
        v("m_ShapeRadius", m_ShapeRadius);
        v("m_ShapeAngle", m_ShapeAngle);
        v("m_Collision", m_Collision);
        int mask = int(m_CollidesWith);
        v("m_CollidesWith", mask);
        m_CollidesWith = uint32_t(mask);
        v("m_CollisionRadiusScale", m_CollisionRadiusScale);
        v("m_KillOnCollision", m_KillOnCollision);
        v("m_SendCollisionMessages", m_SendCollisionMessages);
    }

private:
    bool m_DrawnOnCanvas = false;
    void ForEachInTree(bool withChildren, void (ParticleSystem::*fn)());
    void PlaySelf();
    void StopSelf();
    void ClearSelf();
    void EmitOne();
    void Collide(IParticleCollisionWorld& world, std::vector<Particle>& particles, const std::vector<glm::vec3>& previous);

    // Play state: a copy (a template's instance) starts with none of it.
    struct Runtime {
        Runtime();
        Runtime(const Runtime&) : Runtime() {}
        Runtime& operator=(const Runtime&) { return *this; }
        RandomGenerator random;
        std::vector<Particle> particles;
        std::vector<ParticleCollisionEvent> events;
        std::vector<glm::vec3> previous;  // positions before this frame's move (collision only)
        float time = 0;      // time in the current cycle
        float emitDebt = 0;  // fractional particles owed by the rate
        bool playing = false;
        bool emitting = false;
        bool burstDone = false;
    };
    Runtime m_Run;
};

}  // namespace engine
