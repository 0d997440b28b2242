#include "engine/physics/Box2DInternals.h"

namespace engine::box2d_internals {
namespace {

// Reaching a private member: naming it in an explicit instantiation is exempt from access
// checks, and the instantiation hands its pointer out through a friend found by its tag.
template <typename Tag, typename Tag::type Member>
struct Reach {
    friend typename Tag::type Get(Tag) { return Member; }
};

struct WorldSolve {
    using type = void (b2World::*)(const b2TimeStep&);
    friend type Get(WorldSolve);
};
struct WorldSolveTOI {
    using type = void (b2World::*)(const b2TimeStep&);
    friend type Get(WorldSolveTOI);
};
struct WorldNewContacts {
    using type = bool b2World::*;
    friend type Get(WorldNewContacts);
};
struct WorldLocked {
    using type = bool b2World::*;
    friend type Get(WorldLocked);
};
struct WorldStepComplete {
    using type = bool b2World::*;
    friend type Get(WorldStepComplete);
};
struct WorldInvDt0 {
    using type = float b2World::*;
    friend type Get(WorldInvDt0);
};
struct BodySweep {
    using type = b2Sweep b2Body::*;
    friend type Get(BodySweep);
};
struct FixtureProxies {
    using type = b2FixtureProxy* b2Fixture::*;
    friend type Get(FixtureProxies);
};
struct FixtureProxyCount {
    using type = int32 b2Fixture::*;
    friend type Get(FixtureProxyCount);
};

template struct Reach<WorldSolve, &b2World::Solve>;
template struct Reach<WorldSolveTOI, &b2World::SolveTOI>;
template struct Reach<WorldNewContacts, &b2World::m_newContacts>;
template struct Reach<WorldLocked, &b2World::m_locked>;
template struct Reach<WorldStepComplete, &b2World::m_stepComplete>;
template struct Reach<WorldInvDt0, &b2World::m_inv_dt0>;
template struct Reach<BodySweep, &b2Body::m_sweep>;
template struct Reach<FixtureProxies, &b2Fixture::m_proxies>;
template struct Reach<FixtureProxyCount, &b2Fixture::m_proxyCount>;

b2ContactManager& ContactsOf(b2World& world) { return const_cast<b2ContactManager&>(world.GetContactManager()); }

}  // namespace

bool Usable() {
    // The 2.4.1 library still reports itself as 2.4.0; what this file names of Box2D's
    // internals is checked by the compiler against the headers it is built with.
    return b2_version.major == 2 && b2_version.minor == 4;
}

void StepKeepingContacts(b2World& world, float dt, int velocityIterations, int positionIterations) {
    // b2World::Step, statement for statement, less its opening b2ContactManager::Collide.
    if (world.*Get(WorldNewContacts{})) {
        ContactsOf(world).FindNewContacts();
        world.*Get(WorldNewContacts{}) = false;
    }
    world.*Get(WorldLocked{}) = true;
    b2TimeStep step;
    step.dt = dt;
    step.velocityIterations = velocityIterations;
    step.positionIterations = positionIterations;
    step.inv_dt = dt > 0.f ? 1.f / dt : 0.f;
    step.dtRatio = world.*Get(WorldInvDt0{}) * dt;
    step.warmStarting = world.GetWarmStarting();
    if (world.*Get(WorldStepComplete{}) && step.dt > 0.f) (world.*Get(WorldSolve{}))(step);
    if (world.GetContinuousPhysics() && step.dt > 0.f) (world.*Get(WorldSolveTOI{}))(step);
    if (step.dt > 0.f) world.*Get(WorldInvDt0{}) = step.inv_dt;
    if (world.GetAutoClearForces()) world.ClearForces();
    world.*Get(WorldLocked{}) = false;
}

bool IsRound(const b2Body& body) {
    const b2Vec2 center = body.GetLocalCenter();
    if (center.x != 0.f || center.y != 0.f) return false;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_circle) return false;
        const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
        if (circle->m_p.x != 0.f || circle->m_p.y != 0.f) return false;
    }
    return true;
}

bool TurnRoundBody(b2World& world, b2Body& body, float angle) {
    // The step must solve the body (it sets the rotation from the angle); a sleeping one waits.
    if (!body.IsAwake() || body.GetType() == b2_staticBody || !body.IsEnabled()) return false;
    const b2BroadPhase& broadPhase = ContactsOf(world).m_broadPhase;
    const b2Transform& xf = body.GetTransform();
    // A circle on the origin has the same box at every angle. SetTransform's fixture update
    // (no displacement) refreshes a tree box only when it no longer holds the box or has grown
    // more than four margins past it (b2DynamicTree::MoveProxy): then the real call is needed.
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureProxy* proxies = f->*Get(FixtureProxies{});
        const int32 count = f->*Get(FixtureProxyCount{});
        for (int32 i = 0; i < count; ++i) {
            // b2CircleShape::ComputeAABB, written out (the body is round: every shape a circle).
            const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
            const b2Vec2 p = xf.p + b2Mul(xf.q, circle->m_p);
            b2AABB box;
            box.lowerBound.Set(p.x - circle->m_radius, p.y - circle->m_radius);
            box.upperBound.Set(p.x + circle->m_radius, p.y + circle->m_radius);
            const b2AABB& tree = broadPhase.GetFatAABB(proxies[i].proxyId);
            if (!tree.Contains(box)) return false;
            b2AABB fat, huge;
            fat.lowerBound = box.lowerBound - r;
            fat.upperBound = box.upperBound + r;
            huge.lowerBound = fat.lowerBound - 4.0f * r;
            huge.upperBound = fat.upperBound + 4.0f * r;
            if (!huge.Contains(tree)) return false;
            // SetTransform leaves the proxy's box at the body's (unswept) box; writing it
            // before a later fixture declines is harmless, as the real call writes the same.
            proxies[i].aabb = box;
        }
    }
    // The rest of what SetTransform leaves: the sweep at rest on the new angle, and a look for
    // new pairs at the next step.
    b2Sweep& sweep = body.*Get(BodySweep{});
    sweep.a = angle;
    sweep.c0 = sweep.c;
    sweep.a0 = angle;
    world.*Get(WorldNewContacts{}) = true;
    return true;
}

}  // namespace engine::box2d_internals
