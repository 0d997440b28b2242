#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

float Dist2D(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Distance from a point to an axis-aligned box footprint (0 inside).
float DistToBox(glm::vec3 p, glm::vec3 center, glm::vec3 size) {
    float dx = std::max(std::fabs(p.x - center.x) - size.x / 2, 0.f);
    float dz = std::max(std::fabs(p.z - center.z) - size.z / 2, 0.f);
    return std::hypot(dx, dz);
}

class NavigationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        nav = &NavigationSystem::Of(*engine);
        PhysicsSystem::Of(*engine);
        // The arena: a 10 x 14 floor from z = 0, with a wall across the middle that leaves
        // a gap at each side.
        SceneObject& ground = Scene().CreateObject("Ground");
        ground.SetLayer(Layers::NameToLayer("Ground"));
        ground.GetTransform().SetPosition({0, 0, 7});
        ground.AddComponent<BoxCollider>()->SetSize({10, 1, 14});
        AddBox("Wall", "Wall", {0, 0, 7}, {7, 1, 1});
        surface = Scene().CreateObject("Surface").AddComponent<NavMeshSurface>();
        ASSERT_TRUE(surface->BuildNavMesh());
    }
    SceneObject& AddBox(const char* name, const char* layer, glm::vec3 pos, glm::vec3 size) {
        SceneObject& o = Scene().CreateObject(name);
        o.SetLayer(Layers::NameToLayer(layer));
        o.GetTransform().SetPosition(pos);
        o.AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    NavAgent& AddAgent(const char* name, glm::vec3 pos) {
        SceneObject& o = Scene().CreateObject(name);
        o.GetTransform().SetPosition(pos);
        return *o.AddComponent<NavAgent>();
    }
    // Frames until the agent's path ends (or the limit).
    int WalkUntilArrived(NavAgent& a, int limit = 1200) {
        int frames = 0;
        while (a.hasPath() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    NavigationSystem* nav = nullptr;
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavigationTest, MeshKeepsTheAgentRadiusAwayFromObstaclesAndEdges) {
    const NavMesh* mesh = nav->Mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->PolygonCount(), 0);
    auto tris = nav->Triangles();
    ASSERT_FALSE(tris.empty());
    ASSERT_EQ(tris.size() % 3, 0u);
    for (const glm::vec3& v : tris) {
        // Every corner lies on the floor, at least about a radius from the wall and the edges.
        EXPECT_GE(DistToBox(v, {0, 0, 7}, {7, 1, 1}), 0.5f - 0.11f);
        EXPECT_LE(std::fabs(v.x), 5.f - 0.5f + 0.11f);
        EXPECT_GE(v.z, 0.5f - 0.11f);
        EXPECT_LE(v.z, 14.f - 0.5f + 0.11f);
        EXPECT_NEAR(v.y, 0.f, 0.25f);
    }
    glm::vec3 out;
    EXPECT_FALSE(nav->SamplePosition({0, 0, 7}, 0.2f, out));  // inside the wall
    EXPECT_TRUE(nav->SamplePosition({0, 0, 3}, 0.2f, out));
    // Queries pass the polygon filter: the path around the wall is longer than the straight line.
    float len = mesh->PathLength({0, 0, 2}, {0, 0, 12});
    EXPECT_GT(len, 11.f);
    EXPECT_LT(len, 18.f);
}

TEST_F(NavigationTest, AgentPathsAroundAnObstacleAndStopsWithinItsStoppingDistance) {
    NavAgent& a = AddAgent("Walker", {0, 0, 2});
    a.SetStoppingDistance(0.5f);
    a.SetSpeed(4.f);
    ASSERT_TRUE(a.isOnNavMesh());
    const glm::vec3 goal(0, 0, 12);
    ASSERT_TRUE(a.SetDestination(goal));
    EXPECT_TRUE(a.hasPath());
    EXPECT_GT(a.remainingDistance(), 9.9f);  // while searching: the straight distance
    Step();
    auto corners = a.path();
    ASSERT_GE(corners.size(), 3u);  // a turn round the end of the wall
    float widest = 0;
    for (auto& c : corners) widest = std::max(widest, std::fabs(c.x));
    EXPECT_GT(widest, 3.5f);
    EXPECT_GT(a.remainingDistance(), 11.f);
    EXPECT_GT(glm::length(a.desiredVelocity()), 0.1f);

    float closest = 100;
    int frames = 0;
    while (a.hasPath() && frames < 1200) {
        Step();
        ++frames;
        closest = std::min(closest, DistToBox(a.GetTransform().Position(), {0, 0, 7}, {7, 1, 1}));
    }
    EXPECT_LT(frames, 600);
    EXPECT_FALSE(a.hasPath());
    EXPECT_FLOAT_EQ(a.remainingDistance(), 0.f);
    EXPECT_LE(Dist2D(a.GetTransform().Position(), goal), 0.5f + 0.05f);
    EXPECT_GT(closest, 0.3f);  // never through the wall
    // It stays where it stopped.
    glm::vec3 stopped = a.GetTransform().Position();
    StepFrames(30);
    EXPECT_LT(Dist2D(a.GetTransform().Position(), stopped), 0.05f);
    EXPECT_LT(glm::length(a.desiredVelocity()), 1e-3f);
}

TEST_F(NavigationTest, StoppedAgentKeepsItsPathAndResetEndsIt) {
    NavAgent& a = AddAgent("Walker", {-3, 0, 2});
    ASSERT_TRUE(a.SetDestination({-3, 0, 5}));
    StepFrames(20);
    a.SetIsStopped(true);
    StepFrames(30);  // brakes
    glm::vec3 p = a.GetTransform().Position();
    StepFrames(30);
    EXPECT_LT(Dist2D(a.GetTransform().Position(), p), 1e-3f);
    EXPECT_TRUE(a.hasPath());
    EXPECT_GT(a.remainingDistance(), 0.1f);
    EXPECT_LT(glm::length(a.desiredVelocity()), 1e-3f);
    a.SetIsStopped(false);
    WalkUntilArrived(a);
    EXPECT_LT(Dist2D(a.GetTransform().Position(), {-3, 0, 5}), 0.1f);

    ASSERT_TRUE(a.SetDestination({-3, 0, 1}));
    StepFrames(5);
    a.ResetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_FLOAT_EQ(a.remainingDistance(), 0.f);
    p = a.GetTransform().Position();
    StepFrames(60);
    EXPECT_LT(Dist2D(a.GetTransform().Position(), p), 0.6f);  // only braking, no walking on
}

TEST_F(NavigationTest, RebuildKeepsAgentsOnTheMesh) {
    NavAgent& walker = AddAgent("Walker", {3, 0, 2});
    NavAgent& idle = AddAgent("Idle", {-2, 0, 10});
    ASSERT_TRUE(walker.SetDestination({3, 0, 12}));
    StepFrames(10);
    int version = nav->Version();
    // A new obstacle right where the idle agent stands, and the mesh rebuilt.
    AddBox("Rock", "Obstacles", {-2, 0, 10}, {1, 1, 1});
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(nav->Version(), version + 1);
    EXPECT_TRUE(walker.isOnNavMesh());
    EXPECT_TRUE(idle.isOnNavMesh());
    EXPECT_TRUE(walker.hasPath());
    // The idle agent was put back at the nearest free spot, clear of the rock.
    EXPECT_GE(DistToBox(idle.GetTransform().Position(), {-2, 0, 10}, {1, 1, 1}), 0.35f);
    WalkUntilArrived(walker);
    EXPECT_LT(Dist2D(walker.GetTransform().Position(), {3, 0, 12}), 0.1f);

    // A failed build keeps the old mesh and says why.
    NavBuildInput empty;
    EXPECT_FALSE(nav->Build(empty));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "navigation mesh build failed"));
    EXPECT_TRUE(walker.isOnNavMesh());
}

TEST_F(NavigationTest, EverythingFreezesAtTimeScaleZero) {
    NavAgent& a = AddAgent("Walker", {-3, 0, 2});
    ASSERT_TRUE(a.SetDestination({-3, 0, 5}));
    StepFrames(10);
    glm::vec3 p = a.GetTransform().Position();
    float rem = a.remainingDistance();
    Time::SetTimeScale(0);
    StepFrames(60);
    EXPECT_EQ(a.GetTransform().Position(), p);
    EXPECT_FLOAT_EQ(a.remainingDistance(), rem);
    Time::SetTimeScale(1);
    StepFrames(10);
    EXPECT_GT(Dist2D(a.GetTransform().Position(), p), 0.1f);
}

TEST_F(NavigationTest, DisabledAgentLeavesTheCrowdAndComesBackWithItsPath) {
    NavAgent& a = AddAgent("Walker", {-3, 0, 2});
    ASSERT_TRUE(a.SetDestination({-3, 0, 5}));
    StepFrames(10);
    a.SetEnabled(false);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination({0, 0, 3}));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "not on a navigation mesh"));
    glm::vec3 p = a.GetTransform().Position();
    StepFrames(30);
    EXPECT_EQ(a.GetTransform().Position(), p);
    a.SetEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    WalkUntilArrived(a);
    EXPECT_LT(Dist2D(a.GetTransform().Position(), {-3, 0, 5}), 0.1f);
}

TEST_F(NavigationTest, WarpAndOutsideMovesTakeTheAgentAlong) {
    NavAgent& a = AddAgent("Walker", {-3, 0, 2});
    ASSERT_TRUE(a.SetDestination({-3, 0, 5}));
    ASSERT_TRUE(a.Warp({3, 0, 11}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(Dist2D(a.GetTransform().Position(), {3, 0, 11}), 1e-3f);
    // A teleport of the transform counts as a warp; the next path starts from there.
    a.GetTransform().SetPosition({-3, 0, 12});
    Step();
    ASSERT_TRUE(a.SetDestination({-1, 0, 12}));
    WalkUntilArrived(a);
    EXPECT_LT(Dist2D(a.GetTransform().Position(), {-1, 0, 12}), 0.1f);
    EXPECT_FALSE(a.Warp({0, 0, 40}));  // nowhere near the mesh
}

TEST_F(NavigationTest, OwnerMovesItselfByTheDesiredVelocityWhenUpdatePositionIsOff) {
    NavAgent& a = AddAgent("Walker", {-3, 0, 2});
    a.SetUpdatePosition(false);
    a.SetUpdateRotation(false);
    ASSERT_TRUE(a.SetDestination({-3, 0, 5}));
    Step();
    glm::vec3 p = a.GetTransform().Position();
    StepFrames(5);
    EXPECT_EQ(a.GetTransform().Position(), p);  // the agent alone moves nothing
    int frames = 0;
    while (a.hasPath() && frames++ < 600) {
        Transform& t = a.GetTransform();
        t.SetPosition(t.Position() + a.desiredVelocity() * Time::deltaTime());
        Step();
    }
    EXPECT_LT(Dist2D(a.GetTransform().Position(), {-3, 0, 5}), 0.1f);
    EXPECT_EQ(a.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

// A walking agent faces its walk, turning no faster than its angular speed (360 degrees a
// second unless set), the shorter way round, and stays upright.
TEST_F(NavigationTest, AgentTurnsToItsWalkAtItsAngularSpeedTheShorterWay) {
    struct Case {
        float startYaw;  // degrees; +z is 0, +x is 90
        glm::vec3 to;
        float turn;  // the way it must turn: +1 towards +x first, -1 the other way
    };
    const Case cases[] = {
        {0.f, {4, 0, 3}, +1.f},     // a quarter turn
        {170.f, {-4, 0, 3}, +1.f},  // 170 -> 270 across the back, not back round through 0
        {-170.f, {4, 0, 3}, -1.f},  // -170 -> 90 the same way the other side
    };
    auto yaw = [](const Transform& t) {
        glm::vec3 f = t.Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startYaw);
        NavAgent& a = AddAgent("Turner", {0, 0, 3});
        Transform& t = a.GetTransform();
        t.SetRotation(Transform::AngleAxis(c.startYaw, {0, 1, 0}));
        ASSERT_TRUE(a.SetDestination(c.to));
        float last = yaw(t), firstTurn = 0.f;
        for (int i = 0; i < 40; ++i) {
            Step();
            const float maxTurn = 360.f * Time::deltaTime();
            const float now = yaw(t), turned = std::remainder(now - last, 360.f);
            EXPECT_LE(std::fabs(turned), maxTurn + 1e-3f) << "frame " << i;
            if (firstTurn == 0.f && std::fabs(turned) > 1e-3f) firstTurn = turned;
            last = now;
            const glm::quat q = t.Rotation();
            EXPECT_NEAR(q.x, 0.f, 1e-6f);
            EXPECT_NEAR(q.z, 0.f, 1e-6f);
            EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        }
        EXPECT_GT(firstTurn * c.turn, 0.f) << "turned the long way round";
        // Long since turned: it faces where it walks.
        const glm::vec3 v = a.velocity();
        ASSERT_GT(glm::length(v), 0.5f);
        EXPECT_NEAR(std::remainder(yaw(t) - glm::degrees(std::atan2(v.x, v.z)), 360.f), 0.f, 1.f);
        a.Owner().SetActive(false);
    }
}

// Two walkers meet head-on; the one with the higher number gives way more.
TEST_F(NavigationTest, LowerAvoidancePriorityWins) {
    auto deviations = [&](int priorityA, int priorityB, float x) {
        NavAgent& a = AddAgent("A", {x, 0, 1});
        NavAgent& b = AddAgent("B", {x + 0.05f, 0, 5.5f});
        a.SetAvoidancePriority(priorityA);
        b.SetAvoidancePriority(priorityB);
        EXPECT_TRUE(a.SetDestination({x, 0, 5.5f}));
        EXPECT_TRUE(b.SetDestination({x + 0.05f, 0, 1}));
        float da = 0, db = 0;
        for (int i = 0; i < 400 && (a.hasPath() || b.hasPath()); ++i) {
            Step();
            da = std::max(da, std::fabs(a.GetTransform().Position().x - x));
            db = std::max(db, std::fabs(b.GetTransform().Position().x - x - 0.05f));
        }
        a.Owner().SetActive(false);
        b.Owner().SetActive(false);
        return std::pair(da, db);
    };
    auto [strongA, weakB] = deviations(0, 99, -2.5f);
    EXPECT_GT(weakB, strongA + 0.15f) << strongA << " " << weakB;
    auto [weakA, strongB] = deviations(99, 0, 2.5f);
    EXPECT_GT(weakA, strongB + 0.15f) << weakA << " " << strongB;
}

TEST_F(NavigationTest, CrowdHoldsAFullMapOfAgents) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 300; ++i) {
        float x = -4.f + 0.55f * (i % 15);
        float z = 0.6f + 0.6f * (i / 15) + (i / 15 >= 10 ? 1.2f : 0.f);  // skip the wall's rows
        agents.push_back(&AddAgent("A", {x, 0, z}));
    }
    int on = 0;
    for (NavAgent* a : agents) on += a->isOnNavMesh();
    EXPECT_EQ(on, 300);
    EXPECT_EQ(nav->AgentCount(), 300u);
    StepFrames(3);
}

TEST(NavMeshBuilderTest, RefusesEmptyGroundAndSurvivesAZeroSampleDistance) {
    std::string error;
    EXPECT_EQ(BuildNavMesh(NavBuildInput{}, NavBuildSettings{}, &error), nullptr);
    EXPECT_FALSE(error.empty());
    NavBuildInput in;
    in.groundMin = {0, 0};
    in.groundMax = {11, 24.7f};
    NavBuildSettings s;
    s.detailSampleDistance = 0;  // raised to a working value instead of crashing
    auto mesh = BuildNavMesh(in, s, &error);
    ASSERT_NE(mesh, nullptr) << error;
    // A circle obstacle covering everything leaves nothing walkable.
    in.obstacles.push_back({true, {5.5f, 12.f}, 30.f, {}});
    EXPECT_EQ(BuildNavMesh(in, s, &error), nullptr);
}

}  // namespace
