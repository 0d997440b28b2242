// Throttle in game time, probability, obstacle ray, arrival, yaw and tag search.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Random.h"
#include "foundation/Utility.h"
#include "tests/support/TestSupport.h"

namespace {

// Hands out queued floats in order, so a test decides each draw. The bounds of the float range are
// ignored, and the integer range gives its lower bound.
class ScriptedRandom : public engine::IRandomSource {
public:
    std::deque<float> floats;
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float, float) override { return Next(); }
    float Value() override { return Next(); }

private:
    float Next() {
        // Taking from an empty deque is undefined, so a test has to queue a value for each draw it
        // causes.
        float v = floats.front();
        floats.pop_front();
        return v;
    }
};

class UtilityTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The throttle's times are static and outlive a test. A key left from an earlier test
        // could hold back a run here, so the map is cleared before and after.
        Utility::ClearTimeMap();
    }
    void TearDown() override {
        Utility::ClearTimeMap();
        Utility::SetPhysicsQuery(nullptr);
        // The source is a raw pointer to an object local to the test body, so it must not stay set
        // for the next test.
        engine::Random::SetSource(nullptr);
        EngineTest::TearDown();
    }
    // Frames of 0.25 s keep game time exact.
    void StepTo(double seconds) {
        while (engine::Time::TimeAsDouble() < seconds) Step(0.25f);
        // The target has to be a multiple of 0.25 and not already past; otherwise the loop
        // overshoots it and this check fails.
        ASSERT_EQ(engine::Time::TimeAsDouble(), seconds);
    }
};

TEST_F(UtilityTest, ThrottleRunsOncePerIntervalOfGameTime) {
    std::vector<float> runs;
    // One key with an interval of 1 s, recording the game time of each run. The call at 10.5 comes
    // 0.5 s after the first and is dropped; the one at 11.0 comes exactly 1 s after it and runs,
    // so the boundary counts as elapsed.
    auto call = [&] { Utility::CheckTimeExecuter("Charging", 1.f, [&] { runs.push_back(engine::Time::time()); }); };
    StepTo(10.0);
    call();
    StepTo(10.5);
    call();
    StepTo(11.0);
    call();
    EXPECT_EQ(runs, (std::vector<float>{10.f, 11.f}));

    // Another key has its own clock.
    int other = 0;
    // A key not seen before runs at once, although the first key has just used this same moment.
    Utility::CheckTimeExecuter("Other", 1.f, [&] { ++other; });
    EXPECT_EQ(other, 1);

    Utility::ClearTimeMap();
    call();  // 11.0 again: the key is forgotten
    EXPECT_EQ(runs.size(), 3u);
}

TEST_F(UtilityTest, ThrottleStandsStillWhileTimeIsFrozen) {
    int runs = 0;
    StepTo(1.0);
    Utility::CheckTimeExecuter("K", 0.5f, [&] { ++runs; });
    engine::Time::SetTimeScale(0);
    // The 120 frames leave game time at 1.0, so no part of the 0.5 s interval has passed for the
    // second call.
    StepFrames(120);
    Utility::CheckTimeExecuter("K", 0.5f, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST_F(UtilityTest, ThrottleCountsARunWhoseCallbackThrew) {
    StepTo(2.0);
    // The run has to be noted before the callback is invoked. If it were noted afterwards, the
    // exception would skip that step and the second call, still at 2.0, would run.
    EXPECT_THROW(Utility::CheckTimeExecuter("K", 1.f, [] { throw std::runtime_error("x"); }), std::runtime_error);
    int runs = 0;
    Utility::CheckTimeExecuter("K", 1.f, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
}

TEST_F(UtilityTest, ProbabilityPassesWhenNotBelowTheDraw) {
    ScriptedRandom random;
    engine::Random::SetSource(&random);
    struct Case {
        float prob, draw;
        bool pass;
    };
    // The test passes when the draw is at most the probability, so equality passes. That makes 0
    // succeed on a draw of exactly 0, while 0.001 already fails it.
    for (Case c : {Case{0.5f, 0.5f, true}, Case{0.5f, 0.51f, false}, Case{0.f, 0.f, true}, Case{0.f, 0.001f, false},
                   Case{1.f, 1.f, true}}) {
        random.floats = {c.draw};
        EXPECT_EQ(Utility::CheckProbability(c.prob), c.pass) << c.prob << " vs " << c.draw;
    }
}

// Keeps the arguments of the last cast and returns a chosen answer, so the ray can be checked
// without a physics world. The fields are mutable because the interface's method is const.
class RecordingQuery : public IPhysicsQuery {
public:
    mutable glm::vec3 origin{0.f}, direction{0.f};
    mutable float distance = 0;
    mutable std::vector<std::string> layers;
    bool answer = true;
    bool RaycastAny(const glm::vec3& o, const glm::vec3& d, float maxDistance,
                    std::initializer_list<std::string_view> names) const override {
        origin = o;
        direction = d;
        distance = maxDistance;
        // Copied into strings, because the names arrive as views in a list that lasts no longer
        // than the call.
        layers.assign(names.begin(), names.end());
        return answer;
    }
};

TEST_F(UtilityTest, HitObstacleCastsUpThroughTheGroundAgainstObstaclesAndWalls) {
    auto query = std::make_shared<RecordingQuery>();
    Utility::SetPhysicsQuery(query);
    // The height of 55 is thrown away: the ray starts at y = -100 under the same x and z and
    // points up for 1000 units, so it ends at y = 900.
    EXPECT_TRUE(Utility::HitObstacle({2.f, 55.f, -3.f}));
    EXPECT_EQ(query->origin, glm::vec3(2.f, -100.f, -3.f));
    EXPECT_EQ(query->direction, glm::vec3(0.f, 1.f, 0.f));
    EXPECT_EQ(query->distance, 1000.f);
    EXPECT_EQ(query->layers, (std::vector<std::string>{"Obstacles", "Wall"}));
    query->answer = false;
    EXPECT_FALSE(Utility::HitObstacle({0.f, 0.f, 0.f}));
}

TEST_F(UtilityTest, HitObstacleWithoutPhysicsIsFalseAndLoggedOnce) {
    Utility::SetPhysicsQuery(nullptr);
    // Asking without a query is answered with false. Two calls give one error line, so a caller
    // asking each frame would not flood the log.
    EXPECT_FALSE(Utility::HitObstacle({0.f, 0.f, 0.f}));
    EXPECT_FALSE(Utility::HitObstacle({1.f, 0.f, 0.f}));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1u);
}

TEST(UtilityGeometryTest, ReachComparesTheSquaredDistanceWithDelta) {
    // The points are 2 apart, so 4 is compared with delta. To accept arrival within a distance r,
    // a caller has to pass r * r.
    const glm::vec3 a(0.f, 0.f, 0.f), b(0.f, 0.f, 2.f);
    EXPECT_FALSE(Utility::ReachToDestination(a, b, 3.f));  // 4 is not below 3
    EXPECT_FALSE(Utility::ReachToDestination(a, b, 4.f));  // nor below 4
    EXPECT_TRUE(Utility::ReachToDestination(a, b, 5.f));
    EXPECT_TRUE(Utility::ReachToDestination({1.f, 1.f, 1.f}, {1.f, 2.f, 1.f}, 1.01f));  // y counts
}

TEST(UtilityGeometryTest, RotateYawsForwardTowardsTheTarget) {
    struct Case {
        glm::vec3 target;
        float yaw;
    };
    // Yaw is 0 along +z and grows towards +x, so (3, 0, 0) gives 90 degrees. The listed angle only
    // labels failures; the check compares the turned forward vector with the normalized offset.
    for (Case c : {Case{{0, 0, 5}, 0.f}, Case{{3, 0, 0}, 90.f}, Case{{-3, 0, 0}, -90.f}, Case{{1, 0, 1}, 45.f},
                   Case{{-1, 0, -1}, -135.f}, Case{{0, 0, -2}, 180.f}}) {
        // A base away from the origin shows that the offset between the points decides the turn,
        // not the target's position alone.
        const glm::vec3 base(10.f, 0.f, 20.f);
        glm::quat q = Utility::Rotate(base, base + c.target);
        glm::vec3 expected = glm::normalize(c.target);
        glm::vec3 forward = q * glm::vec3(0, 0, 1);
        EXPECT_NEAR(forward.x, expected.x, 1e-5f) << c.yaw;
        EXPECT_NEAR(forward.y, 0.f, 1e-5f) << c.yaw;
        EXPECT_NEAR(forward.z, expected.z, 1e-5f) << c.yaw;
        glm::vec3 euler = engine::Transform::ToEuler(q);
        EXPECT_NEAR(euler.x, 0.f, 1e-3f);
        EXPECT_NEAR(euler.z, 0.f, 1e-3f);
    }
    // No offset: no turn.
    glm::quat same = Utility::Rotate(glm::vec3(1.f), glm::vec3(1.f));
    // A zero offset has no direction to normalize, so the result has to be the identity, with w =
    // 1.
    EXPECT_NEAR(same.w, 1.f, 1e-6f);
}

class UtilitySceneTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        Utility::SetPhysicsQuery(nullptr);
        EngineTest::TearDown();
    }
    // Places a unit cube on the named layer. The height argument gives its y, and pos.y is
    // ignored.
    engine::SceneObject& Block(const char* layer, glm::vec3 pos, float height, bool trigger = false) {
        auto& o = Scene().CreateObject(layer);
        o.SetLayer(engine::Layers::NameToLayer(layer));
        o.GetTransform().SetPosition({pos.x, height, pos.z});
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->SetSize({1.f, 1.f, 1.f});
        box->SetTrigger(trigger);
        return o;
    }
};

TEST_F(UtilitySceneTest, HitObstacleOverTheEnginePhysics) {
    engine::PhysicsSystem::Of(*engine);
    Utility::SetPhysicsQuery(std::make_shared<EnginePhysicsQuery>());
    Block("Obstacles", {0.f, 0.f, 0.f}, 0.f);
    Block("Wall", {5.f, 0.f, 0.f}, 3.f);
    Block("Enemy", {10.f, 0.f, 0.f}, 0.f);
    Block("Obstacles", {15.f, 0.f, 0.f}, 0.f, true);
    Block("Wall", {20.f, 0.f, 0.f}, 950.f);  // beyond the ray's 1000 units from y = -100
    // The step lets the engine take in the new blocks before rays are cast at them.
    Step();
    // An offset of 0.2 and -0.3 is still inside the cube's half width of 0.5, so the ray need not
    // pass through its centre.
    EXPECT_TRUE(Utility::HitObstacle({0.2f, 40.f, -0.3f}));
    EXPECT_TRUE(Utility::HitObstacle({5.f, 0.f, 0.f}));
    EXPECT_FALSE(Utility::HitObstacle({10.f, 0.f, 0.f}));  // another layer
    EXPECT_TRUE(Utility::HitObstacle({15.f, 0.f, 0.f}));   // triggers count
    EXPECT_FALSE(Utility::HitObstacle({20.f, 0.f, 0.f}));
    EXPECT_FALSE(Utility::HitObstacle({2.5f, 0.f, 2.5f}));  // open ground
}

TEST_F(UtilitySceneTest, RotateReadsWorldPositions) {
    auto& parent = Scene().CreateObject("P");
    parent.GetTransform().SetPosition({5.f, 0.f, 0.f});
    auto& base = parent.CreateChild("Base");
    base.GetTransform().SetLocalPosition({-5.f, 0.f, 0.f});  // world origin
    auto& target = Scene().CreateObject("T");
    target.GetTransform().SetPosition({2.f, 0.f, 0.f});
    // The base's world x is 5 - 5 = 0, so the target at x = 2 lies along +x and forward turns from
    // +z to +x.
    glm::vec3 forward = Utility::Rotate(base, target) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.f, 1e-5f);
}

TEST_F(UtilitySceneTest, FindObjectsByTagWalksTheHierarchyInOrderIncludingInactive) {
    auto& root = Scene().CreateObject("Root");
    root.SetTag("Enemy");
    auto& first = root.CreateChild("First");
    first.SetTag("Enemy");
    first.SetActive(false);
    auto& deep = first.CreateChild("Deep");
    deep.SetTag("Enemy");
    root.CreateChild("Plain");
    auto& last = root.CreateChild("Last");
    last.SetTag("Enemy");
    auto& cased = root.CreateChild("Cased");
    cased.SetTag("enemy");

    std::vector<std::string> names;
    for (auto* o : Utility::FindObjectsByTag(root, "Enemy")) names.push_back(o->Name());
    // The walk is depth first and parent first, so Deep comes before its parent's sibling Last.
    // The starting object counts too, the inactive First hides neither itself nor its child, and
    // the tag enemy does not match Enemy.
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "First", "Deep", "Last"}));
    EXPECT_TRUE(Utility::FindObjectsByTag(first, "Boss").empty());
}

}  // namespace
