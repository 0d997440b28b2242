#pragma once
// Physics on the ground plane over Box2D: world (x, z) is Box2D (x, y); a yaw turning +z
// towards +x is a clockwise Box2D angle. Frame step 3 runs `FixedStep`: bodies are driven to
// where their transforms went, the world steps, and the contacts and triggers that began or
// ended during the step are delivered afterwards.
//
// Bodies. The colliders of one object share a body; colliders below a Rigidbody share its
// body. Objects on a static layer (Obstacles, Wall, Ground, ToNextStage, GiveUp, Continue,
// Trap by default) without a Rigidbody get static bodies, moved only when their transform is.
// Everything else gets a dynamic body (no gravity, fixed rotation, never sleeping) whose
// velocity each step is what takes it to its transform, because Box2D reports sensor
// contacts only when one side is dynamic. Such driven bodies raise events but are not pushed;
// a move of more than `kTeleportDistance` in one step is a teleport (Box2D caps speed at 2
// units per step). A non-kinematic Rigidbody is solved: walls stop it, forces push it, and its
// position is written back to the transform.
//
// Events. Begin/end of a touching pair are queued during the step (world changes are not
// allowed inside Box2D's callbacks) and delivered after it, to every active component of
// each collider's object (and of its Rigidbody's object when that is another one): solid
// pairs as `OnContactBegin/End(Collision)`, pairs with a trigger as `OnOverlapBegin/End(other)`.
// Whatever a handler changes (destroy, disable, teleport) is applied outside the step.
// Disabling or destroying a touching collider (or deactivating its object) raises the end
// events of its pairs at once, while both colliders still exist.
//
// Queries use the bodies' positions after the last fixed step; static bodies are brought to
// their transforms first, so a prop placed this frame is found where it now stands.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <functional>
#include <utility>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

class b2World;
class b2Body;

namespace engine {

class Engine;
class Rigidbody;
class SceneObject;
class Scene;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* gameObject = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // on the ground plane
    float distance = 0.f;   // along the ray, in world units
};

// Which colliders a query sees: those on a layer of `layerMask`, triggers unless
// `hitTriggers` is off, and, when `queryLayer` is a layer, only those whose layer that layer
// does not ignore in the collision matrix.
struct QueryFilter {
    LayerMask layerMask = kAllLayers;
    bool hitTriggers = true;
    int queryLayer = -1;
};

// Read access for debug drawing: a collider's outline in world (x, z).
struct ColliderOutline {
    Collider::Shape shape = Collider::Shape::Circle;
    glm::vec2 center{0.f};
    float radius = 0.f;
    std::array<glm::vec2, 4> corners{};  // boxes only
    bool isTrigger = false;
    bool isStatic = false;
    int layer = 0;
    Ref<Collider> collider;
};

struct PhysicsBody {
    enum class Mode { Static, Driven, Solved };
    b2Body* body = nullptr;
    Ref<SceneObject> owner;
    Ref<Rigidbody> rigidbody;
    Mode mode = Mode::Driven;
    bool pushed = false;     // contacts push it this step (a non-kinematic Rigidbody)
    int colliders = 0;
    glm::vec2 written{0.f};  // Solved: where the body last put its transform
    // The transform's rotation when its ground angle was last taken: an unturned body needs
    // no new angle (most bodies never turn).
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float angle = 0.f;
    // Every fixture is a circle on the body's origin: a turn moves none of them.
    bool round = false;
};

class PhysicsSystem : public EngineSystem {
public:
    static constexpr float kTeleportDistance = 1.5f;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    PhysicsSystem();
    ~PhysicsSystem() override;
    int Order() const override { return SystemOrder::Physics; }
    const char* SystemName() const override { return "Physics"; }
    void FixedStep(float dt) override;
    // Off: every step takes Box2D's own calls, where the shortcuts through its internals would
    // give the same results (for tests that compare the two).
    void SetStepShortcuts(bool on);
    // The colliders of a scene being unloaded leave the world without raising end events.
    void OnSceneUnloading(Scene& scene) override { m_Unloading = &scene; }

    // The engine's physics, added on first use.
    static PhysicsSystem& Of(Engine& engine);

    // ---- layer rules ----
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersInteract(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }
    // Layers whose bodies are static when they have no Rigidbody (read when a body is made).
    void SetStaticLayers(LayerMask mask) { m_StaticLayers = mask; }
    LayerMask StaticLayers() const { return m_StaticLayers; }
    // Layers of floors: the ground under the bodies. Their contacts raise events (a lobbed
    // cast lands on one) but push nothing, as a floor holds a body up and never aside.
    void SetFloorLayers(LayerMask mask) {
        m_FloorLayers = mask;
        ContactsChanged();
    }
    LayerMask FloorLayers() const { return m_FloorLayers; }

    // ---- queries ----
    // First collider along the ray (within `maxDistance`; unlimited by default). A ray whose
    // direction has no ground-plane part (straight up or down) hits the colliders that contain
    // its ground point, at the height of the collider's object.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kUnlimited, const QueryFilter& filter = {}) const;
    // Every collider that contains the ground point.
    std::vector<Collider*> OverlapPoint(const glm::vec3& point, const QueryFilter& filter = {}) const;
    bool CheckPoint(const glm::vec3& point, const QueryFilter& filter = {}) const;
    // Every collider that overlaps the ground circle (a sphere seen from above).
    std::vector<Collider*> OverlapCircle(const glm::vec3& center, float radius, const QueryFilter& filter = {}) const;
    // The same into `out` (cleared first), for callers that keep a buffer across frames.
    void OverlapPoint(const glm::vec3& point, const QueryFilter& filter, std::vector<Collider*>& out) const;
    void OverlapCircle(const glm::vec3& center, float radius, const QueryFilter& filter, std::vector<Collider*>& out) const;

    // ---- read access ----
    std::vector<ColliderOutline> Outlines() const;
    size_t ColliderCount() const { return m_Colliders.size(); }
    size_t BodyCount() const { return m_Bodies.size(); }
    // The Box2D body that carries `collider` (tests, tools); null when not in the world.
    const PhysicsBody* BodyOf(const Collider& collider) const { return collider.m_Body; }

    // A begin or end of a touching pair, queued during the step and delivered after it.
    struct QueuedEvent {
        Ref<Collider> a, b;
        bool begin = true;
        bool overlap = false;  // one side is a trigger
        glm::vec3 point{0.f};
        glm::vec3 normal{0.f};  // from a towards b
        glm::vec3 relativeVelocity{0.f};  // b minus a
    };

private:
    // Colliders and rigidbodies keep the world in step with the objects; nobody else may.
    friend class Collider;
    friend class Rigidbody;
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebindBelow(SceneObject& root);  // a Rigidbody came or went: rebuild the bodies below it
    void ReshapeFixture(Collider& collider);  // a size or centre changed: the same fixture, new shape
    void Queue(QueuedEvent event) { m_Events.push_back(std::move(event)); }

    class Listener;
    PhysicsBody& BodyFor(Collider& collider, SceneObject*& bodyOwner);
    void CreateFixture(Collider& collider);
    void DestroyFixture(Collider& collider);
    void DriveBodies(float dt);
    void WriteBack(float dt);
    void Deliver();
    bool Accepts(const Collider& c, const QueryFilter& f) const;
    void SyncStaticBodies() const;
    void SyncStaticBody(PhysicsBody& rec) const;
    void ForgetBody(PhysicsBody& rec);
    void TurnBody(PhysicsBody& rec, float angle);
    // Something changed what a contact update would find (a body or fixture moved, came, went
    // or changed shape, a filter or a push changed): the next step updates its contacts first.
    void ContactsChanged() const { m_ContactsCurrent = false; }

    std::unique_ptr<b2World> m_World;
    std::unique_ptr<Listener> m_Listener;
    using Bodies = std::unordered_map<uint64_t, std::unique_ptr<PhysicsBody>>;
    Bodies m_Bodies;  // by owner handle
    // Records and map nodes of bodies that went, kept for the next body (up to a busy fight's
    // worth of attack areas switched on and off).
    static constexpr size_t kSpareBodies = 64;
    std::vector<Bodies::node_type> m_SpareBodies;
    // The bodies each step drives (all but the static ones), in m_Bodies' order; rebuilt
    // after a body came or went.
    std::vector<PhysicsBody*> m_DriveList;
    bool m_DriveListStale = true;
    // The static bodies, in creation order: synced only when a watched transform moved (see
    // Transform::WatchPose); each step drives the others.
    std::vector<PhysicsBody*> m_StaticBodies;
    mutable uint64_t m_StaticPosesSeen = 0;  // Transform::WatchedPoseChanges() when last synced
    uint64_t m_LayersSeen = 0;               // SceneObject::LayerChanges() when last refiltered
    std::vector<Collider*> m_Colliders;
    std::vector<QueuedEvent> m_Events;
    // Solved bodies of the current step, and whether their transform was moved from outside.
    std::vector<std::pair<PhysicsBody*, bool>> m_Solved;
    std::array<uint32_t, kLayerCount> m_Ignore{};  // bit b of row a: a ignores b
    LayerMask m_StaticLayers;
    LayerMask m_FloorLayers;
    Scene* m_Unloading = nullptr;
    bool m_InStep = false;
    bool m_Delivering = false;
    std::vector<Ref<Component>> m_DeliverList;  // reused component snapshot of one delivery
    std::vector<std::pair<uint64_t, uint64_t>> m_DroppedPairs;  // begins dropped in this delivery
    bool m_RefilterAll = false;
    // The step's own opening contact update can go while the contacts are as the update after
    // the last step left them (see Box2DInternals.h); only with the Box2D release it knows.
    bool m_Shortcuts = false;
    mutable bool m_ContactsCurrent = false;
    std::vector<PhysicsBody*> m_SleepingKinds;  // bodies Box2D may put to sleep (Solved), in m_DriveList
    int m_PushedBodies = 0;  // bodies with `pushed` set, counted by each step's drive
};

// Shorthands over the current engine's physics, for game code.
class Physics {
public:
    static PhysicsSystem& System();
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = PhysicsSystem::kUnlimited, LayerMask layerMask = kAllLayers) {
        return System().Raycast(origin, direction, hit, maxDistance, QueryFilter{layerMask});
    }
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = PhysicsSystem::kUnlimited,
                        LayerMask layerMask = kAllLayers) {
        RaycastHit hit;
        return Raycast(origin, direction, hit, maxDistance, layerMask);
    }
    static std::vector<Collider*> OverlapCircle(const glm::vec3& center, float radius, LayerMask layerMask = kAllLayers) {
        return System().OverlapCircle(center, radius, QueryFilter{layerMask});
    }
    static bool CheckPoint(const glm::vec3& point, LayerMask layerMask = kAllLayers) {
        return System().CheckPoint(point, QueryFilter{layerMask});
    }
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) { System().IgnoreLayerCollision(a, b, ignore); }
    static bool GetIgnoreLayerCollision(int a, int b) { return System().GetIgnoreLayerCollision(a, b); }
    // Enables or disables every collider at and below `root`, inactive objects included.
    static void SetCollidersEnabled(SceneObject& root, bool enabled);
    // Makes every collider at and below `root` a trigger or solid, inactive objects included.
    static void SetCollidersTrigger(SceneObject& root, bool trigger);
};

}  // namespace engine
