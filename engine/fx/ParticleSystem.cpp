/*
 * Runs a particle emitter from spawn to draw. PlaySelf arms the emission state, and each Simulate
 * call then moves the existing particles, collides them, removes the expired ones, emits new ones
 * and finally reports hits to the owner's components. Particles live in world space once emitted,
 * so moving the emitter does not drag them along. `emitting` and `playing` are separate: a stopped
 * system keeps playing until its last particle is gone. The collision world is shared by all
 * systems, while each has its own random stream.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/HookFaults.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScratchVector.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/PhysicsParticleWorld.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ShapeDraw.h"
#include "engine/render/WorldView.h"

namespace engine {
namespace {
IParticleCollisionWorld* g_CollisionWorld = nullptr;
// Each system draws from its own stream so effects never disturb the game's random numbers.
uint64_t g_NextSeed = 0x51ED5EEDull;
}  // namespace

// The pointer is not owned: the world must outlive its use here, and passing null goes back to the
// engine's physics.
void ParticleSystem::SetCollisionWorld(IParticleCollisionWorld* world) { g_CollisionWorld = world; }
IParticleCollisionWorld* ParticleSystem::CollisionWorld() {
    if (g_CollisionWorld) return g_CollisionWorld;
    // Without an installed world, the engine's physics serves (when it has one).
    static const PhysicsSystem* s_For = nullptr;
    static std::unique_ptr<PhysicsParticleWorld> s_World;
    Engine* e = Engine::TryGet();
    const PhysicsSystem* physics = e ? e->GetSystem<PhysicsSystem>() : nullptr;
    if (!physics) return nullptr;
    // The adapter is bound to one physics system, so it is rebuilt when the engine offers a
    // different one.
    if (physics != s_For || !s_World) {
        s_World = std::make_unique<PhysicsParticleWorld>(*physics);
        s_For = physics;
    }
    return s_World.get();
}

// The copy constructor delegates here too, so a copied system also draws its own seed.
ParticleSystem::Runtime::Runtime() : random(g_NextSeed++) {}

void ParticleSystem::ForEachInTree(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    // The list is gathered before the first call, so the calls do not run in the middle of the
    // tree walk.
    ScratchVector<ParticleSystem*> systems;
    Owner().GetComponentsInChildren<ParticleSystem>(*systems, true);
    for (ParticleSystem* ps : *systems) (ps->*fn)();
}

void ParticleSystem::Play(bool withChildren) { ForEachInTree(withChildren, &ParticleSystem::PlaySelf); }
void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachInTree(withChildren, &ParticleSystem::StopSelf);
    if (clear) Clear(withChildren);
}
void ParticleSystem::Clear(bool withChildren) { ForEachInTree(withChildren, &ParticleSystem::ClearSelf); }

void ParticleSystem::PlaySelf() {
    // After a stop this passes even while old particles are still alive; they stay and finish
    // beside the new ones.
    if (m_Run.emitting) return;  // playing again while playing changes nothing
    m_Run.playing = m_Run.emitting = true;
    m_Run.time = 0;
    m_Run.emitDebt = 0;
    m_Run.burstDone = false;
    // Room for as many as can live at once, taken now (when the effect starts, mostly as it is
    // made) instead of growing on the frames that emit and collide.
    const float live = float(std::max(0, m_BurstCount)) + std::max(0.f, m_RateOverTime) * std::max(0.01f, m_StartLifetime) + 1.f;
    // A burst of 10, a rate of 20 and a lifetime of 2 give 10 + 40 + 1 = 51 slots. The cap is
    // applied as a float, so a huge rate cannot overflow the conversion.
    const size_t room = size_t(std::min(float(std::max(1, m_MaxParticles)), std::ceil(live)));
    m_Run.particles.reserve(room);
    if (m_Collision) {
        m_Run.previous.reserve(room);
        m_Run.events.reserve(room);
    }
}

void ParticleSystem::StopSelf() {
    m_Run.emitting = false;
    m_Run.playing = !m_Run.particles.empty();
}

void ParticleSystem::ClearSelf() {
    m_Run.particles.clear();
    if (!m_Run.emitting) m_Run.playing = false;
}

// Works without Play: the new particles alone make IsAlive true, which is what gets the system
// simulated.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    if (!m_Run.particles.empty()) m_Run.playing = true;
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped, not queued for later.
    if (int(m_Run.particles.size()) >= std::max(1, m_MaxParticles)) return;
    const Transform& t = GetTransform();
    Particle p;
    glm::vec3 localPos(0.f), localDir(0.f, 0.f, 1.f);
    float angle = m_Run.random.Range(0.f, 2.f * float(M_PI));
    switch (m_Shape) {
        case EmitShape::Point:
            localDir = {0, 0, 1};
            break;
        case EmitShape::Circle: {  // flat ring on the ground plane, outward
            // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half
            // the radius, and that inner disc holds a quarter of the area.
            float r = m_ShapeRadius * std::sqrt(m_Run.random.Value());
            localDir = {std::sin(angle), 0.f, std::cos(angle)};
            localPos = localDir * r;
            break;
        }
        case EmitShape::Cone: {
            float half = glm::radians(std::clamp(m_ShapeAngle, 0.f, 180.f));
            float tilt = half * std::sqrt(m_Run.random.Value());
            localDir = {std::sin(tilt) * std::cos(angle), std::sin(tilt) * std::sin(angle), std::cos(tilt)};
            float r = m_ShapeRadius * std::sqrt(m_Run.random.Value());
            // The same `angle` places the particle on the base disc and tilts its direction, so
            // the particles fan outward.
            localPos = {std::cos(angle) * r, std::sin(angle) * r, 0.f};
            break;
        }
        case EmitShape::Sphere: {
            // A uniform height with a uniform angle gives even directions over a sphere. The cube
            // root below does the same for volume: a draw of 0.125 lands at half the radius, which
            // encloses an eighth of it.
            float z = m_Run.random.Range(-1.f, 1.f);
            float s = std::sqrt(std::max(0.f, 1.f - z * z));
            localDir = {s * std::cos(angle), z, s * std::sin(angle)};
            localPos = localDir * (m_ShapeRadius * std::cbrt(m_Run.random.Value()));
            break;
        }
    }
    p.position = t.TransformPoint(localPos);
    float speed = m_StartSpeed * (1.f - m_StartSpeedRandom * m_Run.random.Value());
    p.velocity = t.TransformDirection(localDir) * speed;
    // Randomness only shortens the life: 2 s with a fraction of 0.5 gives 1 to 2 s. The floor
    // keeps the lifetime above zero, since DrawWorld divides by it.
    p.lifetime = std::max(0.01f, m_StartLifetime * (1.f - m_StartLifetimeRandom * m_Run.random.Value()));
    p.size = m_StartSize;
    p.color = m_StartColor;
    m_Run.particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Cleared before the dt check, so even a call with no time to simulate discards the last hits.
    m_Run.events.clear();
    if (dt <= 0) return;

    // Age and move what exists.
    std::vector<glm::vec3>& previous = m_Run.previous;
    previous.clear();
    if (m_Collision) previous.reserve(m_Run.particles.size());
    for (Particle& p : m_Run.particles) {
        // Collide pairs `previous` with the particles by index, so nothing may be added or removed
        // between this loop and that call.
        if (m_Collision) previous.push_back(p.position);
        p.age += dt;
        p.velocity.y -= 9.81f * m_GravityModifier * dt;
        p.position += p.velocity * dt;
    }
    if (m_Collision && !m_Run.particles.empty())
        if (IParticleCollisionWorld* world = CollisionWorld()) Collide(*world, m_Run.particles, previous);
    // Runs after Collide so that particles killed by a hit go in the same step.
    std::erase_if(m_Run.particles, [](const Particle& p) { return p.age >= p.lifetime; });

    // Emit for this frame.
    if (m_Run.emitting) {
        // A zero-length cycle would never use up the frame's time in the loop below.
        float duration = std::max(m_Duration, 1e-3f);
        if (!m_Run.burstDone) {
            Emit(m_BurstCount);
            m_Run.burstDone = true;
        }
        float remaining = dt;
        while (remaining > 0 && m_Run.emitting) {
            // Cuts the frame at cycle ends: with dt 0.5, time 0.8 and duration 1, the first slice
            // is 0.2, then a looping system starts over with its burst and runs the other 0.3.
            float slice = std::min(remaining, duration - m_Run.time);
            if (m_EmissionEnabled && m_RateOverTime > 0) {
                // The fraction carries over: rate 10 and a slice of 0.25 owe 2.5, so 2 are emitted
                // and 0.5 is kept, and the next such slice emits 3.
                m_Run.emitDebt += slice * m_RateOverTime;
                int n = int(m_Run.emitDebt);
                m_Run.emitDebt -= float(n);
                for (int i = 0; i < n; ++i) EmitOne();
            }
            m_Run.time += slice;
            remaining -= slice;
            if (m_Run.time >= duration - 1e-6f) {
                if (m_Loop) {
                    m_Run.time = 0;
                    if (m_BurstCount > 0) Emit(m_BurstCount);
                } else {
                    m_Run.emitting = false;
                }
            }
            // If the duration was shortened below the current time, the slice is negative and
            // `remaining` would not shrink.
            if (slice <= 0) break;
        }
    }
    m_Run.playing = m_Run.emitting || !m_Run.particles.empty();

    // Tell the object about this frame's hits: one call per touched object.
    if (!m_Run.events.empty() && m_SendCollisionMessages) {
        // Both lists hold handles and are filled before the first call, since a handler may
        // destroy objects or change the component list; each handle is checked again before its
        // call.
        ScratchVector<Ref<SceneObject>> touched;
        for (auto& e : m_Run.events)
            if (e.other && std::find(touched->begin(), touched->end(), e.other) == touched->end()) touched->push_back(e.other);
        ScratchVector<Ref<Component>> receivers;
        for (auto& c : Owner().Components()) receivers->emplace_back(c.get());
        for (auto& other : *touched)
            for (auto& rc : *receivers)
                if (Component* c = rc.Get(); c && other)
                    HookFaults::Run(c, "OnParticleHit", [&] { c->OnParticleHit(*other); });
    }
}

void ParticleSystem::Collide(IParticleCollisionWorld& world, std::vector<Particle>& particles,
                             const std::vector<glm::vec3>& previous) {
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle& p = particles[i];
        // Particles that expired in this step no longer collide or report hits.
        if (p.age >= p.lifetime) continue;
        glm::vec3 point, normal;
        float radius = p.size * m_CollisionRadiusScale;
        SceneObject* hit = world.SweepParticle(previous[i], p.position, radius, m_CollidesWith, point, normal);
        if (!hit || hit->IsChildOf(Owner()) || hit == &Owner()) continue;
        // Recorded before the response below, so handlers see the impact velocity rather than
        // zero.
        m_Run.events.push_back({point, normal, p.velocity, Ref<SceneObject>(hit)});
        if (m_KillOnCollision) {
            // Marks it expired; Simulate's erase removes it, which keeps the indices here valid.
            p.age = p.lifetime;
        } else {
            p.position = point;
            p.velocity = glm::vec3(0.f);
        }
    }
}

size_t ParticleSystem::GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const {
    size_t n = 0;
    for (auto& e : m_Run.events)
        if (e.other.Get() == &other) {
            out.push_back(e);
            ++n;
        }
    return n;
}

void ParticleSystem::DrawWorld(WorldView& view) {
    if (m_DrawnOnCanvas) return;
    SDL_Renderer* r = view.Renderer();
    for (const Particle& p : m_Run.particles) {
        float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        // At a quarter of its life, with an end size of 3, a particle is drawn at 1 + 2 * 0.25 =
        // 1.5 times its size and, when fading, at 0.75 of its alpha.
        float size = p.size * (1.f + (m_EndSize - 1.f) * life);
        if (!view.Visible(p.position, size)) continue;
        Color c = Shade(p.color);
        if (m_FadeOut) c.a *= 1.f - life;
        float radius = std::max(1.5f, view.ToPixels(size * 0.5f));
        glm::vec2 px = view.ToPixels(p.position);
        // A soft halo around a bright core reads as a spark on any ground.
        draw::FillCircle(r, px, radius * 1.6f, Color(c.r, c.g, c.b, c.a * 0.25f));
        draw::FillCircle(r, px, radius, c);
    }
}

void ParticleSystem::OnActivated() {
    Renderer::OnActivated();
    // Without the FxSystem nothing would call Simulate each frame, so it is ensured before
    // playback starts.
    if (Engine* e = Engine::TryGet()) FxSystem::Ensure(*e);
    if (m_PlayOnAwake) PlaySelf();
}

void ParticleSystem::OnDeactivated() {
    Renderer::OnDeactivated();
    // Must be reset, or PlaySelf would return early on the next activation. Live particles vanish
    // at once instead of finishing.
    m_Run.emitting = false;
    m_Run.playing = false;
    m_Run.particles.clear();
    m_Run.events.clear();
}

}  // namespace engine
