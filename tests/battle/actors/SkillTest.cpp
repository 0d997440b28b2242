/*
 * Exercises skills from cast to last effect, with the clock stepped by hand and health read
 * between steps. SkillFactory gives an owner a skill by key, Cast starts it on a list of targets,
 * and its effects arrive on later frames, so a check after Cast needs at least one Step. The
 * factory must be in the scene before the battle because the hero takes its skills at start-up. A
 * heal's strength follows m_Uniqueness, and a grade set by an orb's fever carries over to later
 * heals. The circle, map and unit name tests need no battle.
 */
#include <gtest/gtest.h>

#include "battle/actors/CircleRenderer.h"
#include "battle/actors/MinionDictionaries.h"
#include "battle/actors/SkillFactory.h"
#include "battle/combat/MagicCast.h"
#include "foundation/SerializableMaps.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/fx/LineRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "tests/battle/actors/BattleActorsFixture.h"

namespace {

using actor_testing::BattleActorsTest;

class SkillTest : public BattleActorsTest {
protected:
    void TearDown() override {
        // The registry is a singleton, so templates registered by one test would otherwise still
        // be there for the next.
        engine::TemplateRegistry::Instance().Clear();
        BattleActorsTest::TearDown();
    }
    // The factory first, as the battle scene places it, then the battle.
    void MakeSkillBattle() {
        factory = &AddSkillFactory(Scene());
        MakeBattle();
    }
    // A wounded fighter on the hero's side, two units from the hero, in the battle after a frame.
    EnemyActor& AddWoundedAlly(float maxHealth) {
        // The ally hangs under the manager's minion root, so MakeSkillBattle must have run first.
        // Its type and health are set before the Step that brings it into the battle.
        auto& allyObject = manager->m_MinionRoot->CreateChild("Ally");
        allyObject.GetTransform().SetPosition({2, 0, 0});
        auto* ally = allyObject.AddComponent<EnemyActor>();  // any fighter on the hero's side will do
        ally->m_ActorType = Actor::Type::MINION;
        ally->m_Info.MaxHealth = maxHealth;
        // Starting at 1 leaves room below the maximum, so the pulses can be counted from the
        // health gained.
        ally->m_Info.Health = 1;
        Step();
        return *ally;
    }
    SkillFactory* factory = nullptr;
};

TEST_F(SkillTest, TheHeroHoldsBothSkillsAfterItsStartUpAndUnknownKeysGiveNone) {
    MakeSkillBattle();
    ASSERT_NE(hero->m_MainSkill, nullptr);
    ASSERT_NE(hero->m_SubSkill, nullptr);
    EXPECT_NE(dynamic_cast<SkillHeal*>(hero->m_MainSkill), nullptr);
    EXPECT_NE(dynamic_cast<SkillMeteo*>(hero->m_SubSkill), nullptr);
    EXPECT_EQ(hero->m_MainSkill->Owner.Get(), hero);
    EXPECT_EQ(factory->GetSkill("Teleport", hero), nullptr);
}

TEST_F(SkillTest, AHealPulsesFiveTimesWithinReachAndEndsWithItsOwner) {
    MakeSkillBattle();
    EnemyActor* ally = &AddWoundedAlly(101);
    Skill* heal = factory->GetSkill("Heal", hero);
    heal->m_Uniqueness = 0;
    heal->Cast({ally});
    Step();
    // The total is split over five pulses and rounded up: 101 x 0.1 = 10.1, a fifth is 2.02, so 3.
    // Health goes from 1 to 4 with the first pulse, one frame after the cast.
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 4.f) << "ceil(101 x 0.1 / 5) = 3 a pulse";
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 7.f);
    ally->GetTransform().SetPosition({6, 0, 0});  // out of reach (5.5)
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 7.f) << "a pulse skips a target out of reach";
    ally->GetTransform().SetPosition({2, 0, 0});
    StepSeconds(3.f);
    // The pulse missed out of reach is spent and not made up later: four pulses land, 1 + 4 x 3 =
    // 13, and the two further seconds add nothing.
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 13.f) << "two more pulses, five in all";
    StepSeconds(2.f);
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 13.f);
    // The owner's death ends the rest of a heal.
    heal->m_Uniqueness = 9;  // clamped to the last grade
    heal->Cast({ally});
    Step();
    // One pulse at the last grade: 101 x 0.25 = 25.25, a fifth is 5.05, rounded up to 6, and 13 +
    // 6 = 19. The owner dies before the next.
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 19.f) << "ceil(101 x 0.25 / 5) = 6";
    hero->Dead(Actor::Type::ENEMY);
    StepSeconds(3.f);
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 19.f);
}

TEST_F(SkillTest, FreezeStrikesOnTheNextFrameAndAMeteorWaitsThreeSeconds) {
    MakeSkillBattle();
    EnemyActor* enemy = AddEnemy({3, 0, 0}, 1000);
    Step();
    Skill* freeze = factory->GetSkill("Freeze", hero);
    freeze->Cast({enemy});
    EXPECT_FLOAT_EQ(enemy->m_Info.Health, 1000.f) << "not in the same frame";
    Step();
    EXPECT_LT(enemy->m_Info.Health, 1000.f);
    // A meteor without a target shows only the owner circle.
    hero->m_Target.Reset();
    hero->Meteo();
    StepSeconds(4.f);
    // A meteor whose target is gone before it falls does nothing.
    EnemyActor* gone = AddEnemy({-3, 0, 0}, 1000);
    Step();
    factory->GetSkill("Meteo", hero)->Cast({gone});
    StepSeconds(1.f);
    // The target goes one second into the three-second wait, and the steps after it run past the
    // fall. The test passes if the meteor copes with a target that no longer exists.
    engine::Destroy(&gone->Owner());
    StepSeconds(3.f);
    SUCCEED();
}

TEST_F(SkillTest, OneRainHitIsOneRangedBlowOfThirtyAroundTheFighterItHitWithTheOwnersCriticalValues) {
    MakeSkillBattle();
    EnemyActor* hit = AddEnemy({3, 0, 0}, 1000);
    EnemyActor* near = AddEnemy({3, 0, 5.5f}, 1000);  // within 6 of the fighter hit
    EnemyActor* far = AddEnemy({3, 0, 6.8f}, 1000);
    for (EnemyActor* e : {hit, near, far}) e->m_Info.MeleeDefense = 1.f;  // a melee blow would do nothing
    Step();
    // A probability of 1 makes the blow critical every time and a rate of 1 adds the whole damage
    // again, which leaves the spread as the only random part.
    hero->m_Info.CriticalProb = 1.f;
    hero->m_Info.CriticalDamageRate = 1.f;
    factory->GetSkill("Meteo", hero)->Cast({hit});
    StepSeconds(2.9f);
    auto checker = engine::FindObjectOfType<ParticleCollisionChecker>();
    EXPECT_EQ(checker, nullptr) << "the rain shows 3 s after the cast";
    StepSeconds(0.15f);
    checker = engine::FindObjectOfType<ParticleCollisionChecker>();
    ASSERT_NE(checker, nullptr);
    // Another frame's fall could hit too: only this one hit is counted.
    const float before[] = {hit->m_Info.Health, near->m_Info.Health, far->m_Info.Health};
    checker->OnParticleHit(hit->Owner());
    // 30 spread by +-20 % and doubled by the sure critical blow.
    for (int i = 0; i < 2; ++i) {
        float lost = before[i] - (i == 0 ? hit : near)->m_Info.Health;
        // The bounds are 30 x 0.8 x 2 = 48 and 30 x 1.2 x 2 = 72.
        EXPECT_GE(lost, 48.f) << i;
        EXPECT_LE(lost, 72.f) << i;
    }
    EXPECT_FLOAT_EQ(far->m_Info.Health, before[2]);
}

TEST_F(SkillTest, AMeteorsRainFallsOnItsTargetSoonAfterThreeSecondsAndCanHitItMoreThanOnce) {
    MakeSkillBattle();
    // A big fighter under the whole ring: every rock meets it.
    EnemyActor* big = AddEnemy({3, 0, 0}, 100000);
    big->Owner().GetComponent<engine::CircleCollider>()->SetRadius(2.6f);
    Step();
    // With criticals off, the weakest blow is 30 x 0.8 = 24, so a loss of 120 or more is the lower
    // bound for five blows.
    hero->m_Info.CriticalProb = 0.f;
    hero->m_Target = big;
    hero->Meteo();
    StepSeconds(2.95f);
    EXPECT_FLOAT_EQ(big->m_Info.Health, 100000.f) << "nothing falls before 3 s";
    StepSeconds(1.f);
    const float lost = 100000.f - big->m_Info.Health;
    EXPECT_GE(lost, 5 * 24.f) << "the rocks land over the second after the ring, each one blow";
    StepSeconds(3.f);
    EXPECT_FLOAT_EQ(100000.f - big->m_Info.Health, lost) << "one rain, then nothing more";
    EXPECT_EQ(engine::FindObjectOfType<ParticleCollisionChecker>(), nullptr) << "the ring is gone once its rain has played";
}

TEST_F(SkillTest, ACircleRendererDrawsItsCircleAndFadesOutLater) {
    // No battle is built here, so the test asks for the tween system itself.
    engine::TweenSystem::Ensure(*engine);
    auto& o = Scene().CreateObject("Reach");
    auto* circle = o.AddComponent<CircleRenderer>();
    Step();
    engine::LineRenderer* line = circle->Line();
    ASSERT_NE(line, nullptr) << "a line is added when the object has none";
    EXPECT_EQ(line, o.GetComponent<engine::LineRenderer>());
    // The width is set before ChangeRadius, and the line's start and end widths are checked after
    // it.
    circle->m_Width = 0.3f;
    circle->ChangeRadius(4.f);
    // One point a degree, plus a last one that repeats the first to close the circle.
    ASSERT_EQ(line->positionCount(), 361);
    EXPECT_FALSE(line->m_UseWorldSpace);
    struct Point {
        int index;
        glm::vec3 at;
    };
    // The value passed spans the circle, so 4 puts the points 2 from the centre. They start at +z
    // and turn towards +x: index 90 is at x = 2.
    for (const Point& p : {Point{0, {0, 0, 2}}, Point{90, {2, 0, 0}}, Point{180, {0, 0, -2}}, Point{360, {0, 0, 2}}}) {
        glm::vec3 got = line->GetPosition(p.index);
        EXPECT_NEAR(got.x, p.at.x, 1e-4f) << p.index;
        EXPECT_NEAR(got.y, p.at.y, 1e-4f) << p.index;
        EXPECT_NEAR(got.z, p.at.z, 1e-4f) << p.index;
    }
    EXPECT_FLOAT_EQ(line->m_StartWidth, 0.3f);
    EXPECT_FLOAT_EQ(line->m_EndWidth, 0.3f);
    circle->FadeOut();
    StepSeconds(2.4f);
    EXPECT_TRUE(o.ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(o.ActiveSelf()) << "put away 2.5 s after the fade out";
    // A fade in ends a fade out under way.
    o.SetActive(true);
    circle->FadeOut();
    StepSeconds(1.f);
    circle->FadeIn();
    // Three seconds after the fade out began, past its 2.5 s end, so an object still active shows
    // that the fade in cancelled it.
    StepSeconds(2.f);
    EXPECT_TRUE(o.ActiveSelf());
}

TEST_F(SkillTest, TheOrbWhoseFeverStartedLastSetsTheHealsGrade) {
    MakeSkillBattle();
    EnemyActor* ally = &AddWoundedAlly(120);
    auto orb = [&](int level) {
        auto* cast = Scene().CreateObject("HealOrb").AddComponent<MagicCastHeal>();
        cast->Level = level;
        return cast;
    };
    orb(1)->StartFeverMode(hero);
    Step();
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 5.f) << "grade 1: ceil(120 x 0.15 / 5) = 4";
    // The first orb's heal runs out before the second starts, so the next step shows only one
    // pulse of the new grade.
    StepSeconds(5.f);
    orb(3)->StartFeverMode(hero);
    const float before = ally->m_Info.Health;
    Step();
    EXPECT_FLOAT_EQ(ally->m_Info.Health, before + 6.f) << "grade 3: 120 x 0.25 / 5 = 6";
    StepSeconds(5.f);
    // The heal button's heal keeps the grade the last orb set.
    const float later = ally->m_Info.Health;
    // The orbs and the button act on the same heal grade. A button that used a grade of its own
    // would not give 6 here.
    hero->Heal();
    Step();
    EXPECT_FLOAT_EQ(ally->m_Info.Health, later + 6.f);
}

TEST(EditableMapsTest, TheFirstEntryOfAKeyWinsAndAMissingKeyGivesNone) {
    engine::SceneObject a("A"), b("B");
    StringObjectDictionary circles;
    circles.Add("Heal", &a);
    circles.Add("Heal", &b);
    // Adding a key again does not replace its value, so the order of entries matters.
    EXPECT_EQ(circles.Find("Heal"), &a);
    EXPECT_EQ(circles.Find("Meteo"), nullptr);
    EXPECT_FALSE(circles.Contains("Meteo"));
    IntIntDictionary stages;
    stages.Add(4, 7);
    stages.Add(4, 9);
    // The integer map returns the caller's fallback for a missing key, while the level map below
    // returns a pointer to its value, null when there is none.
    EXPECT_EQ(stages.Find(4, -1), 7);
    EXPECT_EQ(stages.Find(5, -1), -1);
    MinionTypeLevelDictionary levels;
    levels.Add(MinionUnitType::Archer, 2);
    levels.Add(MinionUnitType::Archer, 3);
    ASSERT_NE(levels.Find(MinionUnitType::Archer), nullptr);
    EXPECT_EQ(*levels.Find(MinionUnitType::Archer), 2);
    EXPECT_EQ(levels.Find(MinionUnitType::Warrior), nullptr);
    MinionTypeStatDictionary stats;
    MinionTypeStatStorage shielded;
    shielded.stat.WarrirUseSuperShield = true;
    stats.Add(MinionUnitType::Warrior, shielded);
    EXPECT_TRUE(stats.Find(MinionUnitType::Warrior)->stat.WarrirUseSuperShield);
}

TEST(UnitTypeTest, TableNamesGiveTheirKindAndAnythingElseTheWarrior) {
    // The match is exact and case-sensitive, and a name that fails it gives a Warrior without an
    // error, so a misspelt table entry goes unnoticed.
    const struct {
        const char* text;
        MinionUnitType kind;
    } cases[] = {{"Warrior", MinionUnitType::Warrior}, {"Archer", MinionUnitType::Archer}, {"Revive", MinionUnitType::Revive},
                 {"archer", MinionUnitType::Warrior}, {"", MinionUnitType::Warrior}};
    for (const auto& c : cases) EXPECT_EQ(UnitType::GetMinionUnitType(c.text), c.kind) << c.text;
}

}  // namespace
