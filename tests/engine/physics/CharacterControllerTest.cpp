/*
 * Drives CharacterController through small scenes of boxes and circles and checks where each move
 * leaves it, what flags it raises and how it copes with starting inside an obstacle. Scenes are
 * flat: x and z carry the movement, and expected positions are mostly a face or edge minus the
 * character's radius, with a small slack below for the gap the controller keeps. Later tests drive
 * it through ThirdPersonCharacter and then a NavAgent, which supplies the velocity. Moves take
 * effect at once, while Step() sets the frame time that the speed-based calls depend on.
 */
#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Random.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Distance in the xz plane from p to an unturned box, 0 when p is inside; y is ignored. For p
// (1.5, 0, 0.1) and a 2 by 2 box at the origin, dx is 1.5 - 1 = 0.5 and dz is clamped to 0, giving
// 0.5. A yawed box would be measured wrongly, so pass only boxes with yaw 0.
float DistToBox(glm::vec3 p, glm::vec3 center, glm::vec3 size) {
    float dx = std::max(std::fabs(p.x - center.x) - size.x / 2, 0.f);
    float dz = std::max(std::fabs(p.z - center.z) - size.z / 2, 0.f);
    return std::hypot(dx, dz);
}

class CharacterControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        physics = &PhysicsSystem::Of(*engine);
    }
    static int L(const char* name) { return Layers::NameToLayer(name); }
    // The yaw is in degrees about the y axis. The layer decides what the box means to a character,
    // so each test picks it by name.
    SceneObject& AddBox(const char* layer, glm::vec3 pos, glm::vec3 size, float yaw = 0, bool trigger = false) {
        SceneObject& o = Scene().CreateObject(std::string(layer) + "Box");
        o.SetLayer(L(layer));
        o.GetTransform().SetPosition(pos);
        if (yaw != 0) o.GetTransform().SetEulerAngles({0, yaw, 0});
        auto* c = o.AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return o;
    }
    SceneObject& AddCircle(const char* layer, glm::vec3 pos, float r) {
        SceneObject& o = Scene().CreateObject(std::string(layer) + "Circle");
        o.SetLayer(L(layer));
        o.GetTransform().SetPosition(pos);
        o.AddComponent<CircleCollider>()->SetRadius(r);
        return o;
    }
    // An enemy-like walker: its own capsule on "Enemy" and a controller of radius 0.5.
    CharacterController& AddCharacter(glm::vec3 pos, const char* layer = "Enemy") {
        SceneObject& o = Scene().CreateObject("Walker");
        o.SetLayer(L(layer));
        o.GetTransform().SetPosition(pos);
        o.AddComponent<CapsuleCollider>()->SetRadius(0.5f);
        auto* cc = o.AddComponent<CharacterController>();
        cc->SetRadius(0.5f);
        return *cc;
    }
    glm::vec3 Pos(const CharacterController& cc) const { return cc.GetTransform().Position(); }

    PhysicsSystem* physics = nullptr;
};

}  // namespace

// The three long moves must end at the same place as each other: the 1000 case would show a
// controller that tests only its end point and jumps the wall.
TEST_F(CharacterControllerTest, StopsAtAWallHoweverFarTheMove) {
    AddBox("Wall", {3, 0, 0}, {1, 1, 10});
    for (float distance : {1.f, 2.5f, 10.f, 1000.f}) {
        auto& cc = AddCharacter({0, 0, 0});
        int flags = cc.Move({distance, 0, 0});
        float x = Pos(cc).x;
        // 1.9 only separates the free case (1) from the blocked ones (2.5 and up); no tested
        // distance lies near the limit of 2.
        if (distance < 1.9f) {
            EXPECT_NEAR(x, distance, 1e-4f);
            EXPECT_EQ(flags & CharacterController::Sides, 0);
        } else {
            // Wall face at 2.5, radius 0.5: the centre rests just short of 2.
            EXPECT_LE(x, 2.f) << distance;
            EXPECT_GT(x, 2.f - 0.05f) << distance;
            EXPECT_NE(flags & CharacterController::Sides, 0);
        }
        // Each distance starts from a fresh walker at the origin, so the last one is removed and a
        // step run before the next is added.
        engine->Destroy(&cc.Owner());
        Step();
    }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItMeetsAtAnAngle) {
    AddBox("Wall", {3, 0, 0}, {1, 1, 20});
    auto& cc = AddCharacter({0, 0, 0});
    // Contact comes at about (2, 2). The remaining (2, 2) loses its x part to the wall and keeps
    // its z part, which ends at z 4.
    cc.Move({4, 0, 4});
    glm::vec3 p = Pos(cc);
    EXPECT_LE(p.x, 2.f);
    EXPECT_GT(p.x, 1.95f);
    // Two units of the x part were stopped; the z part slides on in full.
    EXPECT_NEAR(p.z, 4.f, 0.05f);
    // Walking along the wall while touching it is not held up by it.
    cc.Move({0, 0, 3});
    EXPECT_NEAR(Pos(cc).z, 7.f, 1e-3f);
    // Compared with the earlier x rather than with 2, so a slide that drifts away from the wall or
    // into it would fail.
    EXPECT_NEAR(Pos(cc).x, p.x, 1e-4f);
}

TEST_F(CharacterControllerTest, RoundObstaclesAndTurnedBoxesStopAndDeflect) {
    AddCircle("Obstacles", {0, 0, 3}, 1.f);
    auto& head = AddCharacter({0, 0, 0});
    head.Move({0, 0, 5});
    EXPECT_NEAR(Pos(head).z, 1.5f, 0.05f) << "head-on: stops at radius + radius";
    EXPECT_LE(Pos(head).z, 1.5f);

    // 0.9 off the axis is inside the summed radii of 1.5, so the circle is met at z = 3 -
    // sqrt(2.25 - 0.81) = 1.8, on its +x side.
    auto& glance = AddCharacter({0.9f, 0, 0});
    glance.Move({0, 0, 6});
    glm::vec3 g = Pos(glance);
    EXPECT_GT(g.x, 0.9f) << "deflected sideways round the obstacle";
    EXPECT_GE(glm::distance(glm::vec2(g.x, g.z), glm::vec2(0, 3)), 1.5f - 1e-3f);

    // A box turned 45 degrees: its corner points at the character.
    AddBox("Obstacles", {10, 0, 3}, {2, 1, 2}, 45.f);
    auto& corner = AddCharacter({10, 0, 0});
    corner.Move({0, 0, 5});
    // Half the diagonal of a 2 by 2 box is sqrt(2), so the corner lies at z 1.586 and the centre
    // should stop near 1.086.
    float cornerZ = 3.f - std::sqrt(2.f);
    EXPECT_LE(Pos(corner).z, cornerZ - 0.5f + 1e-3f);
    EXPECT_GT(Pos(corner).z, cornerZ - 0.5f - 0.05f);
}

TEST_F(CharacterControllerTest, ConcaveCornerHoldsTheCharacter) {
    AddBox("Wall", {3, 0, 0}, {1, 1, 10});
    AddBox("Wall", {0, 0, 3}, {10, 1, 1});
    auto& cc = AddCharacter({0, 0, 0});
    // The moves add up to (20, 26), far past both walls. Repeating them shows that pressing into
    // the corner does not creep through, even though sliding off one wall leads into the other.
    for (int i = 0; i < 20; ++i) cc.Move({1, 0, 1.3f});
    glm::vec3 p = Pos(cc);
    EXPECT_LE(p.x, 2.f);
    EXPECT_LE(p.z, 2.f);
    EXPECT_GT(p.x, 1.9f);
    EXPECT_GT(p.z, 1.9f);
}

// Random walking in a closed room full of props never leaves the character inside any of them.
TEST_F(CharacterControllerTest, RandomWalkNeverEntersAnObstacle) {
    struct B {
        glm::vec3 c, s;
        float yaw;
    } boxes[] = {
        {{0, 0, 6}, {12, 1, 0.5f}, 0},  {{0, 0, -6}, {12, 1, 0.5f}, 0}, {{6, 0, 0}, {0.5f, 1, 12}, 0},
        {{-6, 0, 0}, {0.5f, 1, 12}, 0}, {{2, 0, 2}, {1, 1, 1}, 30},     {{-2, 0, -1}, {2, 1, 0.3f}, 70},
    };
    for (auto& b : boxes) AddBox(b.yaw == 0 ? "Wall" : "Obstacles", b.c, b.s, b.yaw);
    AddCircle("Obstacles", {-3, 0, 3}, 0.8f);
    AddCircle("Obstacles", {3, 0, -3}, 0.4f);
    auto& cc = AddCharacter({0, 0, 0});
    RandomGenerator rng(7);
    // The mask names only the solid layers, so the walker's own capsule on "Enemy" is not found by
    // the query.
    QueryFilter solid{Layers::GetMask({"Wall", "Obstacles"}), false, -1};
    for (int i = 0; i < 600; ++i) {
        // Moves are up to 3 long while the walls are 0.5 thick, so a step could leap a wall if the
        // path were not swept. The fixed seed makes a failing step repeatable.
        float angle = rng.Range(0.f, 6.2831853f);
        float len = rng.Range(0.f, 3.f);
        cc.Move({std::cos(angle) * len, 0, std::sin(angle) * len});
        glm::vec3 p = Pos(cc);
        // The query circle is 0.002 smaller than the controller, so resting contact does not count
        // as an overlap.
        ASSERT_TRUE(physics->OverlapCircle(p, 0.5f - 2e-3f, solid).empty()) << "step " << i << " at " << p.x << ", " << p.z;
        // A walker that got right outside would overlap nothing, so the bounds are checked as
        // well.
        ASSERT_LT(std::fabs(p.x), 6.f);
        ASSERT_LT(std::fabs(p.z), 6.f);
    }
}

TEST_F(CharacterControllerTest, TriggersIgnoredLayersGroundAndItsOwnCollidersDoNotBlock) {
    // This box spans x 1.5 to 2.5, squarely across the first move, and only its trigger flag lets
    // the walker through.
    AddBox("Trap", {2, 0, 0}, {1, 1, 4}, 0, /*trigger*/ true);
    AddBox("Ground", {0, 0, 0}, {40, 1, 40});
    AddBox("Obstacles", {0, 0, 4}, {4, 1, 1});
    auto& cc = AddCharacter({0, 0, 0});
    cc.Move({5, 0, 0});
    EXPECT_NEAR(Pos(cc).x, 5.f, 1e-4f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NE(cc.collisionFlags() & CharacterController::Below, 0);

    // Without this rule the ghost would be held near z 3, the box face at 3.5 less the radius.
    physics->IgnoreLayerCollision(L("Enemy"), L("Obstacles"));
    auto& ghost = AddCharacter({0, 0, 0});
    ghost.Move({0, 0, 8});
    EXPECT_NEAR(Pos(ghost).z, 8.f, 1e-4f) << "the matrix says enemies pass obstacles";

    // The layer rule is lifted again before the move, leaving the mask as the only reason to pass.
    // The path is at x 2.19 when z is 4.5, just 0.19 from the box and so within the radius.
    cc.SetCollisionMask(Layers::GetMask({"Wall"}));
    physics->IgnoreLayerCollision(L("Enemy"), L("Obstacles"), false);
    cc.Move({-5, 0, 8});
    EXPECT_NEAR(Pos(cc).z, 8.f, 1e-4f) << "obstacles left out of the controller's mask";
}

TEST_F(CharacterControllerTest, GroundedOnlyOverTheGround) {
    AddBox("Ground", {0, 0, 0}, {4, 1, 4});
    auto& cc = AddCharacter({0, 0, 0});
    // The ground reaches x 2. The first move ends over it at 1, the second at 6, where even the
    // near edge of the character is clear of it.
    cc.Move({1, 0, 0});
    EXPECT_TRUE(cc.isGrounded());
    cc.Move({5, 0, 0});
    EXPECT_FALSE(cc.isGrounded()) << "off the edge of the ground";
    EXPECT_EQ(cc.collisionFlags(), CharacterController::None);
}

TEST_F(CharacterControllerTest, AnOverlapIsPushedOut) {
    AddBox("Obstacles", {0, 0, 0}, {2, 1, 2});
    auto& cc = AddCharacter({0.8f, 0, 0.1f});
    // A zero move still resolves overlaps. The centre is 0.2 from the x face and 0.9 from the z
    // face, so it leaves along x and ends at 1 + 0.5.
    cc.Move({0, 0, 0});
    EXPECT_NEAR(Pos(cc).x, 1.5f, 0.02f) << "out through the nearest side (boxes are rounded by 0.01, as Box2D has them)";
    EXPECT_GE(DistToBox(Pos(cc), {0, 0, 0}, {2, 1, 2}), 0.5f - 1e-3f);
    // An obstacle moved onto the character pushes it aside at its next move.
    SceneObject& rock = AddCircle("Obstacles", {5, 0, 0}, 0.5f);
    auto& other = AddCharacter({5.6f, 0, 0});
    // No step runs before the move, so the controller has to see the rock's new place by itself.
    // The centres are 0.2 apart and must end at least 1 apart, the two radii together.
    rock.GetTransform().SetPosition({5.4f, 0, 0});
    other.Move({0, 0, 0.1f});
    EXPECT_GE(glm::distance(Pos(other), glm::vec3(5.4f, 0, 0)), 1.f - 1e-3f);
}

TEST_F(CharacterControllerTest, SimpleMoveUsesTheStepTimeAndReportsVelocity) {
    auto& cc = AddCharacter({0, 0, 0});
    Step();  // frame dt now 1/60
    // SimpleMove takes a speed, not a distance: 3 a second over 1/60 s is 0.05.
    cc.SimpleMove({3, 7, 0});
    EXPECT_NEAR(Pos(cc).x, 3.f / 60.f, 1e-5f);
    EXPECT_NEAR(Pos(cc).y, 0.f, 1e-6f) << "height is not simulated";
    EXPECT_NEAR(cc.velocity().x, 3.f, 1e-3f);
    Time::SetTimeScale(0);
    // The step after the time scale change makes the frame time zero for the next move.
    Step();
    cc.SimpleMove({3, 0, 0});
    EXPECT_NEAR(Pos(cc).x, 3.f / 60.f, 1e-5f) << "a frozen game does not walk";
}

TEST_F(CharacterControllerTest, ThirdPersonCharacterWalksAlongTheVelocityAndTurns) {
    SceneObject& o = Scene().CreateObject("Knight");
    o.SetLayer(L("Enemy"));
    auto* tpc = o.AddComponent<ThirdPersonCharacter>();
    ASSERT_NE(tpc->Controller(), nullptr) << "the controller comes with the character";
    tpc->SetTurnSpeed(90.f);
    Step();
    for (int i = 0; i < 30; ++i) {
        tpc->Move({2, 0, 0}, false, false);
        Step();
    }
    glm::vec3 p = o.GetTransform().Position();
    EXPECT_NEAR(p.x, 1.f, 1e-3f);
    // Yaw is 0 facing +z and 90 facing +x, the direction walked.
    float yaw = glm::degrees(std::atan2(o.GetTransform().Forward().x, o.GetTransform().Forward().z));
    EXPECT_NEAR(yaw, 45.f, 0.5f) << "half a second at 90 degrees a second";
    // No step runs here, so each call reuses the last frame time and may turn 1.5 degrees. Sixty
    // calls allow 90 degrees where 45 remain, which would end at 135 without a stop at the target.
    for (int i = 0; i < 60; ++i) tpc->Move({2, 0, 0}, true, true);
    yaw = glm::degrees(std::atan2(o.GetTransform().Forward().x, o.GetTransform().Forward().z));
    EXPECT_NEAR(yaw, 90.f, 0.01f) << "never turns past the direction";
    EXPECT_NEAR(o.GetTransform().Position().y, 0.f, 1e-6f) << "jump does nothing";
    glm::vec3 before = o.GetTransform().Position();
    tpc->Move({0, 0, 0}, false, false);
    EXPECT_EQ(o.GetTransform().Position(), before);
}

// The way enemies move through it: the agent steers, the character walks by the agent's
// desired velocity, the wall is never crossed and the goal is reached.
TEST_F(CharacterControllerTest, CharacterFollowsItsNavigationAgentAroundAWall) {
    NavigationSystem::Of(*engine);
    AddBox("Ground", {0, 0, 7}, {10, 1, 14});
    // The wall spans x -3.5 to 3.5 on ground reaching 5 each way, leaving a 1.5 wide gap at either
    // end. The straight line from start to goal runs through its middle.
    AddBox("Wall", {0, 0, 7}, {7, 1, 1});
    auto* surface = Scene().CreateObject("Surface").AddComponent<NavMeshSurface>();
    ASSERT_TRUE(surface->BuildNavMesh());

    SceneObject& o = Scene().CreateObject("Knight");
    o.SetLayer(L("Enemy"));
    o.GetTransform().SetPosition({0, 0, 2});
    auto* agent = o.AddComponent<NavAgent>();
    agent->SetSpeed(4.f);
    agent->SetStoppingDistance(0.3f);
    auto* tpc = o.AddComponent<ThirdPersonCharacter>();
    tpc->Controller()->SetRadius(0.4f);
    EXPECT_FALSE(agent->updatePosition()) << "the character moves the object";
    Step();
    ASSERT_TRUE(agent->SetDestination({0, 0, 12}));
    int frames = 0;
    // The frame limit, 15 seconds of play, keeps a stuck character from hanging the test; the
    // check after the loop tells arrival from running out.
    while (agent->hasPath() && frames < 900) {
        tpc->Move(agent->desiredVelocity(), false, false);
        Step();
        ++frames;
        ASSERT_GE(DistToBox(o.GetTransform().Position(), {0, 0, 7}, {7, 1, 1}), 0.4f - 1e-3f) << "frame " << frames;
    }
    EXPECT_LT(frames, 900);
    // The agent may stop 0.3 short, so arrival is judged with a wider margin.
    EXPECT_LT(glm::distance(o.GetTransform().Position(), glm::vec3(0, 0, 12)), 0.6f);
}

TEST_F(CharacterControllerTest, ACopyKeepsTheSettings) {
    SceneObject tmpl("Template");
    auto* cc = tmpl.AddComponent<CharacterController>();
    cc->SetRadius(0.8f);
    cc->SetSkinWidth(0.02f);
    SceneObject* copy = engine->Instantiate(tmpl, nullptr);
    auto* c2 = copy->GetComponent<CharacterController>();
    ASSERT_NE(c2, nullptr);
    EXPECT_FLOAT_EQ(c2->radius(), 0.8f);
    EXPECT_FLOAT_EQ(c2->skinWidth(), 0.02f);
}
