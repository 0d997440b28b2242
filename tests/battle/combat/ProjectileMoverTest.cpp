// Flying casts: straight flight, bounces, pierces, the one-hit rule, lobs, homing, detached parts.
#include "battle/combat/MagicCast.h"
#include "battle/combat/ProjectileMover.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;

namespace {

// What a fighter reads off a cast when it touches one.
class CastReader : public engine::ComponentT<CastReader> {
public:
    // Damage values in the order of the touches; an empty list means that no cast touched this
    // object.
    std::vector<float> read;
    // Trigger casts arrive here and solid ones in OnContactBegin, so one reader serves both kinds
    // of shot.
    void OnOverlapBegin(engine::Collider& other) override { Read(other.Owner()); }
    void OnContactBegin(const engine::Collision& c) override {
        if (c.gameObject) Read(*c.gameObject);
    }
    void Read(engine::SceneObject& o) {
        MagicCast* cast = o.GetComponent<MagicCast>();
        // The collider that touched may sit on a child of the cast, so the parent is tried when
        // the object itself has none.
        if (!cast && o.Parent()) cast = o.Parent()->GetComponent<MagicCast>();
        if (cast) read.push_back(cast->Damage);
    }
};

// Builds shots, obstacles and recording fighters from bare components, so that a test controls
// each setting of the mover and depends on no game template.
class ProjectileMoverTest : public ActorTest {
protected:
    void TearDown() override {
        engine::TemplateRegistry::Instance().Clear();
        ActorTest::TearDown();
    }
    // A cast flying along +x at `speed`; a trigger unless `solid`.
    ProjectileMover& Shoot(glm::vec3 at, float speed, bool solid, float damage = 100) {
        engine::SceneObject& o = Scene().CreateObject("Bolt");
        o.SetLayer(engine::Layers::NameToLayer("AllyAttack"));
        o.GetTransform().SetPosition(at);
        // Yaw 90 turns the object's forward, +z, to +x.
        o.GetTransform().SetEulerAngles({0, 90, 0});
        auto* rb = o.AddComponent<engine::Rigidbody>();
        (void)rb;
        auto* col = o.AddComponent<engine::CircleCollider>();
        col->SetRadius(0.2f);
        col->SetTrigger(!solid);
        o.AddComponent<MagicCast>()->Damage = damage;
        auto* m = o.AddComponent<ProjectileMover>();
        m->speed = speed;
        return *m;
    }
    engine::SceneObject& Block(const char* layer, glm::vec3 pos, glm::vec3 size = {1, 1, 6}) {
        engine::SceneObject& o = Scene().CreateObject(layer);
        o.SetLayer(engine::Layers::NameToLayer(layer));
        o.GetTransform().SetPosition(pos);
        o.AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    TestActor& Reader(const std::string& name, glm::vec3 pos) {
        TestActor& a = Make(name, false, pos);
        a.Owner().AddComponent<CastReader>();
        // Readers sit on both the fighter and its collider child, so the touch is recorded
        // whichever of them receives the callback.
        a.Owner().Find("Collider")->AddComponent<CastReader>();
        return a;
    }
    static std::vector<float> Reads(TestActor& a) {
        std::vector<float> all;
        // Joins the root's and the child's records. Order holds within one reader only, which is
        // why tests look at the first entry or the total.
        for (auto* r : a.Owner().GetComponentsInChildren<CastReader>())
            for (float v : r->read) all.push_back(v);
        return all;
    }
};

TEST_F(ProjectileMoverTest, OneBounceTurnsAtTheWallLosesAThirdAndTheSecondWallEndsIt) {
    Block("Wall", {3, 0, 0});
    Block("Wall", {-3, 0, 0});
    ProjectileMover& m = Shoot({0, 0, 0}, 10, true);
    m.m_BounceCount = 1;
    engine::Ref<engine::SceneObject> bolt(&m.Owner());
    MagicCast* cast = m.Owner().GetComponent<MagicCast>();
    // The wall's face is at x 2.5 and the shot's radius is 0.2, so at 10 units a second it touches
    // at about 0.23 s. By 0.35 s it is flying back.
    StepSeconds(0.35f, 0.02f);
    ASSERT_TRUE(bolt);
    EXPECT_LT(m.GetTransform().Forward().x, -0.99f) << "reflected";
    // A bounce that turns keeps 0.7 of the damage: 100 becomes 70.
    EXPECT_NEAR(cast->Damage, 70, 1e-3f);
    // The way back to the other wall is about 4.6 units, or 0.46 s, which this wait covers. No
    // bounce is left by then.
    StepSeconds(0.6f, 0.02f);
    EXPECT_FALSE(bolt) << "the second wall destroys it";
}

TEST_F(ProjectileMoverTest, ABounceWhoseRayFindsNothingIsSpentWithoutTurning) {
    // An obstacle grazed at its edge: the ray along the flight line passes beside it.
    Block("Obstacles", {3, 0, 0.34f}, {1, 1, 0.3f});
    ProjectileMover& m = Shoot({0, 0, 0}, 10, true);
    m.m_BounceCount = 1;
    StepSeconds(0.35f, 0.02f);
    EXPECT_EQ(m.m_BounceCount, 0);
    EXPECT_GT(m.GetTransform().Forward().x, 0.99f);
    // Damage drops only with a real turn, so the spent bounce costs nothing.
    EXPECT_FLOAT_EQ(m.Owner().GetComponent<MagicCast>()->Damage, 100);
}

TEST_F(ProjectileMoverTest, AFighterContactNeverBouncesButSpendsOne) {
    TestActor& a = Reader("Foe", {2, 0, 0});
    ProjectileMover& m = Shoot({0, 0, 0}, 10, true);
    m.m_BounceCount = 2;
    engine::Ref<engine::SceneObject> bolt(&m.Owner());
    StepSeconds(0.3f, 0.02f);
    // The fighter is reached in about 0.2 s. Two bounces in hand do not save the shot from ending
    // on it.
    EXPECT_FALSE(bolt);
    EXPECT_FALSE(Reads(a).empty());
}

TEST_F(ProjectileMoverTest, APiercingShotCrossesThreeAtFullThenFourFifthsThenLess) {
    TestActor& a = Reader("A", {2, 0, 0});
    TestActor& b = Reader("B", {4, 0, 0});
    TestActor& c = Reader("C", {6, 0, 0});
    ProjectileMover& m = Shoot({0, 0, 0}, 10, false);
    m.m_UsePiercing = true;
    // Eight units of flight take the shot past the third fighter at x 6.
    StepSeconds(0.8f, 0.02f);
    ASSERT_FALSE(Reads(a).empty());
    ASSERT_FALSE(Reads(b).empty());
    ASSERT_FALSE(Reads(c).empty());
    EXPECT_NEAR(Reads(a)[0], 100, 1e-3f);
    // A fighter reads the damage before its own crossing lowers it by a fifth: 100, then 100 x 0.8
    // = 80, then 80 x 0.8 = 64.
    EXPECT_NEAR(Reads(b)[0], 80, 1e-3f);
    EXPECT_NEAR(Reads(c)[0], 64, 1e-3f);
}

TEST_F(ProjectileMoverTest, ANonPiercingShotTouchingTwoInOneStepHurtsOne) {
    TestActor& a = Reader("A", {1, 0, 0.1f});
    TestActor& b = Reader("B", {1, 0, -0.1f});
    // The fighters are stepped into place first, so the shot appears on top of both and touches
    // them in the same step.
    StepFrames(2, 0.02f);
    ProjectileMover& m = Shoot({1, 0, 0}, 10, false);
    engine::Ref<engine::SceneObject> bolt(&m.Owner());
    StepFrames(3, 0.02f);
    EXPECT_FALSE(bolt);
    // The total over both fighters must be one, so whichever is touched second reads no damage.
    EXPECT_EQ(Reads(a).size() + Reads(b).size(), 1u);
}

TEST_F(ProjectileMoverTest, ALobArrivesOnTimeFliesOverAFighterAndSplats) {
    engine::SceneObject& ground = Block("Ground", {0, 0, 8}, {10, 1, 30});
    ground.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    // Stands at half of the 15 units, under the highest point of the arc.
    TestActor& mid = Reader("Mid", {0, 0, 7.5f});
    engine::SceneObject& splatTpl = engine::TemplateRegistry::Instance().Register("TestSplat", [](engine::SceneObject& root) {
        root.AddComponent<Splat>();
    });
    ProjectileMover& m = Shoot({0, 0, 0}, 15, false);
    m.m_UseParabola = true;
    m.startPosition = {0, 0, 0};
    m.endPosition = {0, 0, 14};  // plus the end adjustment of 1: 15 units away
    m.Owner().AddComponent<ProjectileSplat>()->m_Splat = &splatTpl;
    engine::Ref<engine::SceneObject> bolt(&m.Owner());
    // Fifteen units at speed 15 take 1 s, so this is the midpoint, where the height is 15 / 4 =
    // 3.75.
    StepSeconds(0.5f, 0.02f);
    ASSERT_TRUE(bolt);
    EXPECT_NEAR(m.GetTransform().Position().y, 3.75f, 0.2f) << "a quarter of the distance high at the middle";
    StepSeconds(0.48f, 0.02f);
    ASSERT_TRUE(bolt);
    EXPECT_NEAR(m.GetTransform().Position().z, 15.f, 0.35f);
    EXPECT_NEAR(m.GetTransform().Position().y, 0.f, 0.35f) << "down within a step of 1 s";
    // The clock is now at 1.04 s, just past the landing, and the lob must have been replaced by
    // its splat.
    StepSeconds(0.06f, 0.02f);
    EXPECT_FALSE(bolt) << "landed on the ground";
    EXPECT_TRUE(Reads(mid).empty()) << "it flew over";
    int splats = 0;
    for (auto& r : Scene().Roots()) splats += r->GetComponent<Splat>() ? 1 : 0;
    EXPECT_EQ(splats, 1);
}

TEST_F(ProjectileMoverTest, AGuidedShotFliesStraightOnceItsTargetIsGone) {
    // Seen from the shot the target lies at yaw 45 and the shot starts at 90, so a correct turn
    // lowers the yaw.
    TestActor& t = Make("Target", false, {0, 0, 6});
    ProjectileMover& m = Shoot({-6, 0, 0}, 5, false);
    m.m_UseGuiding = true;
    m.m_GuidingSpeed = 2;
    m.m_Target = &t;
    StepSeconds(0.2f, 0.02f);
    float yaw = m.GetTransform().EulerAngles().y;
    EXPECT_LT(yaw, 90.f) << "turning towards the target (left of its path)";
    engine::Destroy(&t.Owner());
    // One step lets the destruction take effect; the yaw is read again afterwards and must then
    // stay as it is.
    Step(0.02f);
    yaw = m.GetTransform().EulerAngles().y;
    StepSeconds(0.2f, 0.02f);
    EXPECT_NEAR(m.GetTransform().EulerAngles().y, yaw, 1e-3f);
}

TEST_F(ProjectileMoverTest, SpeedZeroStaysAndDetachedPartsSurviveTheHit) {
    ProjectileMover& still = Shoot({0, 0, -4}, 0, false);
    StepSeconds(0.3f, 0.02f);
    EXPECT_NEAR(still.GetTransform().Position().x, 0.f, 1e-4f);

    Reader("Foe", {2, 0, 0});
    ProjectileMover& m = Shoot({0, 0, 0}, 10, false);
    engine::SceneObject& trail = m.Owner().CreateChild("Trail");
    m.Detached.emplace_back(&trail);
    // Both objects are followed by reference, because the shot is destroyed while its trail has to
    // remain as a root of the scene.
    engine::Ref<engine::SceneObject> trailRef(&trail), bolt(&m.Owner());
    StepSeconds(0.3f, 0.02f);
    EXPECT_FALSE(bolt);
    ASSERT_TRUE(trailRef);
    EXPECT_EQ(trailRef->Parent(), nullptr);
}

}  // namespace
