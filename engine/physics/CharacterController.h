#pragma once
// Walking a character over the ground plane with collisions.
//
// `CharacterController` moves its object at once by a given motion, as an upright capsule
// seen from above (a circle of `m_Radius` around the object's position plus `m_Center`). The
// circle is swept along the motion against the solid colliders it may touch, so a move of any
// length stops at the first one instead of passing through; what is left of the motion slides
// along the surface it hit (a few times, for corners). An overlap it starts in, or that a
// collider moved into it, is pushed out at the end of the move.
// - Blocking: solid colliders (triggers never block) on `m_CollisionMask` layers that the
//   object's own layer does not ignore in the collision matrix, except the ground layers and
//   the character's own colliders (on its object and below).
// - Ground: height is not simulated, so nothing falls. `isGrounded` says whether the last move
//   ended over a collider on a ground layer ("Ground" by default), triggers included.
// - Collider shapes come from the physics world: static bodies where their transforms stand,
//   moving ones where the last fixed step left them, as with the physics queries.
//
// `ThirdPersonCharacter` walks a character along a desired velocity (an AI's navigation
// velocity): each `Move(velocity, crouch, jump)` moves through the object's controller by
// velocity x the step's time and turns the object towards the direction of travel. Crouch and
// jump have no effect on the ground plane. A navigation agent on the same object is told to
// leave the transform to the character, which it then follows.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider;

class CharacterController : public ComponentT<CharacterController> {
public:
    // What the last move touched.
    enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    static constexpr int kMaxSlides = 4;
    static constexpr int kMaxDepenetration = 4;

    CharacterController() = default;
    // A copy carries the settings, never the state of the last move.
    CharacterController(const CharacterController& o)
        : ComponentT(o), m_Radius(o.m_Radius), m_Height(o.m_Height), m_Center(o.m_Center),
          m_SkinWidth(o.m_SkinWidth), m_MinMoveDistance(o.m_MinMoveDistance), m_SlopeLimit(o.m_SlopeLimit),
          m_StepOffset(o.m_StepOffset), m_CollisionMask(o.m_CollisionMask), m_GroundMask(o.m_GroundMask) {}

    // Moves by `motion` (world units; its height part is not simulated and dropped) at once.
    int Move(const glm::vec3& motion);
    // Moves by `speed` x the step's game time (the fixed step inside PhysicsTick); the height
    // part is ignored. Returns `isGrounded`.
    bool SimpleMove(const glm::vec3& speed);

    bool isGrounded() const { return m_Grounded; }
    int collisionFlags() const { return m_Flags; }
    // Ground-plane velocity of the last move (what it really moved, per second).
    glm::vec3 velocity() const { return m_Velocity; }

    float radius() const { return m_Radius; }
    void SetRadius(float r) { m_Radius = r > 0.001f ? r : 0.001f; }
    float height() const { return m_Height; }
    void SetHeight(float h) { m_Height = h; }
    const glm::vec3& center() const { return m_Center; }
    void SetCenter(const glm::vec3& c) { m_Center = c; }
    // The gap kept from surfaces after a hit.
    float skinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float s) { m_SkinWidth = s < 0 ? 0 : s; }
    // Moves shorter than this are not made at all.
    float minMoveDistance() const { return m_MinMoveDistance; }
    void SetMinMoveDistance(float d) { m_MinMoveDistance = d < 0 ? 0 : d; }
    // Kept for the content; slopes and steps need height, which is not simulated.
    float slopeLimit() const { return m_SlopeLimit; }
    float stepOffset() const { return m_StepOffset; }
    LayerMask collisionMask() const { return m_CollisionMask; }
    void SetCollisionMask(LayerMask mask) { m_CollisionMask = mask; }
    LayerMask groundMask() const { return m_GroundMask; }
    void SetGroundMask(LayerMask mask) { m_GroundMask = mask; }

    // The circle's centre on the ground plane (world x, z).
    glm::vec2 FootCenter() const;

    void OnActivated() override;

    template <class V>
    void Fields(V& v) {
        v("m_Radius", m_Radius);
        v("m_Height", m_Height);
        v("m_Center", m_Center);
        v("m_SkinWidth", m_SkinWidth);
        v("m_MinMoveDistance", m_MinMoveDistance);
        v("m_SlopeLimit", m_SlopeLimit);
        v("m_StepOffset", m_StepOffset);
    }

private:
    bool Blocks(const Collider& c) const;
    void UpdateGrounded();

    float m_Radius = 0.5f;
    float m_Height = 2.f;
    glm::vec3 m_Center{0.f, 1.f, 0.f};
    float m_SkinWidth = 0.01f;
    float m_MinMoveDistance = 0.f;
    float m_SlopeLimit = 45.f;
    float m_StepOffset = 0.3f;
    LayerMask m_CollisionMask = kAllLayers;
    LayerMask m_GroundMask = 0;  // 0: the "Ground" layer, resolved on use

    int m_Flags = None;
    bool m_Grounded = false;
    glm::vec3 m_Velocity{0.f};
};

class ThirdPersonCharacter : public ComponentT<ThirdPersonCharacter> {
public:
    // Walks along `velocity` (world units per second) for this step; `crouch` and `jump` do
    // nothing on the ground plane. A zero velocity stands still.
    void Move(const glm::vec3& velocity, bool crouch, bool jump);

    float moveSpeedMultiplier() const { return m_MoveSpeedMultiplier; }
    void SetMoveSpeedMultiplier(float m) { m_MoveSpeedMultiplier = m; }
    // Degrees per second while turning towards the direction of travel (0: never turns).
    float turnSpeed() const { return m_TurnSpeed; }
    void SetTurnSpeed(float degreesPerSecond) { m_TurnSpeed = degreesPerSecond < 0 ? 0 : degreesPerSecond; }

    // The controller on the same object (made with the character when missing).
    CharacterController* Controller() const;

    void OnCreated() override;

    template <class V>
    void Fields(V& v) {
        v("m_MoveSpeedMultiplier", m_MoveSpeedMultiplier);
        v("m_TurnSpeed", m_TurnSpeed);
    }

private:
    float m_MoveSpeedMultiplier = 1.f;
    float m_TurnSpeed = 360.f;
};

}  // namespace engine
