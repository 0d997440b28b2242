// The cast builder: fire points, the numbers every copy gets, the moving landing point, the
// attack layers; and the fever bookkeeping on an orb's cast.
#include <cmath>

#include "battle/combat/CastBuilder.h"
#include "battle/combat/MagicCast.h"
#include "battle/combat/ProjectileMover.h"
#include "engine/assets/TemplateRegistry.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;

namespace {

// Builds casts from a small template instead of real spells, then looks at what ended up in the
// scene.
class CastBuilderTest : public ActorTest {
protected:
    void TearDown() override {
        // The templates are dropped before the base teardown, so that none outlives the test that
        // registered it.
        engine::TemplateRegistry::Instance().Clear();
        ActorTest::TearDown();
    }
    // Makes a minimal projectile: a cast on the root, a collider on a child and a mover. The two
    // kinds are registered under different names so that one does not take the other's place.
    engine::SceneObject& Template(bool ignoreCollision = false) {
        return engine::TemplateRegistry::Instance().Register(ignoreCollision ? "TestLob" : "TestBolt", [ignoreCollision](engine::SceneObject& root) {
            root.AddComponent<MagicCast>();
            root.CreateChild("Body").AddComponent<engine::CircleCollider>()->SetRadius(0.2f);
            auto* m = root.AddComponent<ProjectileMover>();
            m->m_IgnoreCollision = ignoreCollision;
            m->speed = 0;  // stays where it was made
        });
    }
    // A builder on a caster whose fire point stands 1 ahead of it.
    CastBuilder& Builder(bool enemy) {
        TestActor& a = Make(enemy ? "Caster" : "Hero", !enemy);
        engine::SceneObject& fp = a.Owner().CreateChild("FirePoint");
        fp.GetTransform().SetLocalPosition({0, 0, 1});
        a.m_FirePoint = &fp;  // the actor hands it to its builder at start
        auto* b = a.Owner().AddComponent<CastBuilder>();
        b->SetSpawnTransform(&fp).SetProjectile(&Template());
        return *b;
    }
    // Lists the live casts among the scene's root objects. A copy still attached to its fire point
    // would not be found, and those already being destroyed are left out.
    std::vector<engine::SceneObject*> Casts() {
        std::vector<engine::SceneObject*> out;
        for (auto& root : Scene().Roots())
            if (root->GetComponent<MagicCast>() && !root->IsDestroying()) out.push_back(root.get());
        return out;
    }
};

// One shot setup and its expected points. Back shots have no expected positions here; they count
// towards the total only.
struct FireCase {
    const char* name;
    int front, back, fan, step;
    std::vector<float> xs;    // local x of the front row
    std::vector<float> yaws;  // fan angles
};

class FirePointTest : public CastBuilderTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FirePointTest, RowsAndFan) {
    const FireCase& c = GetParam();
    CastBuilder& b = Builder(false);
    engine::SceneObject& back = b.Owner().CreateChild("Back");
    b.SetFrontShot(c.front).SetBackShot(&back, c.back).SetMultipleCount(c.fan).SetDegree(c.step);
    auto points = b.GetAllFirePoints();
    // Points come in a fixed order: front row, back shots, fan. The fan loop below depends on it
    // when it skips the first two groups.
    ASSERT_EQ(points.size(), c.xs.size() + size_t(c.back) + c.yaws.size());
    for (size_t i = 0; i < c.xs.size(); ++i) {
        EXPECT_NEAR(points[i].position.x, c.xs[i], 1e-5f);
        EXPECT_NEAR(points[i].position.z, 1.f, 1e-5f) << "the spawn transform's local z";
    }
    for (size_t i = 0; i < c.yaws.size(); ++i) {
        const auto& p = points[c.xs.size() + size_t(c.back) + i];
        float yaw = engine::Transform::ToEuler(p.rotation).y;
        // Brings the angle into -180 to 180. A yaw of 330 becomes 870, then 150 after the modulo,
        // then -30.
        yaw = std::fmod(yaw + 540.f, 360.f) - 180.f;
        EXPECT_NEAR(yaw, c.yaws[i], 1e-3f);
        // Fan points keep the spawn point's distance of 1 from the caster, so they are turned
        // around the caster rather than around the fire point.
        EXPECT_NEAR(glm::length(p.position), 1.f, 1e-5f);
    }
}

// Front shots stand 0.6 apart, centred on zero. A fan of 2 by 15 degrees gives two on each side
// and none in the middle, where the front shot flies. A step of 0 gives no fan even with a count
// of 2.
INSTANTIATE_TEST_SUITE_P(Cases, FirePointTest,
                         ::testing::Values(FireCase{"One", 1, 0, 0, 20, {0}, {}},
                                           FireCase{"FrontThree", 3, 0, 0, 20, {-0.6f, 0, 0.6f}, {}},
                                           FireCase{"FanTwoByFifteen", 1, 0, 2, 15, {0}, {-30, -15, 15, 30}},
                                           FireCase{"StepZeroNoFan", 1, 0, 2, 0, {0}, {}},
                                           FireCase{"BackTwo", 1, 2, 0, 0, {0}, {}},
                                           FireCase{"AllZeroNone", 0, 0, 0, 10, {}, {}}),
                         [](const ::testing::TestParamInfo<FireCase>& i) { return std::string(i.param.name); });

TEST_F(CastBuilderTest, EveryCopyGetsTheNumbersAndTheLandingPointMovesOn) {
    CastBuilder& b = Builder(false);
    // One frame lets start-up finish, including the hand-over of the fire point, before the
    // settings under test are made.
    Step();
    b.SetFrontShot(2).SetDamage(17).SetCritical(0.3f, 0.6f).SetCasterType(Actor::Type::MINION).UseHeadShotAttack(true);
    b.SetTargetPosition({0, 0, 5}).UseBounce(true).UseGuide(true).UsePiercing(true);
    b.Build();
    auto casts = Casts();
    ASSERT_EQ(casts.size(), 2u);
    for (auto* c : casts) {
        auto* cast = c->GetComponent<MagicCast>();
        EXPECT_FLOAT_EQ(cast->Damage, 17);
        EXPECT_FLOAT_EQ(cast->CriticalProb, 0.3f);
        EXPECT_EQ(cast->CasterType, Actor::Type::MINION);
        EXPECT_TRUE(cast->UseHeadShotAttack);
        auto* m = c->GetComponent<ProjectileMover>();
        // UseBounce(true) turns into a count of one bounce.
        EXPECT_EQ(m->m_BounceCount, 1);
        EXPECT_TRUE(m->m_UseGuiding);
        EXPECT_FLOAT_EQ(m->m_GuidingSpeed, 2);
        EXPECT_TRUE(m->m_UsePiercing);
        EXPECT_EQ(c->Parent(), nullptr) << "detached from the fire point";
        // The layer must reach the child as well, because that is where the collider sits.
        EXPECT_EQ(engine::Layers::LayerToName(c->Find("Body")->Layer()), "AllyAttack");
    }
    // The landing point moves 0.5 ahead before each copy: 5 becomes 5.5 for the first and 6 for
    // the second. The builder keeps the 6, so a further Build would go on from there.
    EXPECT_NEAR(casts[0]->GetComponent<ProjectileMover>()->endPosition.z, 5.5f, 1e-5f);
    EXPECT_NEAR(casts[1]->GetComponent<ProjectileMover>()->endPosition.z, 6.0f, 1e-5f);
    EXPECT_NEAR(b.m_TargetPosition.z, 6.f, 1e-5f) << "kept moved";
    // Two shots at 0.6 spacing stand at -0.3 and 0.3.
    EXPECT_NEAR(casts[0]->GetTransform().Position().x, -0.3f, 1e-5f);
    // The fire point's record is applied local to the fire point itself: 1 ahead of it.
    EXPECT_NEAR(casts[0]->GetTransform().Position().z, 2.f, 1e-5f);
}

TEST_F(CastBuilderTest, OffValuesLeaveTheTemplatesBounceAndGuide) {
    CastBuilder& b = Builder(false);
    // The template gets its own bounce count, and UseBounce is not called on the builder. The copy
    // must keep the 3, so a switch left off does not reset it to zero.
    b.m_ProjectilePrefab->GetComponent<ProjectileMover>()->m_BounceCount = 3;
    Step();
    b.Build();
    ASSERT_EQ(Casts().size(), 1u);
    EXPECT_EQ(Casts()[0]->GetComponent<ProjectileMover>()->m_BounceCount, 3);
}

TEST_F(CastBuilderTest, TheFourAttackLayers) {
    // The layer depends on two things: the caster's side and whether the mover ignores collisions.
    struct {
        bool enemy, noCollision;
        const char* layer;
    } cases[] = {{false, false, "AllyAttack"}, {false, true, "AllyAttackNoCollision"}, {true, false, "EnemyAttack"}, {true, true, "EnemyAttackNoCollision"}};
    for (auto& c : cases) {
        CastBuilder& b = Builder(c.enemy);
        // Replaces the plain bolt that Builder set with the kind this case asks for.
        b.SetProjectile(&Template(c.noCollision));
        b.Build();
        engine::SceneObject* made = Casts().back();
        EXPECT_EQ(engine::Layers::LayerToName(made->Layer()), c.layer);
        // The copy is removed and a frame is run, so that the next case finds just its own cast.
        engine::Destroy(made);
        Step();
    }
}

TEST_F(CastBuilderTest, FeverKeepsTheShotsGainedMeanwhileOnTheTemplate) {
    TestActor& hero = Make("Hero", true);
    hero.GetSpecialInfo().FrontShotCount = 2;
    hero.GetSpecialInfo().BackShotCount = 1;
    hero.GetInfo().ProjectileCount = 4;
    MagicCast* fever = Template().GetComponent<MagicCast>();
    // Entering fever takes the hero's extra shots away and stores them on the cast: front shots
    // drop from 2 to 1, back shots from 1 to 0 and the projectile count from 4 to 0.
    fever->StartFeverMode(&hero);
    EXPECT_EQ(hero.GetSpecialInfo().FrontShotCount, 1);
    EXPECT_EQ(hero.GetSpecialInfo().BackShotCount, 0);
    EXPECT_EQ(hero.GetInfo().ProjectileCount, 0);
    hero.GetSpecialInfo().FrontShotCount += 1;  // a front-shot card during fever
    fever->EndFeverMode(&hero);
    // The end adds what was gained during fever to the stored count: the gain is 2 - 1 = 1, and 2
    // + 1 is 3. Back shots and projectiles gained nothing, so they return to 1 and 4.
    EXPECT_EQ(hero.GetSpecialInfo().FrontShotCount, 3);
    EXPECT_EQ(hero.GetSpecialInfo().BackShotCount, 1);
    EXPECT_EQ(hero.GetInfo().ProjectileCount, 4);
    EXPECT_EQ(fever->m_PrevFrontShotCount, 2) << "remembered on the template itself";
}

}  // namespace
