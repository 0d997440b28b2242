#include "engine/physics/CharacterController.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

using Vec = glm::vec2;

float Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// One blocking shape in world (x, z).
struct Obstacle {
    bool circle = true;
    Vec center{0.f};
    float radius = 0.f;          // circle radius, or the polygon's own rounding
    std::vector<Vec> vertices;   // counter-clockwise
};

struct Hit {
    float t = std::numeric_limits<float>::infinity();  // fraction of the motion
    Vec normal{0.f};
};

// Earliest t in [0, 1] at which a point moving p -> p + d reaches distance `r` of `c`.
bool SweepPointCircle(Vec p, Vec d, Vec c, float r, Hit& hit) {
    Vec m = p - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.f) {
        // Already inside: only a motion further in is stopped, at once.
        if (b < 0.f) {
            float len = glm::length(m);
            Vec n = len > 1e-6f ? m / len : -glm::normalize(d);
            if (0.f < hit.t) hit = {0.f, n};
            return true;
        }
        return false;
    }
    float a = glm::dot(d, d);
    if (a < 1e-12f || b >= 0.f) return false;  // not moving, or moving away
    float disc = b * b - a * cc;
    if (disc < 0.f) return false;
    float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.f || t > 1.f || t >= hit.t) return false;
    hit.t = t;
    hit.normal = glm::normalize(p + d * t - c);
    return true;
}

// The polygon grown by `r` (edges pushed out, rounded corners): the swept circle's centre
// against it. Also handles a start inside the grown polygon.
void SweepPointPolygon(Vec p, Vec d, const std::vector<Vec>& v, float r, Hit& hit) {
    const size_t n = v.size();
    // Inside test against the grown polygon: the deepest edge decides.
    float best = -std::numeric_limits<float>::infinity();
    Vec bestNormal{0.f};
    bool insideAll = true;
    for (size_t i = 0; i < n; ++i) {
        Vec a = v[i], b = v[(i + 1) % n];
        Vec e = b - a;
        float len = glm::length(e);
        if (len < 1e-7f) continue;
        Vec normal(e.y / len, -e.x / len);  // outward for counter-clockwise corners
        float s = glm::dot(p - a, normal);
        if (s > best) best = s, bestNormal = normal;
        if (s > 0.f) insideAll = false;
    }
    if (insideAll) {
        // Inside the polygon itself.
        if (glm::dot(d, bestNormal) < 0.f && 0.f < hit.t) hit = {0.f, bestNormal};
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        Vec a = v[i], b = v[(i + 1) % n];
        Vec e = b - a;
        float len = glm::length(e);
        if (len < 1e-7f) continue;
        Vec dir = e / len;
        Vec normal(dir.y, -dir.x);
        float s = glm::dot(p - a, normal);
        float along = glm::dot(p - a, dir);
        if (s >= 0.f && s < r && along >= 0.f && along <= len) {
            // Within the grown band of this edge: touching it now.
            if (glm::dot(d, normal) < 0.f && 0.f < hit.t) hit = {0.f, normal};
            continue;
        }
        float dn = glm::dot(d, normal);
        if (dn >= 0.f) continue;  // moving along or away
        float t = (r - s) / dn;
        if (t < 0.f || t > 1.f || t >= hit.t) continue;
        float at = glm::dot(p + d * t - a, dir);
        if (at < 0.f || at > len) continue;  // beyond the edge: a corner decides
        hit.t = t;
        hit.normal = normal;
    }
    for (const Vec& corner : v) SweepPointCircle(p, d, corner, r, hit);
}

Hit Sweep(Vec p, Vec d, float radius, const std::vector<Obstacle>& obstacles) {
    Hit hit;
    for (const Obstacle& o : obstacles) {
        if (o.circle) SweepPointCircle(p, d, o.center, radius + o.radius, hit);
        else SweepPointPolygon(p, d, o.vertices, radius + o.radius, hit);
    }
    return hit;
}

// How far the circle at p must move, and along what, to leave the obstacle (0 when clear).
float Penetration(Vec p, float radius, const Obstacle& o, Vec& normal) {
    if (o.circle) {
        Vec m = p - o.center;
        float len = glm::length(m);
        float depth = radius + o.radius - len;
        if (depth <= 0.f) return 0.f;
        normal = len > 1e-6f ? m / len : Vec(1.f, 0.f);
        return depth;
    }
    const auto& v = o.vertices;
    const size_t n = v.size();
    float r = radius + o.radius;
    // Closest point of the polygon's outline, and whether p is inside.
    bool inside = true;
    float bestDist = std::numeric_limits<float>::infinity();
    Vec bestPoint{0.f}, bestEdgeNormal{1.f, 0.f};
    for (size_t i = 0; i < n; ++i) {
        Vec a = v[i], b = v[(i + 1) % n];
        Vec e = b - a;
        float len2 = glm::dot(e, e);
        if (len2 < 1e-12f) continue;
        if (Cross(e, p - a) < 0.f) inside = false;  // right of a counter-clockwise edge
        float t = std::clamp(glm::dot(p - a, e) / len2, 0.f, 1.f);
        Vec q = a + e * t;
        float dist = glm::length(p - q);
        if (dist < bestDist) {
            bestDist = dist, bestPoint = q;
            float len = std::sqrt(len2);
            bestEdgeNormal = Vec(e.y / len, -e.x / len);
        }
    }
    if (inside) {
        normal = bestEdgeNormal;
        return bestDist + r;
    }
    if (bestDist >= r) return 0.f;
    normal = bestDist > 1e-6f ? (p - bestPoint) / bestDist : bestEdgeNormal;
    return r - bestDist;
}

// The world shape of a collider, from the fixture that carries it.
bool ShapeOf(const PhysicsSystem& physics, const Collider& c, Obstacle& out) {
    const PhysicsBody* rec = physics.BodyOf(c);
    if (!rec || !rec->body) return false;
    for (b2Fixture* f = rec->body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetUserData().pointer != reinterpret_cast<uintptr_t>(&c)) continue;
        const b2Transform& xf = rec->body->GetTransform();
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            auto* cs = static_cast<const b2CircleShape*>(s);
            b2Vec2 p = b2Mul(xf, cs->m_p);
            out.circle = true;
            out.center = {p.x, p.y};
            out.radius = cs->m_radius;
            return true;
        }
        if (s->GetType() == b2Shape::e_polygon) {
            auto* ps = static_cast<const b2PolygonShape*>(s);
            out.circle = false;
            out.radius = ps->m_radius;
            out.vertices.clear();
            for (int i = 0; i < ps->m_count; ++i) {
                b2Vec2 p = b2Mul(xf, ps->m_vertices[i]);
                out.vertices.push_back({p.x, p.y});
            }
            return out.vertices.size() >= 3;
        }
        return false;
    }
    return false;
}

}  // namespace

glm::vec2 CharacterController::FootCenter() const {
    const Transform& t = GetTransform();
    glm::vec3 c = t.TransformPoint(m_Center);
    return {c.x, c.z};
}

void CharacterController::OnActivated() {
    // The physics must exist before the first move asks it anything.
    if (Engine* e = Engine::TryGet()) PhysicsSystem::Of(*e);
    UpdateGrounded();
}

bool CharacterController::Blocks(const Collider& c) const {
    if (c.IsTrigger() || !c.IsInWorld()) return false;
    const SceneObject& other = c.Owner();
    if (&other == &Owner() || other.IsChildOf(Owner())) return false;
    return true;
}

void CharacterController::UpdateGrounded() {
    Engine* e = Engine::TryGet();
    if (!e) {
        m_Grounded = false;
        return;
    }
    LayerMask ground = m_GroundMask ? m_GroundMask : Layers::Bit(Layers::NameToLayer("Ground"));
    glm::vec2 foot = FootCenter();
    m_Grounded = PhysicsSystem::Of(*e).CheckPoint({foot.x, 0.f, foot.y}, QueryFilter{ground, true, -1});
}

int CharacterController::Move(const glm::vec3& motion) {
    Engine* engine = Engine::TryGet();
    Vec d(motion.x, motion.z);
    m_Flags = None;
    if (!engine || !(glm::length(d) >= m_MinMoveDistance) || !std::isfinite(d.x) || !std::isfinite(d.y)) {
        m_Velocity = glm::vec3(0.f);
        return m_Flags;
    }
    PhysicsSystem& physics = PhysicsSystem::Of(*engine);
    const Vec start = FootCenter();
    const float r = m_Radius * std::max(std::fabs(GetTransform().LossyScale().x), std::fabs(GetTransform().LossyScale().z));

    // Everything the circle could touch anywhere along the motion, plus room for a push-out.
    LayerMask ground = m_GroundMask ? m_GroundMask : Layers::Bit(Layers::NameToLayer("Ground"));
    QueryFilter filter{m_CollisionMask & ~ground, false, Owner().Layer()};
    float reach = r + glm::length(d) + m_SkinWidth + 0.5f;
    std::vector<Obstacle> obstacles;
    Obstacle shape;
    for (Collider* c : physics.OverlapCircle({start.x, 0.f, start.y}, reach, filter))
        if (Blocks(*c) && ShapeOf(physics, *c, shape)) obstacles.push_back(shape);

    Vec p = start;
    Vec remaining = d;
    for (int i = 0; i < kMaxSlides; ++i) {
        float len = glm::length(remaining);
        if (len < 1e-6f) break;
        Hit hit = Sweep(p, remaining, r, obstacles);
        if (!(hit.t <= 1.f)) {
            p += remaining;
            break;
        }
        m_Flags |= Sides;
        // Stop short by the skin, measured along the surface normal, so the slide that follows
        // does not start touching.
        float travel = hit.t * len;
        float along = glm::dot(remaining / len, -hit.normal);  // > 0: into the surface
        float back = along > 1e-4f ? std::min(travel, m_SkinWidth / along) : 0.f;
        p += remaining / len * (travel - back);
        Vec left = remaining * (1.f - (travel - back) / len);
        // Slide: keep the part along the surface.
        Vec slide = left - hit.normal * glm::dot(left, hit.normal);
        // Never slide back against the asked direction (a corner would bounce it).
        if (glm::dot(slide, d) <= 0.f) break;
        remaining = slide;
    }

    // Push out of anything still overlapping (a start inside, or a collider moved onto it).
    for (int i = 0; i < kMaxDepenetration; ++i) {
        bool pushed = false;
        for (const Obstacle& o : obstacles) {
            Vec n;
            float depth = Penetration(p, r, o, n);
            if (depth > 1e-5f) {
                p += n * (depth + 1e-4f);
                pushed = true;
                m_Flags |= Sides;
            }
        }
        if (!pushed) break;
    }

    Vec moved = p - start;
    Transform& t = GetTransform();
    glm::vec3 pos = t.Position();
    t.SetPosition({pos.x + moved.x, pos.y, pos.z + moved.y});
    float dt = Time::InFixedStep() ? Time::fixedDeltaTime() : Time::deltaTime();
    m_Velocity = dt > 0.f ? glm::vec3(moved.x, 0.f, moved.y) / dt : glm::vec3(0.f);
    UpdateGrounded();
    if (m_Grounded) m_Flags |= Below;
    return m_Flags;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    float dt = Time::InFixedStep() ? Time::fixedDeltaTime() : Time::deltaTime();
    Move(glm::vec3(speed.x, 0.f, speed.z) * dt);
    return m_Grounded;
}

// ---------------------------------------------------------------- third-person character

CharacterController* ThirdPersonCharacter::Controller() const { return Owner().GetComponent<CharacterController>(); }

void ThirdPersonCharacter::OnCreated() {
    if (!Controller()) Owner().AddComponent<CharacterController>();
    // The character moves the object; the agent only steers and follows.
    if (auto* agent = Owner().GetComponent<NavAgent>()) agent->SetUpdatePosition(false);
}

void ThirdPersonCharacter::Move(const glm::vec3& velocity, bool crouch, bool jump) {
    (void)crouch, (void)jump;  // no height on the ground plane
    CharacterController* controller = Controller();
    if (!controller) return;
    glm::vec3 v(velocity.x, 0.f, velocity.z);
    if (!std::isfinite(v.x) || !std::isfinite(v.z)) v = glm::vec3(0.f);
    controller->SimpleMove(v * m_MoveSpeedMultiplier);

    float speed = glm::length(v);
    float dt = Time::InFixedStep() ? Time::fixedDeltaTime() : Time::deltaTime();
    if (speed < 1e-4f || m_TurnSpeed <= 0.f || dt <= 0.f) return;
    // Turn about the vertical axis towards the direction of travel, at most turnSpeed x dt.
    Transform& t = GetTransform();
    glm::vec3 fwd = t.Forward();
    float current = std::atan2(fwd.x, fwd.z);
    float target = std::atan2(v.x, v.z);
    float delta = std::remainder(target - current, 2.f * glm::pi<float>());
    float step = glm::radians(m_TurnSpeed) * dt;
    float yaw = current + std::clamp(delta, -step, step);
    t.SetRotation(glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)));
}

}  // namespace engine
