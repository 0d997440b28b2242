#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

std::vector<std::string>* g_Log = nullptr;

// Writes every physics hook as "<object>.<hook>:<other object>" and the frame hooks around them.
class Probe : public ComponentT<Probe> {
public:
    bool frameHooks = false;
    std::function<void(Collider&)> onOverlapBegin;
    std::function<void(const Collision&)> onContactBegin;

    void Add(const std::string& s) {
        if (g_Log) g_Log->push_back(Name() + "." + s);
    }
    void PhysicsTick() override {
        if (frameHooks) Add("PhysicsTick");
    }
    void Tick() override {
        if (frameHooks) Add("Tick");
    }
    void OnOverlapBegin(Collider& other) override {
        Add("OverlapBegin:" + other.Name());
        if (onOverlapBegin) onOverlapBegin(other);
    }
    void OnOverlapEnd(Collider& other) override { Add("OverlapEnd:" + other.Name()); }
    void OnContactBegin(const Collision& c) override {
        Add("ContactBegin:" + c.gameObject->Name());
        if (onContactBegin) onContactBegin(c);
    }
    void OnContactEnd(const Collision& c) override { Add("ContactEnd:" + c.gameObject->Name()); }
};

// Moves its object along +z by a fixed amount every physics step.
class Walker : public ComponentT<Walker> {
public:
    float step = 0.1f;
    void PhysicsTick() override {
        glm::vec3 p = GetTransform().Position();
        GetTransform().SetPosition(p + glm::vec3(0, 0, step));
    }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Log = &events;
        physics = &PhysicsSystem::Of(*engine);
    }
    void TearDown() override {
        EngineTest::TearDown();
        g_Log = nullptr;
    }
    static int L(const char* name) { return Layers::NameToLayer(name); }

    SceneObject& Make(const std::string& name, const char* layer, glm::vec3 pos) {
        SceneObject& o = Scene().CreateObject(name);
        o.SetLayer(L(layer));
        o.GetTransform().SetPosition(pos);
        o.AddComponent<Probe>();
        return o;
    }
    CircleCollider& Circle(SceneObject& o, float r, bool trigger = false) {
        auto* c = o.AddComponent<CircleCollider>();
        c->SetRadius(r);
        c->SetTrigger(trigger);
        return *c;
    }
    BoxCollider& Box(SceneObject& o, glm::vec3 size, bool trigger = false) {
        auto* c = o.AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return *c;
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(events.begin(), events.end(), line)); }
    int IndexOf(const std::string& line) const {
        auto it = std::find(events.begin(), events.end(), line);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }
    // Runs one fixed step exactly (a frame of one fixed dt).
    void FixedFrame() { Step(Time::fixedDeltaTime()); }

    std::vector<std::string> events;
    PhysicsSystem* physics = nullptr;
};

TEST_F(PhysicsTest, LayersByName) {
    for (const char* n : {"Default", "Ally", "Enemy", "AllyAttack", "AllyAttackNoCollision", "EnemyAttack",
                          "EnemyAttackNoCollision", "EnemyAttackArea", "Obstacles", "Wall", "Ground", "ToNextStage",
                          "GiveUp", "Continue", "Trap"}) {
        int l = Layers::NameToLayer(n);
        ASSERT_GE(l, 0) << n;
        ASSERT_LT(l, kLayerCount);
        EXPECT_EQ(Layers::LayerToName(l), n);
    }
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(Layers::GetMask({"Obstacles", "Wall", "NoSuchLayer"}),
              Layers::Bit(L("Obstacles")) | Layers::Bit(L("Wall")));
}

TEST_F(PhysicsTest, WalkerEntersAndLeavesStaticTriggerAfterTheStep) {
    SceneObject& gate = Make("Gate", "GiveUp", {0, 0, 3});
    Box(gate, {2, 1, 1}, true);
    SceneObject& hero = Make("Hero", "Ally", {0, 0, 0});
    Circle(hero, 0.5f);
    hero.AddComponent<Walker>()->step = 0.1f;
    hero.GetComponent<Probe>()->frameHooks = true;
    EXPECT_EQ(physics->BodyOf(*gate.GetComponent<Collider>())->mode, PhysicsBody::Mode::Static);
    EXPECT_EQ(physics->BodyOf(*hero.GetComponent<Collider>())->mode, PhysicsBody::Mode::Driven);

    // The hero's edge reaches the gate's near edge (z = 2.5) after 20 steps of 0.1.
    float entered = -1, left = -1;
    for (int i = 0; i < 100 && left < 0; ++i) {
        events.clear();
        FixedFrame();
        if (Count("Hero.OverlapBegin:Gate")) {
            entered = hero.GetTransform().Position().z;
            // Delivered after the step of this frame's PhysicsTick and before its Tick.
            EXPECT_LT(IndexOf("Hero.PhysicsTick"), IndexOf("Hero.OverlapBegin:Gate"));
            EXPECT_LT(IndexOf("Hero.OverlapBegin:Gate"), IndexOf("Hero.Tick"));
            EXPECT_EQ(Count("Gate.OverlapBegin:Hero"), 1);
        }
        if (Count("Hero.OverlapEnd:Gate")) {
            left = hero.GetTransform().Position().z;
            EXPECT_EQ(Count("Gate.OverlapEnd:Hero"), 1);
        }
    }
    // Touching counts: it enters when its edge reaches the gate and leaves once past it.
    EXPECT_NEAR(entered, 2.0f, 0.02f);
    EXPECT_NEAR(left, 4.1f, 0.02f);
}

TEST_F(PhysicsTest, HandlersMayDisableAndTeleportDuringDelivery) {
    SceneObject& trap = Make("Trap", "Trap", {0, 0, 0});
    Circle(trap, 1.f, true);
    SceneObject& a = Make("A", "Enemy", {0, 0, 3});
    Circle(a, 0.5f);
    SceneObject& b = Make("B", "Enemy", {5, 0, 3});
    Circle(b, 0.5f);
    // On entering, A teleports itself out and B's collider is switched off.
    trap.GetComponent<Probe>()->onOverlapBegin = [&](Collider& other) {
        if (other.Name() == "A") other.GetTransform().SetPosition({0, 0, 20});
        if (other.Name() == "B") other.SetEnabled(false);
    };
    a.GetTransform().SetPosition({0, 0, 0.5f});
    b.GetTransform().SetPosition({0.5f, 0, 0});
    FixedFrame();
    EXPECT_EQ(Count("Trap.OverlapBegin:A"), 1);
    EXPECT_EQ(Count("Trap.OverlapBegin:B"), 1);
    // B's end came at once, from inside the delivery; A's comes after the next step.
    EXPECT_EQ(Count("Trap.OverlapEnd:B"), 1);
    EXPECT_EQ(Count("B.OverlapEnd:Trap"), 1);
    EXPECT_EQ(Count("Trap.OverlapEnd:A"), 0);
    FixedFrame();
    EXPECT_EQ(Count("Trap.OverlapEnd:A"), 1);
    EXPECT_EQ(Count("A.OverlapEnd:Trap"), 1);
    EXPECT_EQ(Count("Trap.OverlapBegin:A"), 1);
}

TEST_F(PhysicsTest, AThrowingHandlerIsLoggedAndTheOthersStillHearTheEvent) {
    SceneObject& trap = Make("Trap", "Trap", {0, 0, 0});
    Circle(trap, 1.f, true);
    SceneObject& a = Make("A", "Enemy", {0, 0, 3});
    Circle(a, 0.5f);
    SceneObject& b = Make("B", "Enemy", {5, 0, 3});
    Circle(b, 0.5f);
    trap.GetComponent<Probe>()->onOverlapBegin = [](Collider&) { throw std::runtime_error("no such card"); };
    a.GetTransform().SetPosition({0, 0, 0.5f});
    b.GetTransform().SetPosition({0.5f, 0, 0});
    FixedFrame();
    EXPECT_EQ(Count("Trap.OverlapBegin:A"), 1);
    EXPECT_EQ(Count("Trap.OverlapBegin:B"), 1);
    EXPECT_EQ(Count("A.OverlapBegin:Trap"), 1);
    EXPECT_EQ(Count("B.OverlapBegin:Trap"), 1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Probe on 'Trap' failed in OnOverlapBegin: no such card"));
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

TEST_F(PhysicsTest, IgnoreMatrixHoldsForContactsTriggersAndQueries) {
    physics->IgnoreLayerCollision(L("Ally"), L("AllyAttack"));
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(L("AllyAttack"), L("Ally")));
    SceneObject& hero = Make("Hero", "Ally", {0, 0, 0});
    Circle(hero, 0.5f);
    // Overlapping the hero: an own-side shot (ignored) and an enemy shot, as triggers and solids.
    Circle(Make("OwnShot", "AllyAttack", {0.3f, 0, 0}), 0.3f, true);
    Circle(Make("OwnBlock", "AllyAttack", {-0.3f, 0, 0}), 0.3f, false);
    Circle(Make("EnemyShot", "EnemyAttack", {0, 0, 0.3f}), 0.3f, true);
    Circle(Make("EnemyBlock", "EnemyAttack", {0, 0, -0.3f}), 0.3f, false);
    FixedFrame();
    EXPECT_EQ(Count("Hero.OverlapBegin:EnemyShot"), 1);
    EXPECT_EQ(Count("Hero.ContactBegin:EnemyBlock"), 1);
    EXPECT_EQ(Count("Hero.OverlapBegin:OwnShot"), 0);
    EXPECT_EQ(Count("Hero.ContactBegin:OwnBlock"), 0);

    // Queries from an AllyAttack shot do not see the hero; a plain mask query does.
    QueryFilter fromShot{kAllLayers, true, L("AllyAttack")};
    auto seen = physics->OverlapCircle({0, 0, 0}, 0.1f, fromShot);
    for (Collider* c : seen) EXPECT_NE(c->Name(), "Hero");
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast({-5, 0, 2}, {1, 0, 0}, hit, PhysicsSystem::kUnlimited,
                                  QueryFilter{Layers::Bit(L("Ally")), true, L("AllyAttack")}));
    EXPECT_TRUE(physics->Raycast({-5, 0, 0}, {1, 0, 0}, hit, PhysicsSystem::kUnlimited, QueryFilter{Layers::Bit(L("Ally"))}));
    EXPECT_EQ(hit.collider->Name(), "Hero");
    EXPECT_FALSE(physics->Raycast({-5, 0, 0}, {1, 0, 0}, hit, PhysicsSystem::kUnlimited,
                                  QueryFilter{Layers::Bit(L("Ally")), true, L("AllyAttack")}));

    // Ignoring a touching pair ends it; allowing it again begins it after the next step.
    physics->IgnoreLayerCollision(L("Ally"), L("EnemyAttack"));
    events.clear();
    FixedFrame();
    EXPECT_EQ(Count("Hero.OverlapEnd:EnemyShot"), 1);
    EXPECT_EQ(Count("Hero.ContactEnd:EnemyBlock"), 1);
    physics->IgnoreLayerCollision(L("Ally"), L("EnemyAttack"), false);
    events.clear();
    FixedFrame();
    EXPECT_EQ(Count("Hero.OverlapBegin:EnemyShot"), 1);

    // A layer changed at run time is filtered by its new layer.
    hero.SetLayer(L("AllyAttack"));
    events.clear();
    FixedFrame();
    EXPECT_EQ(Count("Hero.OverlapBegin:OwnShot"), 1);
}

TEST_F(PhysicsTest, RayReturnsTheFirstHit) {
    // Three walls across the +x axis; the middle one is an obstacle.
    Box(Make("W3", "Wall", {3, 0, 0}), {1, 1, 4});
    Box(Make("O6", "Obstacles", {6, 0, 0}), {1, 1, 4});
    Box(Make("W9", "Wall", {9, 0, 0}), {1, 1, 4});
    Circle(Make("Sensor", "Trap", {1, 0, 0}), 0.25f, true);
    RaycastHit hit;
    LayerMask walls = Layers::GetMask({"Wall", "Obstacles"});
    struct Case {
        glm::vec3 origin, dir;
        float max;
        LayerMask mask;
        const char* expect;  // null: no hit
        float distance;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, PhysicsSystem::kUnlimited, walls, "W3", 2.5f},
        {{0, 0, 0}, {1, 0, 0}, PhysicsSystem::kUnlimited, kAllLayers, "Sensor", 0.75f},
        {{0, 0, 0}, {1, 0, 0}, PhysicsSystem::kUnlimited, Layers::GetMask({"Obstacles"}), "O6", 5.5f},
        {{0, 0, 0}, {1, 0, 0}, 2.0f, walls, nullptr, 0},
        {{20, 0, 0}, {-1, 0, 0}, PhysicsSystem::kUnlimited, walls, "W9", 10.5f},
        {{0, 0, 0}, {-1, 0, 0}, PhysicsSystem::kUnlimited, walls, nullptr, 0},
        // Pitched 45 degrees down: the ground-plane distance 2.5 is sqrt(2) times longer in 3D.
        {{0, 0.5f, 0}, {1, -1, 0}, PhysicsSystem::kUnlimited, walls, "W3", 2.5f * std::sqrt(2.f)},
        // Far away, unlimited length.
        {{-5000, 0, 0}, {1, 0, 0}, PhysicsSystem::kUnlimited, walls, "W3", 5002.5f},
    };
    for (const Case& c : cases) {
        bool got = physics->Raycast(c.origin, c.dir, hit, c.max, QueryFilter{c.mask});
        if (!c.expect) {
            EXPECT_FALSE(got) << c.origin.x;
            continue;
        }
        ASSERT_TRUE(got) << c.expect;
        EXPECT_EQ(hit.collider->Name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.expect;
    }
    // Normal points back at the ray.
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsSystem::kUnlimited, QueryFilter{walls}));
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);

    // A wall placed after it was made is found where it now stands, before any step.
    SceneObject& moved = Make("Moved", "Wall", {0, 0, 0});
    Box(moved, {1, 1, 1});
    moved.GetTransform().SetPosition({0, 0, -10});
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, -1}, hit, PhysicsSystem::kUnlimited, QueryFilter{walls}));
    EXPECT_NEAR(hit.distance, 9.5f, 0.02f);

    // Straight up from below the ground: is this ground point inside an obstacle?
    ASSERT_TRUE(physics->Raycast({6, -100, 1.5f}, {0, 1, 0}, hit, 1000.f, QueryFilter{walls}));
    EXPECT_EQ(hit.collider->Name(), "O6");
    EXPECT_NEAR(hit.distance, 100.f, 1e-3f);
    EXPECT_FALSE(physics->Raycast({6, -100, 2.5f}, {0, 1, 0}, hit, 1000.f, QueryFilter{walls}));
    EXPECT_FALSE(physics->Raycast({6, -100, 1.5f}, {0, 1, 0}, hit, 50.f, QueryFilter{walls}));
    EXPECT_FALSE(physics->Raycast({6, -100, 1.5f}, {0, -1, 0}, hit, 1000.f, QueryFilter{walls}));
}

TEST_F(PhysicsTest, OverlapReturnsEveryCollider) {
    // One actor with two child colliders, a second actor, a box whose bounds but not shape
    // reach the circle, and a far one.
    SceneObject& actor = Make("Actor", "Enemy", {0, 0, 0});
    SceneObject& body = actor.CreateChild("Body");
    body.SetLayer(L("Enemy"));
    Circle(body, 0.5f);
    SceneObject& head = actor.CreateChild("Head");
    head.SetLayer(L("Enemy"));
    head.GetTransform().SetLocalPosition({0, 0, 0.6f});
    Circle(head, 0.3f, true);
    Circle(Make("Other", "Enemy", {1.2f, 0, 0}), 0.5f);
    Box(Make("Corner", "Enemy", {-2.6f, 0, 2.6f}), {2, 1, 2});  // corner at (-1.6, 1.6)
    Circle(Make("Far", "Enemy", {10, 0, 0}), 0.5f);
    Circle(Make("Friend", "Ally", {0.2f, 0, 0}), 0.5f);

    auto names = [](const std::vector<Collider*>& list) {
        std::vector<std::string> n;
        for (Collider* c : list) n.push_back(c->Name());
        std::sort(n.begin(), n.end());
        return n;
    };
    // Circle of radius 2 at the origin: the corner box's bounds overlap it, its shape does not
    // (the corner is sqrt(2) * 1.6 = 2.26 away).
    auto hits = physics->OverlapCircle({0, 0, 0}, 2.f, QueryFilter{Layers::Bit(L("Enemy"))});
    EXPECT_EQ(names(hits), (std::vector<std::string>{"Body", "Head", "Other"}));
    hits = physics->OverlapCircle({0, 0, 0}, 2.4f, QueryFilter{Layers::Bit(L("Enemy"))});
    EXPECT_EQ(names(hits), (std::vector<std::string>{"Body", "Corner", "Head", "Other"}));
    hits = physics->OverlapCircle({0, 0, 0}, 2.f, QueryFilter{Layers::Bit(L("Enemy")), false});
    EXPECT_EQ(names(hits), (std::vector<std::string>{"Body", "Other"}));
    EXPECT_EQ(names(physics->OverlapPoint({0, 0, 0.7f})), (std::vector<std::string>{"Head"}));

    // Every collider below the actor switched off leaves the queries; back on, it returns.
    Physics::SetCollidersEnabled(actor, false);
    EXPECT_EQ(names(physics->OverlapCircle({0, 0, 0}, 2.f, QueryFilter{Layers::Bit(L("Enemy"))})),
              (std::vector<std::string>{"Other"}));
    Physics::SetCollidersEnabled(actor, true);
    EXPECT_EQ(physics->OverlapCircle({0, 0, 0}, 2.f, QueryFilter{Layers::Bit(L("Enemy"))}).size(), 3u);
}

TEST_F(PhysicsTest, DisablingOrDestroyingATouchingColliderEndsItsPairsAtOnce) {
    SceneObject& zone = Make("Zone", "Trap", {0, 0, 0});
    Circle(zone, 2.f, true);
    SceneObject& a = Make("A", "Enemy", {0.5f, 0, 0});
    Collider& ca = Circle(a, 0.5f);
    SceneObject& b = Make("B", "Enemy", {-0.5f, 0, 0});
    Circle(b, 0.5f);
    FixedFrame();
    ASSERT_EQ(Count("Zone.OverlapBegin:A"), 1);
    ASSERT_EQ(Count("A.ContactBegin:B"), 1);

    events.clear();
    ca.SetEnabled(false);  // outside any step: delivered inside this call
    EXPECT_EQ(Count("Zone.OverlapEnd:A"), 1);
    EXPECT_EQ(Count("A.OverlapEnd:Zone"), 1);
    EXPECT_EQ(Count("B.ContactEnd:A"), 1);
    EXPECT_EQ(Count("A.ContactEnd:B"), 1);

    events.clear();
    ca.SetEnabled(true);
    EXPECT_TRUE(events.empty());
    FixedFrame();
    EXPECT_EQ(Count("Zone.OverlapBegin:A"), 1);

    // Destroying (at the end of the frame) and deactivating raise the ends the same way.
    events.clear();
    engine->Destroy(&a);
    Step();
    EXPECT_EQ(Count("Zone.OverlapEnd:A"), 1);
    EXPECT_EQ(Count("B.ContactEnd:A"), 1);
    events.clear();
    b.SetActive(false);
    EXPECT_EQ(Count("Zone.OverlapEnd:B"), 1);
    EXPECT_EQ(physics->ColliderCount(), 1u);
}

TEST_F(PhysicsTest, UnloadingASceneRaisesNoEndEvents) {
    Circle(Make("Zone", "Trap", {0, 0, 0}), 2.f, true);
    Circle(Make("A", "Enemy", {0.5f, 0, 0}), 0.5f);
    FixedFrame();
    ASSERT_EQ(Count("Zone.OverlapBegin:A"), 1);
    events.clear();
    engine->UnloadScene(Scene());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(physics->ColliderCount(), 0u);
    EXPECT_EQ(physics->BodyCount(), 0u);
}

TEST_F(PhysicsTest, SwitchingTriggerAtRunTime) {
    SceneObject& wall = Make("Wall", "Wall", {0, 0, 0});
    Collider& w = Box(wall, {1, 1, 1});
    SceneObject& minion = Make("Minion", "Ally", {0.8f, 0, 0});
    Collider& m = Circle(minion, 0.5f);
    FixedFrame();
    EXPECT_EQ(Count("Minion.ContactBegin:Wall"), 1);
    events.clear();
    Physics::SetCollidersTrigger(minion, true);
    EXPECT_TRUE(m.IsTrigger());
    EXPECT_EQ(Count("Minion.ContactEnd:Wall"), 1);
    FixedFrame();
    EXPECT_EQ(Count("Minion.OverlapBegin:Wall"), 1);
    EXPECT_EQ(Count("Wall.OverlapBegin:Minion"), 1);
    (void)w;
}

TEST_F(PhysicsTest, RigidbodyIsStoppedByWallsAndPushedByForces) {
    Box(Make("Wall", "Wall", {0, 0, 3}), {10, 1, 1});  // near face at z = 2.5
    SceneObject& hero = Make("Hero", "Ally", {0, 0, 0});
    auto* rb = hero.AddComponent<Rigidbody>();
    Circle(hero, 0.5f);
    hero.AddComponent<Walker>()->step = 0.1f;
    EXPECT_EQ(physics->BodyOf(*hero.GetComponent<Collider>())->mode, PhysicsBody::Mode::Solved);
    for (int i = 0; i < 60; ++i) FixedFrame();
    EXPECT_EQ(Count("Hero.ContactBegin:Wall"), 1);
    EXPECT_NEAR(hero.GetTransform().Position().z, 2.0f, 0.05f);  // stands at the wall
    hero.GetComponent<Walker>()->SetEnabled(false);

    // A force along x moves it along the wall; drag slows it down again.
    rb->SetDrag(0.f);
    rb->AddForce({50, 0, 0});  // 50 N on 1 kg for one step of 0.02 s: 1 unit per second
    FixedFrame();
    EXPECT_NEAR(rb->Velocity().x, 1.f, 1e-3f);
    float x0 = hero.GetTransform().Position().x;
    for (int i = 0; i < 50; ++i) FixedFrame();
    EXPECT_NEAR(hero.GetTransform().Position().x - x0, 1.f, 0.05f);
    rb->AddForce({0, 0, -2}, ForceMode::VelocityChange);
    FixedFrame();
    EXPECT_LT(hero.GetTransform().Position().z, 2.f);
    rb->SetDrag(10.f);
    for (int i = 0; i < 100; ++i) FixedFrame();
    EXPECT_LT(glm::length(rb->Velocity()), 0.01f);
}

// The ground under a stage is one box the size of the field: every body stands inside it. It
// must not push a solved body out to its nearest edge (a ghost flying by force ended pressed
// half into the side wall that edge lies on), and its contacts are still told (a lobbed cast
// lands on it).
TEST_F(PhysicsTest, AFloorHoldsNobodyAsideButItsContactsAreTold) {
    Box(Make("Ground", "Ground", {0, 0, 0}), {10, 0.1f, 20});  // edges at x = +-5
    Box(Make("Wall", "Wall", {-6, 0, 0}), {2, 1, 20});        // face at x = -5
    SceneObject& ghost = Make("Ghost", "Enemy", {-3, 0, 0});
    auto* rb = ghost.AddComponent<Rigidbody>();
    rb->SetDrag(0.f);
    Circle(ghost, 0.4f);
    for (int i = 0; i < 30; ++i) FixedFrame();
    EXPECT_EQ(Count("Ghost.ContactBegin:Ground"), 1);
    EXPECT_EQ(Count("Ground.ContactBegin:Ghost"), 1);
    EXPECT_NEAR(ghost.GetTransform().Position().x, -3.f, 1e-4f) << "the floor pushed the body aside";
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.f, 1e-4f);

    // A wall still stops it, with its centre a radius from the face.
    rb->SetVelocity({-3, 0, 0});
    for (int i = 0; i < 60; ++i) FixedFrame();
    EXPECT_EQ(Count("Ghost.ContactBegin:Wall"), 1);
    EXPECT_NEAR(ghost.GetTransform().Position().x, -4.6f, 0.03f);

    // Made an ordinary layer, the same box pushes the body out to its nearest edge.
    physics->SetFloorLayers(0);
    rb->SetVelocity({0, 0, 0});
    ghost.GetTransform().SetPosition({-3, 0, 0});
    for (int i = 0; i < 30; ++i) FixedFrame();
    EXPECT_LT(ghost.GetTransform().Position().x, -4.f);
}

TEST_F(PhysicsTest, SleepingBodyTeleportedOutOfATriggerGetsItsEnd) {
    SceneObject& zone = Make("Zone", "Trap", {0, 0, 0});
    Circle(zone, 2.f, true);
    SceneObject& rock = Make("Rock", "Enemy", {0, 0, 0});
    rock.AddComponent<Rigidbody>();
    Circle(rock, 0.5f);
    for (int i = 0; i < 100; ++i) FixedFrame();  // long enough for Box2D to put it to sleep
    ASSERT_EQ(Count("Rock.OverlapBegin:Zone"), 1);
    rock.GetTransform().SetPosition({30, 0, 0});
    FixedFrame();
    EXPECT_EQ(Count("Rock.OverlapEnd:Zone"), 1);
    EXPECT_NEAR(rock.GetTransform().Position().x, 30.f, 1e-4f);
}

TEST_F(PhysicsTest, NothingMovesOrFiresAtTimeScaleZero) {
    SceneObject& zone = Make("Zone", "Trap", {0, 0, 0});
    Circle(zone, 1.f, true);
    SceneObject& shot = Make("Shot", "EnemyAttack", {0, 0, -3});
    Circle(shot, 0.2f, true);
    SceneObject& rock = Make("Rock", "Enemy", {5, 0, 0});
    auto* rb = rock.AddComponent<Rigidbody>();
    Circle(rock, 0.5f);
    FixedFrame();
    rb->SetVelocity({1, 0, 0});
    Time::SetTimeScale(0);
    shot.GetTransform().SetPosition({0, 0, 0});
    StepFrames(30);
    EXPECT_EQ(Count("Zone.OverlapBegin:Shot"), 0);
    EXPECT_FLOAT_EQ(rock.GetTransform().Position().x, 5.f);
    Time::SetTimeScale(1);
    FixedFrame();
    EXPECT_EQ(Count("Zone.OverlapBegin:Shot"), 1);
    EXPECT_GT(rock.GetTransform().Position().x, 5.f);
}

TEST_F(PhysicsTest, ChildCollidersFollowTheirObjectAndRotateWithIt) {
    SceneObject& door = Make("Door", "ToNextStage", {0, 0, 10});
    Box(door, {4, 1, 0.5f});
    door.GetTransform().SetEulerAngles({0, 90, 0});  // now 0.5 wide along x and 4 deep along z
    FixedFrame();
    EXPECT_TRUE(physics->CheckPoint({0, 0, 11.5f}));
    EXPECT_FALSE(physics->CheckPoint({1.5f, 0, 10}));

    SceneObject& actor = Make("Actor", "Enemy", {0, 0, 0});
    SceneObject& area = actor.CreateChild("Area");
    area.SetLayer(L("EnemyAttackArea"));
    area.GetTransform().SetLocalPosition({0, 0, 2});
    Circle(area, 0.5f, true);
    actor.GetTransform().SetEulerAngles({0, 90, 0});  // the area swings to +x
    actor.GetTransform().SetPosition({3, 0, 0});
    FixedFrame();
    auto outlines = physics->Outlines();
    bool found = false;
    for (auto& o : outlines)
        if (o.collider.Get() && o.collider->Name() == "Area") {
            found = true;
            EXPECT_NEAR(o.center.x, 5.f, 1e-3f);
            EXPECT_NEAR(o.center.y, 0.f, 1e-3f);
            EXPECT_TRUE(o.isTrigger);
        }
    EXPECT_TRUE(found);
}

}  // namespace

namespace {

// Static bodies are not looked at in steps where nothing they hang on moved; one that did move
// follows: by its own transform, by an ancestor's, by a new parent's, and after a step in which
// nothing moved at all.
TEST_F(PhysicsTest, AStaticBodyFollowsEveryWayItsPoseChanges) {
    SceneObject& holder = Scene().CreateObject("Holder");
    SceneObject& wall = holder.CreateChild("Wall");
    wall.SetLayer(L("Wall"));
    Box(wall, {1, 1, 1});
    SceneObject& other = Scene().CreateObject("Other");
    other.GetTransform().SetPosition({0, 0, 20});
    FixedFrame();
    auto bodyAt = [&] {
        b2Vec2 p = physics->BodyOf(*wall.GetComponent<Collider>())->body->GetPosition();
        return glm::vec2(p.x, p.y);
    };
    struct Case {
        const char* how;
        std::function<void()> move;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"nothing moved", [] {}, {0, 0}},
        {"its own transform", [&] { wall.GetTransform().SetPosition({2, 0, 0}); }, {2, 0}},
        {"its parent's", [&] { holder.GetTransform().SetLocalPosition({1, 0, 1}); }, {3, 1}},
        {"a new parent", [&] { wall.SetParent(&other, false); }, {2, 20}},
        {"the new parent's", [&] { other.GetTransform().SetPosition({0, 0, 10}); }, {2, 10}},
        {"its own turn", [&] { wall.GetTransform().SetLocalEulerAngles({0, 90, 0}); }, {2, 10}},
    };
    for (const Case& c : cases) {
        c.move();
        FixedFrame();
        glm::vec2 at = bodyAt();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.how;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.how;
    }
    EXPECT_NEAR(std::fabs(physics->BodyOf(*wall.GetComponent<Collider>())->body->GetAngle()), glm::radians(90.f), 1e-3f)
        << "turned on the ground plane";
}

}  // namespace
