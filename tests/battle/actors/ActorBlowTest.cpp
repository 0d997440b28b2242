// Blows around the target (weapon splash, skill area), the ranged cast's configuration, and
// the colour flicker's timeline.
#include "battle/combat/CastBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;
using Type = Actor::Type;

namespace {

// The splash area is centred on the target, not on the attacker, who stands 3 away. TwoBoxes at
// distance 1 is inside the range of 2 and is struck through two colliders; Prop has a collider on
// the right layer but no fighter to hurt; Far at 9 is out of reach.
TEST_F(ActorTest, WeaponSplashHitsOncePerColliderAroundTheTargetButNotTheTarget) {
    TestActor& me = Make("Me", true, {-3, 0, 0});
    TestActor& target = Make("Target", false, {0, 0, 0});
    TestActor& twoBoxes = Make("TwoBoxes", false, {1, 0, 0});
    engine::SceneObject& extra = twoBoxes.Owner().CreateChild("Second");
    extra.SetLayer(twoBoxes.Owner().Layer());
    extra.AddComponent<engine::CircleCollider>();
    // A collider on the opponent layer whose parent is no fighter.
    engine::SceneObject& prop = Scene().CreateObject("Prop");
    engine::SceneObject& propBox = prop.CreateChild("Box");
    propBox.SetLayer(engine::Layers::NameToLayer("Enemy"));
    propBox.AddComponent<engine::CircleCollider>();
    TestActor& far = Make("Far", false, {9, 0, 0});
    engine::SceneObject& weaponObj = Scene().CreateObject("Weapon");
    auto* weapon = weaponObj.AddComponent<Weapon>();
    weapon->splashRange = 2;
    weapon->splashRatio = 0.5f;
    me.m_MainEquip = weapon;
    me.m_Info.Damage = 10;
    me.m_Info.CriticalProb = 0;
    StepFrames(2);
    me.m_Target = &target;
    me.SplashAttack(nullptr, Type::PLAYER, true);
    EXPECT_EQ(target.m_DamageTextGenerator->LastShown().count, 0);
    EXPECT_EQ(twoBoxes.m_DamageTextGenerator->LastShown().count, 2) << "once per collider";
    EXPECT_EQ(far.m_DamageTextGenerator->LastShown().count, 0);
    int shown = twoBoxes.m_DamageTextGenerator->LastShown().damage;
    // Damage 10 times the splash ratio 0.5 is 5, and the spread of a fifth either way makes that 4
    // to 6. The critical chance of 0 keeps a lucky roll from pushing it past 6.
    EXPECT_GE(shown, 4);
    EXPECT_LE(shown, 6);
}

// The skill blow looks for the fighter on the very object that holds the collider, unlike the
// weapon splash above. Target therefore takes nothing though it stands in the area, since its
// collider is on a child.
TEST_F(ActorTest, SkillAreaHitsTheTargetAndEveryOpponentWithinSix) {
    TestActor& me = Make("Me", true, {-10, 0, 0});
    TestActor& target = Make("Target", false, {0, 0, 0});
    // A fighter whose collider is on its own object: the skill blow finds it; the child
    // hitboxes of the fixture's fighters are not fighters themselves.
    engine::SceneObject& o = Scene().CreateObject("Own");
    o.SetLayer(engine::Layers::NameToLayer("Enemy"));
    o.GetTransform().SetPosition({5, 0, 0});
    o.AddComponent<engine::CircleCollider>();
    o.CreateChild("Numbers").AddComponent<DamageTextGenerator>();
    auto* own = o.AddComponent<TestActor>();
    engine::SceneObject& t2 = Scene().CreateObject("TargetOwn");
    t2.SetLayer(engine::Layers::NameToLayer("Enemy"));
    t2.AddComponent<engine::CircleCollider>();
    t2.CreateChild("Numbers").AddComponent<DamageTextGenerator>();
    auto* targetOwn = t2.AddComponent<TestActor>();
    StepFrames(2);
    // A chance of 1 makes the critical certain, so the check needs no scripted draw. The call
    // itself passes no chance, which leaves the caster's as the source.
    me.m_Info.CriticalProb = 1;
    me.SplashAttack(targetOwn, 10.f, false);
    EXPECT_EQ(targetOwn->m_DamageTextGenerator->LastShown().count, 1) << "the target itself";
    EXPECT_EQ(own->m_DamageTextGenerator->LastShown().count, 1);
    EXPECT_TRUE(own->m_DamageTextGenerator->LastShown().critical) << "the caster's own critical chance";
    EXPECT_EQ(target.m_DamageTextGenerator->LastShown().count, 0);
    me.SplashAttack(nullptr, 10.f, false);  // no target: nothing
}

// Cast hands over the fighter's own numbers, its special shots and its current target, and the
// builder builds once. The numbers differ from one another, so a mix-up of two fields would show.
TEST_F(ActorTest, CastHandsTheBuilderTheActorsNumbersButNotWhileRunning) {
    TestActor& me = Make("Me", true);
    auto* builder = me.Owner().AddComponent<CastBuilder>();
    me.m_FirePoint = &me.Owner().CreateChild("FirePoint");
    TestActor& target = Make("Target", false, {0, 0, 4});
    me.opponents = {&target};
    me.m_Info.ProjectileCount = 2;
    me.m_Info.ProjectileDegree = 15;
    me.m_Info.Damage = 21;
    Step();
    me.m_Target = &target;
    me.GetSpecialInfo().FrontShotCount = 3;
    me.GetSpecialInfo().UseBounce = true;
    me.AttackStart();
    me.SetState(Actor::State::ATTACK);
    me.Cast();
    EXPECT_EQ(builder->BuildCount(), 1);
    EXPECT_EQ(builder->m_MultipleCount, 2);
    EXPECT_FLOAT_EQ(builder->m_Deg, 15);
    EXPECT_FLOAT_EQ(builder->m_Damage, 21);
    EXPECT_EQ(builder->m_FrontShotCount, 3);
    EXPECT_TRUE(builder->m_UseBounce);
    EXPECT_EQ(builder->m_TargetPosition, glm::vec3(0, 0, 4));
    EXPECT_EQ(builder->m_Target.Get(), &target);
    EXPECT_EQ(builder->m_SpawnTransform.Get(), me.m_FirePoint.Get());
    me.SetState(Actor::State::MOVING);
    me.Cast();
    EXPECT_EQ(builder->BuildCount(), 1) << "a cast while running fires nothing";
}

// The timeline of Flick(white, red, 0.5, 0.1) is 0.1 s to red, held until 0.5 s, then 0.1 s back,
// so it ends at 0.6 s.
TEST_F(ActorTest, FlickerFadesThereHoldsFadesBackAndRestartsCleanly) {
    TestActor& me = Make("Me", true);
    auto* sprite = me.Owner().AddComponent<engine::SpriteRenderer>();
    // A shared material of its own colour: the flash multiplies it and leaves it shared.
    auto shared = std::make_shared<engine::Material>("Body");
    shared->SetColor(engine::Color(1, 1, 0.5f, 1));
    sprite->SetSharedMaterial(shared);
    Step();
    ASSERT_EQ(me.Renderers().size(), 1u);
    const engine::Color white = engine::Color::White(), red(1, 0, 0, 1);
    // What the player sees of a white body, with the material's blue halved taken out again.
    auto tint = [&] {
        EXPECT_FALSE(sprite->HasInstanceMaterial()) << "a flash copies no material";
        // Shade gives the passed colour times the material's and the flash's. With white in and no
        // flash the blue is 0.5, which the doubling brings back to 1.
        engine::Color c = sprite->Shade(white);
        return engine::Color(c.r, c.g, c.b * 2.f, c.a);
    };
    me.Flick(white, red, 0.5f, 0.1f);
    StepSeconds(0.1f, 0.05f);
    EXPECT_EQ(tint(), red);
    StepSeconds(0.35f, 0.05f);
    EXPECT_EQ(tint(), red) << "held until 0.5 s";
    // A restart mid-way drops the old fade and starts again from the source colour.
    me.Flick(white, red, 0.5f, 0.1f);
    StepSeconds(0.05f, 0.05f);
    // Half of the 0.1 s fade has passed, so green is midway between 1 and 0. An old fade still
    // running would pull it elsewhere.
    EXPECT_NEAR(tint().g, 0.5f, 0.02f);
    StepSeconds(0.6f, 0.05f);
    EXPECT_NEAR(tint().g, 1.f, 1e-3f) << "back to the source";
    StepSeconds(0.1f, 0.05f);
    EXPECT_EQ(tint(), white) << "the flash is over";
    // The tint has its own id, apart from the (1, 1, 0.5) given by SetColor, so white here means
    // the flash was not written into the shared material.
    EXPECT_EQ(shared->GetColor(Actor::TintColorId()), white) << "the shared material is untouched";
}

}  // namespace
