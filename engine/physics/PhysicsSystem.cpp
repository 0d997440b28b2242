#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/HookFaults.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScratchVector.h"
#include "engine/physics/Box2DInternals.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Driven bodies push solved ones as walls would; this makes them all but immovable.
constexpr float kDrivenMass = 1000.f;

b2Vec2 ToB2(const glm::vec3& p) { return {p.x, p.z}; }
glm::vec3 ToWorld(const b2Vec2& p, float y = 0.f) { return {p.x, y, p.y}; }

// Box2D angle of a rotation: a yaw that turns +z towards +x turns Box2D's +y towards +x,
// which is clockwise.
float AngleOf(const glm::quat& rotation) {
    glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    if (f.x * f.x + f.z * f.z < 1e-12f) return 0.f;
    return -std::atan2(f.x, f.z);
}
float AngleOf(const Transform& t) { return AngleOf(t.Rotation()); }

float AngleDelta(float a, float b) {
    float d = a - b;
    // Within one turn fmod gives its argument back exactly, and the angles here mostly are.
    if (!(std::fabs(d) < 2.f * b2_pi)) d = std::fmod(d, 2.f * b2_pi);
    if (d > b2_pi) d -= 2.f * b2_pi;
    if (d < -b2_pi) d += 2.f * b2_pi;
    return d;
}

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
PhysicsBody* RecordOf(b2Body* b) { return reinterpret_cast<PhysicsBody*>(b->GetUserData().pointer); }

}  // namespace

// Box2D's callbacks: they only record (the world is locked inside them).
class PhysicsSystem::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsSystem& s) : m_System(s) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider* a = ColliderOf(fa);
        Collider* b = ColliderOf(fb);
        return m_System.LayersInteract(a->m_CachedLayer, b->m_CachedLayer);
    }
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }
    void PreSolve(b2Contact* c, const b2Manifold*) override {
        // Only solved bodies are pushed; everything else follows its transform. Most steps
        // push nobody, and need not look at the two bodies.
        if (m_System.m_PushedBodies == 0) {
            c->SetEnabled(false);
            return;
        }
        const PhysicsBody* a = RecordOf(c->GetFixtureA()->GetBody());
        const PhysicsBody* b = RecordOf(c->GetFixtureB()->GetBody());
        bool solved = (a && a->pushed) || (b && b->pushed);
        // A floor lies under the bodies on it: its contacts are told, but push nobody
        // sideways (on the ground plane every body stands inside the floor's box).
        const LayerMask floors = m_System.m_FloorLayers;
        if (solved && floors &&
            ((floors & Layers::Bit(ColliderOf(c->GetFixtureA())->m_CachedLayer)) ||
             (floors & Layers::Bit(ColliderOf(c->GetFixtureB())->m_CachedLayer))))
            solved = false;
        if (!solved) c->SetEnabled(false);
    }

private:
    void Record(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        QueuedEvent e;
        e.a = Ref<Collider>(ColliderOf(fa));
        e.b = Ref<Collider>(ColliderOf(fb));
        e.begin = begin;
        e.overlap = fa->IsSensor() || fb->IsSensor();
        if (begin && !e.overlap) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            if (c->GetManifold()->pointCount > 0) e.point = ToWorld(wm.points[0]);
            e.normal = ToWorld(wm.normal);
        }
        if (begin) {
            b2Vec2 rv = fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity();
            e.relativeVelocity = ToWorld(rv);
        }
        m_System.Queue(std::move(e));
    }
    PhysicsSystem& m_System;
};

PhysicsSystem::PhysicsSystem()
    : m_World(std::make_unique<b2World>(b2Vec2(0.f, 0.f))),
      m_Listener(std::make_unique<Listener>(*this)),
      m_StaticLayers(Layers::GetMask({"Obstacles", "Wall", "Ground", "ToNextStage", "GiveUp", "Continue", "Trap"})),
      m_FloorLayers(Layers::GetMask({"Ground"})),
      m_Shortcuts(box2d_internals::Usable()) {
    m_World->SetContactListener(m_Listener.get());
    m_World->SetContactFilter(m_Listener.get());
    // A delivery drops the begins of casts switched off at their first hit: a volley's worth.
    m_DroppedPairs.reserve(64);
    m_SpareBodies.reserve(kSpareBodies);
}

PhysicsSystem::~PhysicsSystem() {
    // Colliders that outlive the system (objects freed after it) must not reach back.
    for (Collider* c : m_Colliders) {
        c->m_Fixture = nullptr;
        c->m_Body = nullptr;
        c->m_System = nullptr;
    }
    m_World->SetContactListener(nullptr);
}

void PhysicsSystem::SetStepShortcuts(bool on) {
    m_Shortcuts = on && box2d_internals::Usable();
    ContactsChanged();
}

PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    return engine.EnsureSystem<PhysicsSystem>();
}

// ---------------------------------------------------------------- layer rules

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    uint32_t ba = 1u << a, bb = 1u << b;
    if (ignore) {
        m_Ignore[a] |= bb;
        m_Ignore[b] |= ba;
    } else {
        m_Ignore[a] &= ~bb;
        m_Ignore[b] &= ~ba;
    }
    // Existing pairs are filtered again before the next step (not from inside a callback).
    m_RefilterAll = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (m_Ignore[a] >> b) & 1u;
}

// ---------------------------------------------------------------- colliders and bodies

PhysicsBody& PhysicsSystem::BodyFor(Collider& collider, SceneObject*& bodyOwner) {
    Rigidbody* rb = nullptr;
    bodyOwner = &collider.Owner();
    for (SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
        if (Rigidbody* r = o->GetComponent<Rigidbody>(); r && r->IsActiveAndEnabled()) {
            rb = r;
            bodyOwner = o;
            break;
        }
    }
    uint64_t key = Ref<SceneObject>(bodyOwner).Key();
    auto it = m_Bodies.find(key);
    if (it != m_Bodies.end()) return *it->second;

    // A record of a body that went (a melee swing's attack area switched off) is used again
    // with its map node, so a swing that switches one on asks the heap for nothing. Inserting
    // a node places it as emplacing would, so the bodies' order stays as it was.
    Bodies::node_type node;
    if (!m_SpareBodies.empty()) {
        node = std::move(m_SpareBodies.back());
        m_SpareBodies.pop_back();
        node.key() = key;
        *node.mapped() = PhysicsBody{};
    }
    std::unique_ptr<PhysicsBody> fresh = node ? nullptr : std::make_unique<PhysicsBody>();
    PhysicsBody* rec = node ? node.mapped().get() : fresh.get();
    rec->owner = Ref<SceneObject>(bodyOwner);
    rec->rigidbody = Ref<Rigidbody>(rb);
    if (rb) {
        rec->mode = PhysicsBody::Mode::Solved;
        rec->pushed = !rb->IsKinematic();
    } else if (m_StaticLayers & Layers::Bit(bodyOwner->Layer()))
        rec->mode = PhysicsBody::Mode::Static;
    else
        rec->mode = PhysicsBody::Mode::Driven;

    const Transform& t = bodyOwner->GetTransform();
    b2BodyDef def;
    def.type = rec->mode == PhysicsBody::Mode::Static ? b2_staticBody : b2_dynamicBody;
    def.position = ToB2(t.Position());
    def.angle = AngleOf(t);
    def.fixedRotation = true;
    def.gravityScale = 0.f;
    // A sleeping body moved by its transform would miss its end events.
    def.allowSleep = rec->mode == PhysicsBody::Mode::Solved;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec);
    rec->body = m_World->CreateBody(&def);
    rec->written = {def.position.x, def.position.y};
    rec->rotation = t.Rotation();
    rec->angle = def.angle;
    PhysicsBody& ref = *rec;
    if (node)
        m_Bodies.insert(std::move(node));
    else
        m_Bodies.emplace(key, std::move(fresh));
    m_DriveListStale = true;
    if (ref.mode == PhysicsBody::Mode::Static) {
        m_StaticBodies.push_back(&ref);
        bodyOwner->GetTransform().WatchPose();
    }
    return ref;
}

void PhysicsSystem::AddCollider(Collider& collider) {
    if (collider.m_Fixture) return;
    collider.m_System = this;
    CreateFixture(collider);
    collider.m_ListIndex = m_Colliders.size();
    m_Colliders.push_back(&collider);
}

void PhysicsSystem::CreateFixture(Collider& collider) {
    SceneObject* owner = nullptr;
    PhysicsBody& rec = BodyFor(collider, owner);
    const Transform& ot = owner->GetTransform();
    const Transform& ct = collider.Owner().GetTransform();

    // The shape in the body's frame, from the transforms as they are now (the body itself
    // may still stand where the last step left it).
    b2Rot ownerRot(AngleOf(ot));
    b2Vec2 local = b2MulT(ownerRot, ToB2(ct.TransformPoint(collider.Center())) - ToB2(ot.Position()));
    float relAngle = AngleDelta(AngleOf(ct), AngleOf(ot));
    glm::vec3 scale = glm::abs(ct.LossyScale());

    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fd;
    if (collider.ShapeKind() == Collider::Shape::Circle) {
        circle.m_p = local;
        circle.m_radius = std::max(collider.ShapeRadius() * std::max(scale.x, scale.z), 0.001f);
        fd.shape = &circle;
    } else {
        glm::vec2 size = collider.ShapeSize();
        float hx = std::max(0.5f * size.x * scale.x, 0.001f);
        float hy = std::max(0.5f * size.y * scale.z, 0.001f);
        box.SetAsBox(hx, hy, local, relAngle);
        fd.shape = &box;
    }
    fd.isSensor = collider.IsTrigger();
    fd.friction = 0.f;  // top-down: sliding along a wall keeps its speed
    fd.restitution = 0.f;
    fd.density = 1.f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    collider.m_CachedLayer = collider.Owner().Layer();
    collider.m_Body = &rec;
    collider.m_Fixture = rec.body->CreateFixture(&fd);
    ++rec.colliders;
    ContactsChanged();
    if (rec.body->GetType() == b2_dynamicBody) {
        b2MassData md;
        md.mass = rec.mode == PhysicsBody::Mode::Solved && rec.rigidbody ? rec.rigidbody->Mass() : kDrivenMass;
        md.center = b2Vec2(0, 0);
        md.I = 1.f;
        rec.body->SetMassData(&md);
    }
    rec.round = box2d_internals::IsRound(*rec.body);
}

void PhysicsSystem::ReshapeFixture(Collider& collider) {
    PhysicsBody* rec = collider.m_Body;
    b2Fixture* f = collider.m_Fixture;
    SceneObject* owner = rec ? rec->owner.Get() : nullptr;
    if (!rec || !f || !owner) return;
    const Transform& ot = owner->GetTransform();
    const Transform& ct = collider.Owner().GetTransform();
    b2Rot ownerRot(AngleOf(ot));
    b2Vec2 local = b2MulT(ownerRot, ToB2(ct.TransformPoint(collider.Center())) - ToB2(ot.Position()));
    float relAngle = AngleDelta(AngleOf(ct), AngleOf(ot));
    glm::vec3 scale = glm::abs(ct.LossyScale());
    if (collider.ShapeKind() == Collider::Shape::Circle) {
        auto* circle = static_cast<b2CircleShape*>(f->GetShape());
        circle->m_p = local;
        circle->m_radius = std::max(collider.ShapeRadius() * std::max(scale.x, scale.z), 0.001f);
    } else {
        glm::vec2 size = collider.ShapeSize();
        float hx = std::max(0.5f * size.x * scale.x, 0.001f);
        float hy = std::max(0.5f * size.y * scale.z, 0.001f);
        static_cast<b2PolygonShape*>(f->GetShape())->SetAsBox(hx, hy, local, relAngle);
    }
    // Moving the body onto itself refreshes the broad phase; the next step's contact update
    // then keeps the pairs that still overlap and ends the others.
    if (!m_InStep) rec->body->SetTransform(rec->body->GetPosition(), rec->body->GetAngle());
    rec->body->SetAwake(true);
    rec->round = box2d_internals::IsRound(*rec->body);
    ContactsChanged();
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
    if (collider.m_System != this) return;
    if (collider.m_Fixture) {
        DestroyFixture(collider);
        // The pairs it ended are delivered now, while both colliders still exist.
        if (!m_Delivering && !m_InStep) Deliver();
    }
    size_t i = collider.m_ListIndex;
    if (i < m_Colliders.size() && m_Colliders[i] == &collider) {
        m_Colliders[i] = m_Colliders.back();
        m_Colliders[i]->m_ListIndex = i;
        m_Colliders.pop_back();
    }
    collider.m_System = nullptr;
}

void PhysicsSystem::DestroyFixture(Collider& collider) {
    PhysicsBody* rec = collider.m_Body;
    b2Fixture* f = collider.m_Fixture;
    collider.m_Fixture = nullptr;
    collider.m_Body = nullptr;
    if (!rec || !f) return;
    rec->body->DestroyFixture(f);  // Box2D reports the ended contacts to the listener
    ContactsChanged();
    rec->round = box2d_internals::IsRound(*rec->body);
    if (--rec->colliders <= 0) {
        uint64_t key = rec->owner.Key();
        m_World->DestroyBody(rec->body);
        ForgetBody(*rec);
        Bodies::node_type node = m_Bodies.extract(key);
        if (node && m_SpareBodies.size() < kSpareBodies) m_SpareBodies.push_back(std::move(node));
        m_DriveListStale = true;
    }
}

void PhysicsSystem::ForgetBody(PhysicsBody& rec) {
    if (rec.mode != PhysicsBody::Mode::Static) return;
    if (auto it = std::find(m_StaticBodies.begin(), m_StaticBodies.end(), &rec); it != m_StaticBodies.end())
        m_StaticBodies.erase(it);
}

void PhysicsSystem::RebindBelow(SceneObject& root) {
    std::vector<Collider*> list;
    for (Collider* c : m_Colliders)
        if (&c->Owner() == &root || c->Owner().IsChildOf(root)) list.push_back(c);
    std::vector<Ref<Collider>> refs(list.begin(), list.end());
    for (auto& r : refs)
        if (Collider* c = r.Get()) RemoveCollider(*c);
    for (auto& r : refs)
        if (Collider* c = r.Get(); c && c->IsActiveAndEnabled()) AddCollider(*c);
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::FixedStep(float dt) {
    if (dt <= 0) return;
    m_Unloading = nullptr;  // that scene is gone; its address may come back as a new one
    DriveBodies(dt);
    m_InStep = true;
    // Box2D updates the contacts before it moves the bodies; updating them once more at the new
    // positions makes the events of this step describe where things now stand. That is all an
    // empty step would do here (no fixture came during the step, the forces are cleared), less
    // its timers and its walk over every body. When nothing touched the world since that update
    // of the last step, the step's own opening update would find every contact as it is.
    if (m_Shortcuts && m_ContactsCurrent)
        box2d_internals::StepKeepingContacts(*m_World, dt, 8, 3);
    else
        m_World->Step(dt, 8, 3);
    // The update passes over the contacts of a sleeping body with still things; woken, the
    // body's contacts are brought up to date by the next step's own update.
    bool sleeping = false;
    for (const PhysicsBody* rec : m_SleepingKinds)
        if (!rec->body->IsAwake()) sleeping = true;
    const_cast<b2ContactManager&>(m_World->GetContactManager()).Collide();
    m_ContactsCurrent = !sleeping;
    m_InStep = false;
    WriteBack(dt);
    Deliver();
}

void PhysicsSystem::DriveBodies(float dt) {
    m_Solved.clear();
    // Only when some object changed its layer since the last look.
    if (m_RefilterAll || SceneObject::LayerChanges() != m_LayersSeen) {
        m_LayersSeen = SceneObject::LayerChanges();
        for (Collider* c : m_Colliders) {
            int layer = c->Owner().Layer();
            if (layer != c->m_CachedLayer || m_RefilterAll) {
                c->m_CachedLayer = layer;
                if (c->m_Fixture) c->m_Fixture->Refilter();
                ContactsChanged();
            }
        }
    }
    m_RefilterAll = false;

    SyncStaticBodies();
    // In the body map's own order (it decides the order of the teleports Box2D pairs from, and
    // so of the events), taken again only when a body came or went.
    if (m_DriveListStale) {
        m_DriveList.clear();
        m_SleepingKinds.clear();
        for (auto& [key, rec] : m_Bodies) {
            if (rec->mode != PhysicsBody::Mode::Static) m_DriveList.push_back(rec.get());
            if (rec->mode == PhysicsBody::Mode::Solved) m_SleepingKinds.push_back(rec.get());
        }
        m_DriveListStale = false;
    }
    m_PushedBodies = 0;
    for (PhysicsBody* recPtr : m_DriveList) {
        PhysicsBody& rec = *recPtr;
        SceneObject* owner = rec.owner.Get();
        if (!owner) {
            m_PushedBodies += rec.pushed;
            continue;
        }
        // Most bodies sit on root objects, whose world pose is their local one.
        const Transform& t = owner->GetTransform();
        const bool root = owner->Parent() == nullptr;
        b2Vec2 target = ToB2(root ? t.LocalPosition() : t.Position());
        b2Body* body = rec.body;
        b2Vec2 cur = body->GetPosition();
        const glm::quat rotation = root ? t.LocalRotation() : t.Rotation();
        bool turned = false;
        if (rotation != rec.rotation) {
            rec.rotation = rotation;
            rec.angle = AngleOf(rotation);
            turned = std::fabs(AngleDelta(rec.angle, body->GetAngle())) > 1e-5f;
        }
        const float angle = rec.angle;

        Rigidbody* rb = rec.rigidbody.Get();
        PhysicsBody::Mode mode = rec.mode;
        if (mode == PhysicsBody::Mode::Solved && (!rb || rb->IsKinematic())) mode = PhysicsBody::Mode::Driven;
        // Whether its contacts push decides which of them Box2D keeps enabled.
        if (rec.pushed != (mode == PhysicsBody::Mode::Solved)) ContactsChanged();
        rec.pushed = mode == PhysicsBody::Mode::Solved;
        m_PushedBodies += rec.pushed;

        if (mode == PhysicsBody::Mode::Driven) {
            b2Vec2 delta = target - cur;
            if (delta.Length() > kTeleportDistance) {
                body->SetTransform(target, angle);
                ContactsChanged();
                body->SetLinearVelocity(b2Vec2(0, 0));
                body->SetAwake(true);
            } else {
                if (turned) TurnBody(rec, angle);
                body->SetLinearVelocity((1.f / dt) * delta);
            }
            rec.written = {target.x, target.y};
            continue;
        }

        // Solved: forces and drag, plus the move its transform was given from outside.
        glm::vec2 v = rb->m_Velocity + rb->m_Force * (dt / rb->Mass()) + rb->m_VelocityChange;
        rb->m_Force = {0, 0};
        rb->m_VelocityChange = {0, 0};
        v *= std::max(0.f, 1.f - rb->Drag() * dt);
        rb->m_Velocity = v;
        b2Vec2 outside = target - b2Vec2(rec.written.x, rec.written.y);
        float md = body->GetMass();
        if (std::fabs(md - rb->Mass()) > 1e-6f) {
            b2MassData data{rb->Mass(), b2Vec2(0, 0), 1.f};
            body->SetMassData(&data);
        }
        if (outside.Length() > kTeleportDistance) {
            body->SetTransform(target, angle);
            ContactsChanged();
            body->SetLinearVelocity(b2Vec2(v.x, v.y));
            body->SetAwake(true);
            outside.SetZero();
        } else {
            if (turned) TurnBody(rec, angle);
            b2Vec2 vel = b2Vec2(v.x, v.y) + (1.f / dt) * outside;
            if (vel.LengthSquared() > 0) body->SetAwake(true);
            body->SetLinearVelocity(vel);
        }
        rec.written = {cur.x, cur.y};
        m_Solved.push_back({&rec, outside.LengthSquared() > 0});
    }
}

void PhysicsSystem::TurnBody(PhysicsBody& rec, float angle) {
    // A round body's turn changes no contact; Box2D still takes the angle, without the real
    // call's sine and cosine, unless its broad phase would notice the call.
    if (m_Shortcuts && rec.round && box2d_internals::TurnRoundBody(*m_World, *rec.body, angle)) return;
    rec.body->SetTransform(rec.body->GetPosition(), angle);
    ContactsChanged();
}

void PhysicsSystem::WriteBack(float dt) {
    (void)dt;
    for (auto& [rec, moved] : m_Solved) {
        Rigidbody* rb = rec->rigidbody.Get();
        SceneObject* owner = rec->owner.Get();
        if (!rb || !owner) continue;
        b2Vec2 p = rec->body->GetPosition();
        Transform& t = owner->GetTransform();
        glm::vec3 world = t.Position();
        t.SetPosition({p.x, world.y, p.y});
        rec->written = {p.x, p.y};
        if (!moved) {
            b2Vec2 v = rec->body->GetLinearVelocity();
            rb->m_Velocity = {v.x, v.y};
        }
    }
    m_Solved.clear();
}

// ---------------------------------------------------------------- events

namespace {
// The objects one side was already sent to (its collider's object, its body's object).
struct SentTo {
    SceneObject* objects[2] = {nullptr, nullptr};
    int count = 0;
};

// `list` is the caller's reused snapshot list (deliveries never nest).
void SendTo(SceneObject& target, Collider& self, Collider& other, const PhysicsSystem::QueuedEvent& e, bool flip,
            SentTo& done, const Scene* unloading, std::vector<Ref<Component>>& list) {
    for (int i = 0; i < done.count; ++i)
        if (done.objects[i] == &target) return;
    done.objects[done.count++] = &target;
    Scene* scene = target.GetScene();
    if (!scene || !scene->Live() || scene == unloading || target.IsDestroying()) return;
    // Snapshot: a handler may add or remove components.
    list.clear();
    for (auto& c : target.Components()) list.emplace_back(c.get());
    Ref<Collider> selfRef(&self), otherRef(&other);
    for (auto& r : list) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        Collider* o = otherRef.Get();
        Collider* s = selfRef.Get();
        if (!o || !s) return;
        if (e.overlap) {
            if (e.begin)
                HookFaults::Run(c, "OnOverlapBegin", [&] { c->OnOverlapBegin(*o); });
            else
                HookFaults::Run(c, "OnOverlapEnd", [&] { c->OnOverlapEnd(*o); });
        } else {
            Collision col;
            col.collider = o;
            col.thisCollider = s;
            col.gameObject = &o->Owner();
            col.point = e.point;
            col.normal = flip ? -e.normal : e.normal;
            col.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;
            if (e.begin)
                HookFaults::Run(c, "OnContactBegin", [&] { c->OnContactBegin(col); });
            else
                HookFaults::Run(c, "OnContactEnd", [&] { c->OnContactEnd(col); });
        }
    }
}

void SendSide(Collider& self, Collider& other, const PhysicsSystem::QueuedEvent& e, bool flip, SceneObject* bodyOwner,
              const Scene* unloading, std::vector<Ref<Component>>& list) {
    SentTo done;
    SendTo(self.Owner(), self, other, e, flip, done, unloading, list);
    if (bodyOwner && bodyOwner != &self.Owner()) SendTo(*bodyOwner, self, other, e, flip, done, unloading, list);
}
}  // namespace

void PhysicsSystem::Deliver() {
    if (m_Delivering) return;
    m_Delivering = true;
    // Index loop: handlers may end more pairs (disable, destroy), which append here.
    for (size_t i = 0; i < m_Events.size(); ++i) {
        QueuedEvent e = m_Events[i];
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        // A begin whose collider left the world before it was delivered (a cast switched off
        // at its first hit) never happened for the handlers: it goes, and so does its end.
        const uint64_t ka = e.a.Key(), kb = e.b.Key();
        const std::pair<uint64_t, uint64_t> pair = ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka);
        if (e.begin && (!a->IsInWorld() || !b->IsInWorld())) {
            m_DroppedPairs.push_back(pair);
            continue;
        }
        if (!e.begin) {
            auto it = std::find(m_DroppedPairs.begin(), m_DroppedPairs.end(), pair);
            if (it != m_DroppedPairs.end()) {
                m_DroppedPairs.erase(it);
                continue;
            }
        }
        SceneObject* ownerA = a->m_Body ? a->m_Body->owner.Get() : nullptr;
        SceneObject* ownerB = b->m_Body ? b->m_Body->owner.Get() : nullptr;
        Ref<SceneObject> refB(ownerB);
        SendSide(*a, *b, e, false, ownerA, m_Unloading, m_DeliverList);
        a = e.a.Get();
        b = e.b.Get();
        if (!a || !b) continue;
        SendSide(*b, *a, e, true, refB.Get(), m_Unloading, m_DeliverList);
    }
    m_Events.clear();
    m_DroppedPairs.clear();
    m_Delivering = false;
}

// ---------------------------------------------------------------- queries

void PhysicsSystem::SyncStaticBodies() const {
    // Props are often placed right after they are made, and asked about in the same frame.
    // Nothing to do while no watched transform moved since the last look.
    if (Transform::WatchedPoseChanges() == m_StaticPosesSeen) return;
    m_StaticPosesSeen = Transform::WatchedPoseChanges();
    for (PhysicsBody* rec : m_StaticBodies) SyncStaticBody(*rec);
}

void PhysicsSystem::SyncStaticBody(PhysicsBody& rec) const {
    SceneObject* owner = rec.owner.Get();
    if (!owner) return;
    const Transform& t = owner->GetTransform();
    b2Vec2 target = ToB2(t.Position());
    float angle = AngleOf(t);
    if ((target - rec.body->GetPosition()).LengthSquared() > 1e-10f ||
        std::fabs(AngleDelta(angle, rec.body->GetAngle())) > 1e-5f) {
        rec.body->SetTransform(target, angle);
        ContactsChanged();
    }
}

bool PhysicsSystem::Accepts(const Collider& c, const QueryFilter& f) const {
    int layer = c.Owner().Layer();
    if (!(f.layerMask & Layers::Bit(layer))) return false;
    if (!f.hitTriggers && c.IsTrigger()) return false;
    if (f.queryLayer >= 0 && GetIgnoreLayerCollision(f.queryLayer, layer)) return false;
    return true;
}

namespace {
// Gathers into a borrowed buffer, so a query made every frame (particles meeting walls) reuses
// the room earlier queries grew.
class AabbCollect : public b2QueryCallback {
public:
    ScratchVector<b2Fixture*> buffer;
    std::vector<b2Fixture*>& found = *buffer;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

class ClosestRay : public b2RayCastCallback {
public:
    std::function<bool(const Collider&)> accept;
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1.f;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (!accept(*ColliderOf(f))) return -1.f;  // ignore and go on
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        return frac;  // clip: only closer hits from now on
    }
};
}  // namespace

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                            const QueryFilter& filter) const {
    hit = RaycastHit{};
    SyncStaticBodies();
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) return false;
    glm::vec3 dir = direction / len;
    float planar = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // Long enough for any map, short enough for Box2D's tree arithmetic.
    float reach = std::min(maxDistance, 1e5f);

    if (planar < 1e-4f) {
        // Straight up or down: the colliders under the ground point, at their object's height.
        bool any = false;
        for (Collider* c : OverlapPoint(origin, filter)) {
            float y = c->Owner().GetTransform().Position().y;
            float t = (y - origin.y) / dir.y;
            if (t < 0 || t > reach) continue;
            if (!any || t < hit.distance) {
                any = true;
                hit.collider = c;
                hit.gameObject = &c->Owner();
                hit.distance = t;
                hit.point = {origin.x, y, origin.z};
                hit.normal = {0, 0, 0};
            }
        }
        return any;
    }

    ClosestRay cb;
    cb.accept = [&](const Collider& c) { return Accepts(c, filter); };
    b2Vec2 p1 = ToB2(origin);
    b2Vec2 d2(dir.x / planar, dir.z / planar);
    float planarReach = reach * planar;
    b2Vec2 p2 = p1 + planarReach * d2;
    m_World->RayCast(&cb, p1, p2);
    if (!cb.fixture) return false;
    Collider* c = ColliderOf(cb.fixture);
    hit.collider = c;
    hit.gameObject = &c->Owner();
    hit.distance = cb.fraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::vec3(cb.normal.x, 0.f, cb.normal.y);
    return true;
}

std::vector<Collider*> PhysicsSystem::OverlapPoint(const glm::vec3& point, const QueryFilter& filter) const {
    std::vector<Collider*> out;
    OverlapPoint(point, filter, out);
    return out;
}

void PhysicsSystem::OverlapPoint(const glm::vec3& point, const QueryFilter& filter, std::vector<Collider*>& out) const {
    out.clear();
    SyncStaticBodies();
    b2Vec2 p = ToB2(point);
    AabbCollect cb;
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    m_World->QueryAABB(&cb, box);
    for (b2Fixture* f : cb.found) {
        Collider* c = ColliderOf(f);
        if (Accepts(*c, filter) && f->TestPoint(p)) out.push_back(c);
    }
}

bool PhysicsSystem::CheckPoint(const glm::vec3& point, const QueryFilter& filter) const {
    ScratchVector<Collider*> found;
    OverlapPoint(point, filter, *found);
    return !found->empty();
}

std::vector<Collider*> PhysicsSystem::OverlapCircle(const glm::vec3& center, float radius, const QueryFilter& filter) const {
    std::vector<Collider*> out;
    OverlapCircle(center, radius, filter, out);
    return out;
}

void PhysicsSystem::OverlapCircle(const glm::vec3& center, float radius, const QueryFilter& filter,
                                  std::vector<Collider*>& out) const {
    if (!(radius > 0)) return OverlapPoint(center, filter, out);
    out.clear();
    SyncStaticBodies();
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf(ToB2(center), b2Rot(0.f));
    AabbCollect cb;
    b2AABB box;
    box.lowerBound = xf.p - b2Vec2(radius, radius);
    box.upperBound = xf.p + b2Vec2(radius, radius);
    m_World->QueryAABB(&cb, box);
    for (b2Fixture* f : cb.found) {
        Collider* c = ColliderOf(f);
        if (!Accepts(*c, filter)) continue;
        // The tree reports fattened boxes; the shapes decide.
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out.push_back(c);
    }
}

std::vector<ColliderOutline> PhysicsSystem::Outlines() const {
    SyncStaticBodies();
    std::vector<ColliderOutline> out;
    out.reserve(m_Colliders.size());
    for (Collider* c : m_Colliders) {
        if (!c->m_Fixture) continue;
        ColliderOutline o;
        const b2Transform& xf = c->m_Fixture->GetBody()->GetTransform();
        const b2Shape* s = c->m_Fixture->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            auto* cs = static_cast<const b2CircleShape*>(s);
            b2Vec2 p = b2Mul(xf, cs->m_p);
            o.shape = Collider::Shape::Circle;
            o.center = {p.x, p.y};
            o.radius = cs->m_radius;
        } else {
            auto* ps = static_cast<const b2PolygonShape*>(s);
            o.shape = Collider::Shape::Box;
            b2Vec2 sum(0, 0);
            for (int i = 0; i < 4 && i < ps->m_count; ++i) {
                b2Vec2 p = b2Mul(xf, ps->m_vertices[i]);
                o.corners[i] = {p.x, p.y};
                sum += p;
            }
            o.center = {sum.x / 4.f, sum.y / 4.f};
        }
        o.isTrigger = c->IsTrigger();
        o.isStatic = c->m_Body && c->m_Body->mode == PhysicsBody::Mode::Static;
        o.layer = c->Owner().Layer();
        o.collider = Ref<Collider>(c);
        out.push_back(o);
    }
    return out;
}

// ---------------------------------------------------------------- shorthands

PhysicsSystem& Physics::System() { return PhysicsSystem::Of(Engine::Get()); }

void Physics::SetCollidersEnabled(SceneObject& root, bool enabled) {
    ScratchVector<Collider*> colliders;
    root.GetComponentsInChildren<Collider>(*colliders, true);
    for (Collider* c : *colliders) c->SetEnabled(enabled);
}

void Physics::SetCollidersTrigger(SceneObject& root, bool trigger) {
    ScratchVector<Collider*> colliders;
    root.GetComponentsInChildren<Collider>(*colliders, true);
    for (Collider* c : *colliders) c->SetTrigger(trigger);
}

}  // namespace engine
