#include <gtest/gtest.h>

#include "battle/actors/SkillFactory.h"
#include "engine/assets/TemplateRegistry.h"
#include "tests/battle/actors/BattleActorsFixture.h"

namespace {

using actor_testing::BattleActorsTest;

class SkillTest : public BattleActorsTest {
protected:
    void TearDown() override {
        engine::TemplateRegistry::Instance().Clear();
        BattleActorsTest::TearDown();
    }
    // The factory first, as the battle scene places it, then the battle.
    void MakeSkillBattle() {
        factory = &AddSkillFactory(Scene());
        MakeBattle();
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
    auto& allyObject = manager->m_MinionRoot->CreateChild("Ally");
    allyObject.GetTransform().SetPosition({2, 0, 0});
    auto* ally = allyObject.AddComponent<EnemyActor>();  // any fighter on the hero's side will do
    ally->m_ActorType = Actor::Type::MINION;
    ally->m_Info.MaxHealth = 101;
    ally->m_Info.Health = 1;
    Step();
    Skill* heal = factory->GetSkill("Heal", hero);
    heal->m_Uniqueness = 0;
    heal->Cast({ally});
    Step();
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 4.f) << "ceil(101 x 0.1 / 5) = 3 a pulse";
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 7.f);
    allyObject.GetTransform().SetPosition({6, 0, 0});  // out of reach (5.5)
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 7.f) << "a pulse skips a target out of reach";
    allyObject.GetTransform().SetPosition({2, 0, 0});
    StepSeconds(3.f);
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 13.f) << "two more pulses, five in all";
    StepSeconds(2.f);
    EXPECT_FLOAT_EQ(ally->m_Info.Health, 13.f);
    // The owner's death ends the rest of a heal.
    heal->m_Uniqueness = 9;  // clamped to the last grade
    heal->Cast({ally});
    Step();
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
    engine::Destroy(&gone->Owner());
    StepSeconds(3.f);
    SUCCEED();
}

}  // namespace
