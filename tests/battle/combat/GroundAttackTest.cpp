// Ground hazards and the laser: arming, one timer per ally inside, leaving and coming back,
// dying and reviving inside, removal; the beam's length and box, one hit per interval.
#include "battle/combat/GroundAttacks.h"
#include "engine/fx/LineRenderer.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;

namespace {

// Places hazards and beams by hand, puts allies in them and counts hits from the damage texts
// while time is stepped in small slices. A hazard waits out its activation delay, then keeps one
// timer for each ally inside; Inside gives the number of these pairs. Entering opens a pair and
// hits at once, while leaving, dying or the hazard's removal closes it. The laser fixture builds
// on the same helpers and adds a beam whose ray sets the length of its damage box.
class GroundAttackTest : public ActorTest {
protected:
    TestActor& Ally(glm::vec3 pos) {
        TestActor& a = Make("Ally", true, pos);
        // Enough health that dozens of hits cannot kill the ally and end its timer early.
        a.m_Info.Health = a.m_Info.MaxHealth = 100000;
        return a;
    }
    AttackMagicGround& Hazard(glm::vec3 pos) {
        engine::SceneObject& o = Scene().CreateObject("Hazard");
        o.SetLayer(engine::Layers::NameToLayer("EnemyAttackArea"));
        o.GetTransform().SetPosition(pos);
        auto* c = o.AddComponent<engine::CircleCollider>();
        c->SetRadius(1.5f);
        c->SetTrigger(true);
        auto* h = o.AddComponent<AttackMagicGround>();
        h->m_Trigger = c;
        h->SetDamage(4);
        return *h;
    }
    static int Hits(TestActor& a) { return a.m_DamageTextGenerator->LastShown().count; }
};

TEST_F(GroundAttackTest, AnAllyInsideFromTheStartIsHitWhenItArmsThenEveryHalfSecondUntilRemoval) {
    TestActor& a = Ally({0, 0, 0});
    AttackMagicGround& h = Hazard({0, 0, 0});
    // The hazard destroys itself during the test, so only this reference may be asked about it
    // later; h would dangle.
    engine::Ref<engine::SceneObject> ref(&h.Owner());
    // The hazard starts on the first frame (0.02 s); it arms 1 s later, the ally's pair begins
    // at the next step.
    StepSeconds(1.f, 0.02f);
    EXPECT_EQ(Hits(a), 0) << "harmless while arming";
    StepSeconds(0.08f, 0.02f);
    EXPECT_EQ(Hits(a), 1) << "hit once the trigger arms (one step later)";
    StepSeconds(0.5f, 0.02f);
    EXPECT_EQ(Hits(a), 2);
    // Brings the clock to 6.08 s, just past removal at about 6.02 s. Hits from about 1.04 s on,
    // one each 0.5 s, make ten, or eleven if one falls right at the end.
    StepSeconds(4.5f, 0.02f);
    EXPECT_FALSE(ref) << "removed 6 s after it started";
    int atRemoval = Hits(a);
    EXPECT_GE(atRemoval, 10);
    EXPECT_LE(atRemoval, 11);
    StepSeconds(1.f, 0.02f);
    EXPECT_EQ(Hits(a), atRemoval) << "removal stops every timer";
}

TEST_F(GroundAttackTest, OneTimerPerAllyReEnteringHitsAtOnceAndAnUnmatchedExitLogs) {
    TestActor& a = Ally({0, 0, 0});
    AttackMagicGround& h = Hazard({0, 0, 0});
    // Set before the first step, because the hazard starts, and its delay begins, on the first
    // frame.
    h.m_TriggerActivationDelay = 0;
    StepSeconds(0.1f, 0.02f);
    auto* col = a.Owner().Find("Collider")->GetComponent<engine::Collider>();
    h.OnOverlapBegin(*col);  // a second enter of the same ally
    EXPECT_EQ(h.Inside(), 1u);
    // At 0.55 s one timer has hit twice, on entry and half a second later. A second timer from the
    // repeated enter would have doubled that.
    StepSeconds(0.45f, 0.02f);
    EXPECT_EQ(Hits(a), 2);
    // Six units away is well outside the radius of 1.5.
    a.GetTransform().SetPosition({6, 0, 0});
    StepSeconds(0.1f, 0.02f);
    EXPECT_EQ(h.Inside(), 0u);
    int out = Hits(a);
    a.GetTransform().SetPosition({0, 0, 0});
    StepSeconds(0.06f, 0.02f);
    EXPECT_EQ(Hits(a), out + 1) << "back inside: hit at once";
    // The first call closes the open pair; the second finds none and must log the warning without
    // changing anything else the test relies on.
    h.OnOverlapEnd(*col);
    h.OnOverlapEnd(*col);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "AttackMagicGround - Collider에 대한 trigger가 등록 되지 않음."));
}

TEST_F(GroundAttackTest, DyingInsideEndsTheTimerAndARevivedAllyIsHurtAgain) {
    TestActor& a = Ally({0, 0, 0});
    AttackMagicGround& h = Hazard({0, 0, 0});
    h.m_TriggerActivationDelay = 0;
    StepSeconds(0.1f, 0.02f);
    EXPECT_EQ(h.Inside(), 1u);
    a.Kill();
    // Read with no step in between, so the pair has to end inside Kill itself.
    EXPECT_EQ(h.Inside(), 0u) << "the dead ally's pair ended";
    int dead = Hits(a);
    StepSeconds(0.6f, 0.02f);
    EXPECT_EQ(Hits(a), dead);
    a.Revive();
    // The ally never moved, so reviving in place has to count as a new entry: a pair opens and the
    // hit comes within three steps.
    StepSeconds(0.06f, 0.02f);
    EXPECT_EQ(h.Inside(), 1u);
    EXPECT_EQ(Hits(a), dead + 1);
}

class LaserTest : public GroundAttackTest {
protected:
    Vyr_Laser& Beam(float maxLength) {
        engine::SceneObject& o = Scene().CreateObject("Laser");
        o.SetLayer(engine::Layers::NameToLayer("EnemyAttackArea"));
        o.GetTransform().SetEulerAngles({0, 90, 0});  // along +x
        o.AddComponent<engine::LineRenderer>();
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        // The box starts one unit long from the object's origin along local z. A wall hit
        // stretches it from there, keeping its centre at half the length.
        box->SetSize({0.3f, 0.3f, 1.f});
        box->SetCenter({0, 0, 0.5f});
        auto* dmg = o.AddComponent<AttackMagicLaser>();
        dmg->SetDamage(3);
        o.CreateChild("HitEffect");
        auto* v = o.AddComponent<Vyr_Laser>();
        v->HitEffect = o.Find("HitEffect");
        v->MaxLength = maxLength;
        v->m_Collider = box;
        return *v;
    }
    engine::SceneObject& Wall(float x) {
        engine::SceneObject& w = Scene().CreateObject("Wall");
        w.SetLayer(engine::Layers::NameToLayer("Wall"));
        // The cube is one unit wide, so shifting it by half puts its near face exactly at x:
        // Wall(4) fills 4 to 5.
        w.GetTransform().SetPosition({x + 0.5f, 0, 0});
        w.AddComponent<engine::BoxCollider>()->SetSize({1, 1, 10});
        return w;
    }
};

TEST_F(LaserTest, TheBeamReachesTheWallAndItsBoxCoversIt) {
    Wall(4);
    Vyr_Laser& v = Beam(20);
    StepFrames(3);
    EXPECT_NEAR(v.m_Collider->Size().z, 4.f, 1e-3f);
    EXPECT_NEAR(v.m_Collider->Center().z, 2.f, 1e-3f);
    // Line points are in world space, so with the beam turned by 90 degrees its length shows up in
    // x.
    EXPECT_NEAR(v.Laser->Positions()[1].x, 4.f, 1e-3f);
    EXPECT_NEAR(v.Length.x, 4.f, 1e-3f);
}

TEST_F(LaserTest, WithoutAWallItReachesMaxLengthAndKeepsItsBox) {
    Vyr_Laser& v = Beam(7);
    StepFrames(3);
    EXPECT_NEAR(v.Laser->Positions()[1].x, 7.f, 1e-3f);
    EXPECT_NEAR(v.m_Collider->Size().z, 1.f, 1e-3f) << "the box keeps its last length";
    EXPECT_NEAR(v.Length.x, 7.f, 1e-3f);
}

TEST_F(LaserTest, OneHitPerHalfSecondThoughTheBoxIsSetEveryFrameAndOffForGood) {
    Wall(4);
    TestActor& a = Ally({2, 0, 0});
    Vyr_Laser& v = Beam(20);
    // The box is rewritten on each of these frames. If that counted as leaving and entering again,
    // the ally would be hit far more than three times.
    StepSeconds(1.02f, 1.f / 60.f);
    EXPECT_EQ(Hits(a), 3) << "at once, 0.5 s, 1 s";
    v.DisablePrepare();
    EXPECT_FALSE(v.Laser->Enabled());
    // Further frames show that the beam's own update does not switch the line back on.
    StepFrames(10);
    EXPECT_FALSE(v.Laser->Enabled()) << "stays off";
}

}  // namespace
