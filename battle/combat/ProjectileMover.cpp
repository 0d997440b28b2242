/*
 * Flies a cast through the scene and decides what ends it. Each physics step first settles the
 * damage lost to pierces, then moves the cast on one of three paths: a lob, a guided turn or a
 * straight flight. Contacts and overlaps lead to a bounce, a pierce or the removal, and bounces
 * off either kind draw on one shared count. A lob has its ground contact made by hand and passed
 * to the other components of the object, such as the splat. Removal runs once, guarded by a flag
 * that the movement and hit handlers test first. The particle instance at the end works apart from
 * this and answers hits of single particles.
 */
#include "battle/combat/ProjectileMover.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Layers.h"
#include "engine/core/ScratchVector.h"
#include "engine/physics/PhysicsSystem.h"
#include "foundation/ObjectPool.h"
#include "foundation/SoundManager.h"

namespace {

// The object's own particles count first, then those of its first child. With neither the time is
// 0, so an effect without particles there gets no time to show.
float DurationOf(engine::SceneObject& o) {
    if (auto* ps = o.GetComponent<engine::ParticleSystem>()) return ps->duration();
    if (engine::SceneObject* first = o.Child(0))
        if (auto* ps = first->GetComponent<engine::ParticleSystem>()) return ps->duration();
    return 0.f;
}

// The angle is measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90. A vertical
// or zero direction has no heading and gives 0.
float YawOf(const glm::vec3& dir) {
    if (dir.x == 0.f && dir.z == 0.f) return 0.f;
    return glm::degrees(std::atan2(dir.x, dir.z));
}

glm::quat Yaw(float degrees) { return engine::Transform::AngleAxis(degrees, {0.f, 1.f, 0.f}); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// ProjectileMover

bool ProjectileMover::IsActor(const engine::SceneObject& o) { return o.CompareTag("Ally") || o.CompareTag("Enemy"); }

// Goes by layer, while `IsActor` goes by tag.
bool ProjectileMover::IsObstacle(const engine::SceneObject& o) {
    const std::string& name = engine::Layers::LayerToName(o.Layer());
    return name == "Obstacles" || name == "Wall";
}

void ProjectileMover::DestroyAfterParticles(engine::SceneObject& copy) { engine::Destroy(&copy, DurationOf(copy)); }

engine::SceneObject* ProjectileMover::SpawnForItsParticles(engine::SceneObject& effect) {
    // Sparks come and go with every hit: the scene's pool recycles them where there is one.
    if (ObjectPool* pool = ObjectPool::Instance()) return pool->Borrow(&effect, DurationOf(effect));
    engine::SceneObject* copy = engine::Instantiate(effect);
    if (copy) DestroyAfterParticles(*copy);
    return copy;
}

void ProjectileMover::StartUp() {
    // A cast assigned beforehand is kept; only an empty reference is filled from this object.
    if (!m_MagicCast) m_MagicCast = GetComponent<MagicCast>();
    rb = GetComponent<engine::Rigidbody>();
    if (engine::SceneObject* f = flash.Get()) {
        if (engine::SceneObject* copy = SpawnForItsParticles(*f)) {
            copy->GetTransform().SetPosition(GetTransform().Position());
            copy->GetTransform().SetRotation(Yaw(YawOf(GetTransform().Forward())));
        }
    }
    // The upper limit of the flight, for a cast that never hits anything.
    engine::Destroy(&Owner(), m_DestroyTime);
    m_BounceMask = int(engine::Layers::GetMask({"Wall", "Obstacles"}));
}

void ProjectileMover::PhysicsTick() {
    if (m_Removed) return;
    // Pierces of the last step cost their damage now: each fighter touched in one step read
    // the damage the cast had when it touched.
    if (m_PendingPierces > 0) {
        // Two fighters pierced in one step multiply the damage by `kPierceDamage` twice, but only
        // after both hits. Without a cast the count is simply dropped.
        if (MagicCast* cast = m_MagicCast.Get())
            for (; m_PendingPierces > 0; --m_PendingPierces) cast->Damage *= kPierceDamage;
        m_PendingPierces = 0;
    }
    // A contact that ends the flight sets the speed to 0. The test also keeps the lob's flight
    // time below from dividing by zero.
    if (speed == 0.f) return;
    engine::Rigidbody* body = rb.Get();
    if (m_UseParabola) {
        MoveOnParabola(engine::Time::fixedDeltaTime());
        return;
    }
    // When the target is gone the cast flies on straight along its last heading.
    if (m_UseGuiding && m_Target) {
        MoveGuided();
        return;
    }
    glm::vec3 forward = GetTransform().Forward();
    forward.y = 0.f;
    // Acceleration ends with the first reflected contact: from then on the cast keeps a constant
    // speed, so the force cannot bend its new path.
    if (!m_UseAcceleration || isReflected) {
        if (body) body->SetVelocity(forward * speed);
        else GetTransform().SetPosition(GetTransform().Position() + forward * speed * engine::Time::fixedDeltaTime());
        currSpeed = speed;
    } else if (body) {
        body->AddForce(forward * speed);
        // Measured from the body, because a force builds the speed up over time; a bounce goes on
        // with this value.
        currSpeed = glm::length(body->Velocity());
    }
}

// The position is worked out anew from the elapsed time, so no error adds up. For 8 units at speed
// 4 the flight takes 2 s and the height factor is 2; halfway, at t = 0.5, the arc adds -2 + 4 = 2,
// a quarter of the distance, and at t = 1 it adds 0.
void ProjectileMover::MoveOnParabola(float dt) {
    _accumTime += dt;
    glm::vec3 d = endPosition - startPosition;
    // Start and end at one point give no direction, and normalizing a zero vector would yield
    // invalid numbers, so the facing is used.
    glm::vec3 dir = glm::length(d) > 0.f ? glm::normalize(d) : GetTransform().Forward();
    glm::vec3 end = endPosition + dir * m_EndPointAdj;
    float dist = glm::length(end - startPosition);
    float height = dist * 0.25f;
    // No distance means the flight is over at once.
    float t = dist > 0.f ? _accumTime / (dist / speed) : 1.f;
    float tc = std::clamp(t, 0.f, 1.f);
    glm::vec3 p = startPosition + (end - startPosition) * tc;
    // The height uses t unclamped: past the landing point the cast sinks straight down.
    p.y += -4.f * height * t * t + 4.f * height * t;
    engine::Transform& tr = GetTransform();
    glm::vec3 look = p - tr.Position();
    // Faces the next point while still standing at the last one, so it must come before the move.
    // A step too small to give a direction keeps the rotation.
    if (glm::length(look) > 1e-6f) tr.LookAt(p);
    tr.SetPosition(p);
    // The path sets the position itself; a velocity left on the body would move the cast a second
    // time.
    if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(glm::vec3(0.f));
    // A lob flies over the fighters: its colliders are off above their height.
    SetCollidersOn(p.y <= kHitHeight);
    // `m_Landed` is set only when ground is found at the point. Over a gap the cast goes on
    // sinking and asks again in the next step.
    if (p.y <= 0.f && !m_Landed) {
        engine::QueryFilter f;
        f.layerMask = engine::Layers::GetMask({"Ground"});
        const std::vector<engine::Collider*> ground = engine::Physics::System().OverlapPoint(p, f);
        if (!ground.empty()) {
            m_Landed = true;
            DeliverGroundContact(ground.front()->Owner());
        }
    }
}

void ProjectileMover::SetCollidersOn(bool on) {
    // Runs every step of a lob, so the colliders are touched only when the state changes.
    if (on == m_CollidersOn) return;
    m_CollidersOn = on;
    engine::Physics::SetCollidersEnabled(Owner(), on);
}

void ProjectileMover::DeliverGroundContact(engine::SceneObject& ground) {
    // The physics sees no height: the landing is handed to the cast's parts as a solid contact
    // with the ground at height 0, normal up.
    engine::Collision c;
    c.collider = ground.GetComponent<engine::Collider>();
    c.gameObject = &ground;
    c.point = GetTransform().Position();
    c.point.y = 0.f;
    c.normal = {0.f, 1.f, 0.f};
    // A handler may remove this object or change its components, so the loop walks a copied list
    // and stops once the mover is gone. The mover is in that list too and gets the contact like
    // the others.
    engine::Ref<ProjectileMover> self(this);
    engine::ScratchVector<engine::Component*> parts;
    for (auto& comp : Owner().Components()) parts->push_back(comp.get());
    for (engine::Component* comp : *parts) {
        if (!self) return;
        comp->OnContactBegin(c);
    }
}

void ProjectileMover::MoveGuided() {
    engine::Transform& tr = GetTransform();
    // In the cast's own space the sign of x tells the side: negative is left, anything else right.
    // The turn is a fixed number of degrees per physics step, however far off the target is.
    glm::vec3 local = tr.InverseTransformPoint(m_Target->GetTransform().Position());
    float turn = local.x < 0.f ? -m_GuidingSpeed : m_GuidingSpeed;
    tr.SetRotation(tr.Rotation() * Yaw(turn));
    glm::vec3 forward = tr.Forward();
    forward.y = 0.f;
    if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(forward * speed);
    else tr.SetPosition(tr.Position() + forward * speed * engine::Time::fixedDeltaTime());
    currSpeed = speed;
}

void ProjectileMover::OnContactBegin(const engine::Collision& collision) {
    if (m_Removed) return;
    // The count before the decrement decides: with 2 the first two contacts bounce and the third
    // ends the flight. A fighter is never bounced off, though the contact still uses up one.
    int b = m_BounceCount;
    m_BounceCount = b - 1;
    if (b > 0 && collision.gameObject && !IsActor(*collision.gameObject)) {
        // `speed` takes the speed reached so far, so an accelerated cast does not fall back to its
        // starting value after the bounce.
        isReflected = true;
        speed = currSpeed;
        BounceByRay();
        return;
    }
    Freeze();
    speed = 0;
    HitOnContact(collision.point, collision.normal);
}

void ProjectileMover::Freeze() {
    // The engine's bodies have no constraints: no velocity and kinematic hold it still.
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetVelocity(glm::vec3(0.f));
        body->SetKinematic(true);
    }
}

// An overlap carries no surface normal, so a ray finds it. The ray starts two units behind the
// cast, because the cast may already be inside the wall. If it meets nothing, the heading stays
// and no damage is lost.
void ProjectileMover::BounceByRay() {
    engine::Transform& tr = GetTransform();
    glm::vec3 forward = tr.Forward();
    forward.y = 0.f;
    if (glm::length(forward) == 0.f) return;
    forward = glm::normalize(forward);
    glm::vec3 from = tr.Position() - forward * 2.f;
    engine::RaycastHit hitInfo;
    if (!engine::Physics::Raycast(from, forward, hitInfo, 300.f, engine::LayerMask(m_BounceMask))) return;
    Reflect(hitInfo.normal);
}

// Mirrors the heading on the flat plane: (0.6, 0, 0.8) against a wall with normal (0, 0, -1)
// leaves as (0.6, 0, -0.8), which turns the yaw from about 37 to 143 degrees.
void ProjectileMover::Reflect(const glm::vec3& contactNormal) {
    engine::Transform& tr = GetTransform();
    glm::vec3 forward = tr.Forward();
    forward.y = 0.f;
    glm::vec3 n = contactNormal;
    n.y = 0.f;
    // A floor or ceiling has no sideways part in its normal and turns nothing.
    if (glm::length(n) == 0.f) return;
    glm::vec3 out = glm::reflect(forward, glm::normalize(n));
    tr.SetRotation(Yaw(YawOf(out)));
    if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(glm::normalize(out) * currSpeed);
    if (MagicCast* cast = m_MagicCast.Get()) cast->Damage *= kBounceDamage;
}

void ProjectileMover::PlayHitSound() {
    if (m_HitAudioClip.empty()) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyImpact(engine::AudioClips::Get(m_HitAudioClip));
}

// The sound belongs to the effect here: without a hit effect a contact is silent, while
// `HitOnPosition` plays it either way.
void ProjectileMover::HitOnContact(const glm::vec3& point, const glm::vec3& normal) {
    if (engine::SceneObject* h = hit.Get()) {
        if (engine::SceneObject* copy = SpawnForItsParticles(*h)) {
            // Moved off the surface along the normal by `hitOffset`. Below, the facing comes from
            // the reversed flight, a fixed rotation or the normal, in that order.
            copy->GetTransform().SetPosition(point + normal * hitOffset);
            if (UseFirePointRotation) copy->GetTransform().SetRotation(GetTransform().Rotation() * Yaw(180.f));
            else if (rotationOffset != glm::vec3(0.f)) copy->GetTransform().SetRotation(engine::Transform::FromEuler(rotationOffset));
            else copy->GetTransform().SetRotation(Yaw(YawOf(normal)));
        }
        PlayHitSound();
    }
    RemoveProjectile();
}

// Triggers end or pierce here; solid contacts go to `OnContactBegin`. Obstacles come first, so a
// wall is never remembered as met and can be bounced off again.
void ProjectileMover::OnOverlapBegin(engine::Collider& other) {
    if (m_Removed) return;
    engine::SceneObject& o = other.Owner();
    if (IsObstacle(o)) {
        int b = m_BounceCount;
        m_BounceCount = b - 1;
        if (b > 0) {
            BounceByRay();
            return;
        }
        HitOnPosition(GetTransform().Position(), glm::vec3(0.f), false);
        return;
    }
    // A fighter met with a second collider of its own (a sensor ring round its body) was met.
    Actor* fighter = o.GetComponentInParent<Actor>();
    // An object without an `Actor` is remembered as itself. This also keeps a piercing cast from
    // counting one fighter twice.
    if (!m_Met.First(fighter ? static_cast<const engine::Object&>(*fighter) : static_cast<const engine::Object&>(o))) return;
    // Only a capsule has its width taken into account; other shapes get almost no margin.
    m_ColliderRadius = other.TypeInfo() == typeid(engine::CapsuleCollider) ? other.ShapeRadius() * 2.f : 0.01f;
    float yaw = glm::radians(GetTransform().EulerAngles().y);
    // The flat part points back along the flight, so the spark shows on the side the cast came
    // from: flying at yaw 90 with a margin of 1 shifts it by -1 in x.
    glm::vec3 margin = glm::vec3(-std::sin(yaw), GetTransform().Position().y, -std::cos(yaw)) * m_ColliderRadius;
    HitOnPosition(o.GetTransform().Position(), margin, m_UsePiercing);
}

void ProjectileMover::HitOnPosition(const glm::vec3& pos, const glm::vec3& margin, bool piercing) {
    PlayHitSound();
    if (engine::SceneObject* h = hit.Get()) {
        if (engine::SceneObject* copy = SpawnForItsParticles(*h)) copy->GetTransform().SetPosition(pos + margin);
    }
    // A piercing cast flies on and only notes the hit; `PhysicsTick` lowers the damage later.
    if (piercing) {
        ++m_PendingPierces;
        return;
    }
    RemoveProjectile();
}

// The flag lets several hits in one step end the cast only once. Detached parts leave the parent
// before it is destroyed, or they would vanish with it.
void ProjectileMover::RemoveProjectile() {
    if (m_Removed) return;
    m_Removed = true;
    for (auto& ref : Detached)
        if (engine::SceneObject* d = ref.Get()) d->SetParent(nullptr, true);
    // Off at once: a second fighter touched in the same step is not hurt too.
    engine::Physics::SetCollidersEnabled(Owner(), false);
    engine::Destroy(&Owner());
}

// ---------------------------------------------------------------------------------------------
// ProjectileSplat, Splat

void ProjectileSplat::OnContactBegin(const engine::Collision& collision) {
    // Needs a contact with the ground layer, which a lob gets from `DeliverGroundContact`; walls
    // and fighters leave no splat.
    static const int ground = engine::Layers::NameToLayer("Ground");
    if (!collision.gameObject || collision.gameObject->Layer() != ground) return;
    // Lifted slightly along the normal, so the splat does not lie in the same plane as the ground.
    if (engine::SceneObject* s = m_Splat.Get())
        if (engine::SceneObject* copy = engine::Instantiate(*s)) copy->GetTransform().SetPosition(collision.point + collision.normal * 0.1f);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayImpact("water_splash", 5);
}

// Without a particle system the splat still goes, after 0.1 s.
void Splat::StartUp() {
    float d = m_SplatParticle ? m_SplatParticle->duration() : 0.f;
    engine::Destroy(&Owner(), d + 0.1f);
}

// ---------------------------------------------------------------------------------------------
// ParticleCollisionInstance

void ParticleCollisionInstance::StartUp() {
    allyLayer = engine::Layers::NameToLayer("Ally");
    part = GetComponent<engine::ParticleSystem>();
}

// An ally is hurt and nothing else happens; the impact effects are for the other objects that
// particles strike.
void ParticleCollisionInstance::OnParticleHit(engine::SceneObject& other) {
    if (other.Layer() == allyLayer) {
        Actor* a = other.GetComponent<Actor>();
        if (!a && other.Parent()) a = other.Parent()->GetComponent<Actor>();
        if (a) a->Damaged(m_Damage, 0.f, 0.f, Actor::Type::ENEMY, false);
        return;
    }
    // Kept between calls so its memory is reused; it must be cleared first, or old events would
    // spawn effects again.
    static thread_local std::vector<engine::ParticleCollisionEvent> events;
    events.clear();
    if (engine::ParticleSystem* ps = part.Get()) ps->GetCollisionEvents(other, events);
    // Each event spawns each template: 3 events and 2 templates make 6 copies.
    for (const auto& e : events)
        for (auto& ref : EffectsOnCollision) {
            engine::SceneObject* tpl = ref.Get();
            if (!tpl) continue;
            engine::SceneObject* copy = nullptr;
            if (ObjectPool* pool = ObjectPool::Instance()) {
                // A borrowed copy goes back to the pool after the delay; one made here has to be
                // destroyed after the same time.
                copy = pool->Borrow(tpl, DestroyTimeDelay);
            } else if ((copy = engine::Instantiate(*tpl))) {
                engine::Destroy(copy, DestroyTimeDelay);
            }
            if (!copy) continue;
            copy->GetTransform().SetPosition(e.intersection + e.normal * Offset);
            if (!UseWorldSpacePosition) copy->SetParent(&Owner(), true);
            if (UseFirePointRotation) copy->GetTransform().LookAt(GetTransform().Position());
            else if (rotationOffset != glm::vec3(0.f) && useOnlyRotationOffser)
                copy->GetTransform().SetRotation(engine::Transform::FromEuler(rotationOffset));
            else {
                // Faces along the surface normal first, then turns by the offset from there; the
                // other way round, `LookAt` would overwrite the offset.
                copy->GetTransform().LookAt(e.intersection + e.normal);
                copy->GetTransform().SetRotation(copy->GetTransform().Rotation() * engine::Transform::FromEuler(rotationOffset));
            }
        }
    // Many particles may hit, but the first hit fixes the end. The extra half second lets the
    // copies of that hit finish before the object they may hang on is destroyed.
    if (DestoyMainEffect && !m_Scheduled) {
        m_Scheduled = true;
        engine::Destroy(&Owner(), DestroyTimeDelay + 0.5f);
    }
}
