#pragma once
// Colliders on the ground plane. A world point (x, y, z) lies at (x, z) in the physics world;
// height is not simulated. A collider is a component; an object may carry several, and
// colliders on child objects follow their own object. While active and enabled a collider
// is a shape in the physics world (see PhysicsSystem for which body carries it).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class b2Fixture;

namespace engine {

class PhysicsSystem;
struct PhysicsBody;

// What a solid contact hands to `OnContactBegin/End`. Pointers are valid during the call only.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // the receiver's own collider in this contact
    SceneObject* gameObject = nullptr; // the other collider's object
    glm::vec3 point{0.f};              // a contact point on the ground plane (y = 0); zero on end
    glm::vec3 normal{0.f};             // from this collider towards the other
    glm::vec3 relativeVelocity{0.f};   // the other's velocity minus this one's, at the begin
};

class Collider : public Component {
public:
    enum class Shape { Circle, Box };

    Collider() = default;
    // A copy carries the settings, never the live physics state.
    Collider(const Collider& other)
        : Component(other), m_IsTrigger(other.m_IsTrigger), m_Center(other.m_Center) {}
    ~Collider() override;

    bool IsTrigger() const { return m_IsTrigger; }
    // Switching rebuilds the shape at once: a touching pair ends now and begins again as the
    // new kind after the next step.
    void SetTrigger(bool trigger);
    const glm::vec3& Center() const { return m_Center; }
    void SetCenter(const glm::vec3& center);

    virtual Shape ShapeKind() const = 0;
    // Circle radius before the object's scale.
    virtual float ShapeRadius() const { return 0.f; }
    // Box size (x width, z depth) before the object's scale.
    virtual glm::vec2 ShapeSize() const { return {0.f, 0.f}; }

    // True while the collider is a shape in the physics world.
    bool IsInWorld() const { return m_Fixture != nullptr; }

    void OnActivated() override;
    void OnDeactivated() override;

    template <class V>
    void Fields(V& v) {
        v("m_IsTrigger", m_IsTrigger);
        v("m_Center", m_Center);
    }

protected:
    // Rebuilds the world shape after a setting changed (no-op while not in the world): every
    // touching pair ends and begins again.
    void Rebuild();
    // Changes the world shape in place after a size or centre change: touching pairs that
    // still touch are kept (no-op while not in the world).
    void Reshape();

private:
    friend class PhysicsSystem;
    bool m_IsTrigger = false;
    glm::vec3 m_Center{0.f};

    // Live state, owned by the physics system.
    b2Fixture* m_Fixture = nullptr;
    PhysicsBody* m_Body = nullptr;
    PhysicsSystem* m_System = nullptr;
    int m_CachedLayer = 0;
    size_t m_ListIndex = 0;
};

class CircleCollider : public ComponentT<CircleCollider, Collider> {
public:
    Shape ShapeKind() const override { return Shape::Circle; }
    float ShapeRadius() const override { return m_Radius; }
    float Radius() const { return m_Radius; }
    void SetRadius(float r) { m_Radius = r; Rebuild(); }

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("m_Radius", m_Radius);
    }

private:
    float m_Radius = 0.5f;
};

// Width (x) and depth (z) from `m_Size`; its y is kept for symmetry with the world size.
class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    Shape ShapeKind() const override { return Shape::Box; }
    glm::vec2 ShapeSize() const override { return {m_Size.x, m_Size.z}; }
    const glm::vec3& Size() const { return m_Size; }
    // A new size reshapes the collider in place: pairs that still touch go on, the others end
    // after the next step; the same size changes nothing.
    void SetSize(const glm::vec3& s) {
        if (s == m_Size) return;
        m_Size = s;
        Reshape();
    }

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("m_Size", m_Size);
    }

private:
    glm::vec3 m_Size{1.f};
};

// An upright capsule seen from above is a circle of its radius; the height is kept for the
// content but not simulated.
class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
public:
    Shape ShapeKind() const override { return Shape::Circle; }
    float ShapeRadius() const override { return m_Radius; }
    float Radius() const { return m_Radius; }
    void SetRadius(float r) { m_Radius = r; Rebuild(); }
    float Height() const { return m_Height; }
    void SetHeight(float h) { m_Height = h; }

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("m_Radius", m_Radius);
        v("m_Height", m_Height);
    }

private:
    float m_Radius = 0.5f;
    float m_Height = 2.f;
};

}  // namespace engine
