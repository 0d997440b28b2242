// Status effects: the burn's ticks, one effect at a time, the slow's speed, death and a cast
// that is gone while its burn runs.
#include "battle/combat/ExEffect.h"
#include "battle/combat/MagicCast.h"
#include "engine/anim/Animator.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;

namespace {

// Runs burn and slow effects against live fighters and counts the damage texts they show. Enemy
// makes a target with health to spare, a test activates a shared effect on it, and stepping the
// clock plays the effect out. Hits reads the running count from the last text shown, which serves
// as the number of hits so far. A running effect belongs to the fighter and not to the cast that
// brought it.
class ExEffectTest : public ActorTest {
protected:
    TestActor& Enemy() {
        TestActor& e = Make("Enemy", false);
        e.m_Info.Health = e.m_Info.MaxHealth = 10000;
        e.Owner().AddComponent<engine::Animator>();
        return e;
    }
    static int Hits(TestActor& a) { return a.m_DamageTextGenerator->LastShown().count; }
};

TEST_F(ExEffectTest, BurnsHitOncePerWholeSecond) {
    struct {
        float duration;
        std::vector<int> cumulative;
    } cases[] = {{3.f, {0, 1, 2, 3}}, {2.5f, {0, 1, 2, 2}}};
    for (auto& c : cases) {
        TestActor& e = Enemy();
        Step();
        auto burn = std::make_shared<ExEffectFire>(5.f, c.duration, nullptr);
        burn->Activate(&e);
        // Stopping 0.05 s short of the first second keeps the samples clear of the ticks: they
        // fall at 0.95, 1.95, 2.95 and 3.95 s. A burn of 2.5 s ticks at 1 and 2 s only, hence 0,
        // 1, 2, 2.
        StepSeconds(0.95f, 0.05f);
        std::vector<int> got{Hits(e)};
        for (int s = 0; s < 3; ++s) {
            StepSeconds(1.f, 0.05f);
            got.push_back(Hits(e));
        }
        EXPECT_EQ(got, c.cumulative) << c.duration;
        StepSeconds(1.f);
        EXPECT_FALSE(e.AffectedByExEffect());
    }
}

TEST_F(ExEffectTest, ASecondEffectOnAnAffectedFighterAddsNothing) {
    TestActor& e = Enemy();
    Step();
    auto first = std::make_shared<ExEffectFire>(5.f, 3.f, nullptr);
    auto second = std::make_shared<ExEffectFire>(5.f, 3.f, nullptr);
    first->Activate(&e);
    second->Activate(&e);
    StepSeconds(3.2f, 0.05f);
    // Two burns side by side would have given 6.
    EXPECT_EQ(Hits(e), 3);
}

TEST_F(ExEffectTest, ASlowedFighterIsNotBurnedUntilTheSlowEndsAndRunsAtOneAfter) {
    TestActor& e = Enemy();
    Step();
    auto* anim = e.Owner().GetComponent<engine::Animator>();
    // A starting speed other than 1 is needed to tell a reset to 1 from a return to the old value.
    anim->SetSpeed(1.7f);
    auto slow = std::make_shared<ExEffectSlow>(0.6f, 3.f, nullptr, nullptr);
    slow->Activate(&e);
    EXPECT_FLOAT_EQ(anim->Speed(), 0.6f);
    auto burn = std::make_shared<ExEffectFire>(5.f, 3.f, nullptr);
    burn->Activate(&e);
    StepSeconds(3.1f, 0.05f);
    EXPECT_EQ(Hits(e), 0);
    EXPECT_EQ(anim->Speed(), 1.f) << "exactly 1, whatever it was before";
    // The same effect object that was refused during the slow can be activated again and now takes
    // hold.
    burn->Activate(&e);
    StepSeconds(1.05f, 0.05f);
    EXPECT_EQ(Hits(e), 1);
}

TEST_F(ExEffectTest, DeathStopsTheBurnAndAGoneCastLeavesItsBurnRunning) {
    TestActor& dying = Enemy();
    TestActor& other = Make("Other", false, {3, 0, 0});
    other.m_Info.Health = 10000;
    engine::SceneObject& castObj = Scene().CreateObject("Cast");
    auto* cast = castObj.AddComponent<MagicCastFireSpecial>();
    cast->Damage = 10;
    cast->Activate();
    Step();
    ASSERT_NE(cast->ExtraEffect, nullptr);
    cast->ExtraEffect->Activate(&dying);
    // One effect object serves two fighters at once, each with its own run of ticks.
    cast->ExtraEffect->Activate(&other);
    engine::Destroy(&castObj);  // the cast is gone at its hit
    StepSeconds(1.05f, 0.05f);
    EXPECT_EQ(Hits(dying), 1);
    EXPECT_EQ(Hits(other), 1);
    // The cast's 10 times 0.6 is 6, and the spread may move it by one either way.
    EXPECT_GE(other.m_DamageTextGenerator->LastShown().damage, 5) << "0.6 of the cast's damage, spread";
    EXPECT_LE(other.m_DamageTextGenerator->LastShown().damage, 7);
    dying.Kill();
    StepSeconds(2.f, 0.05f);
    EXPECT_EQ(Hits(dying), 1) << "death ends the routines on the fighter";
    EXPECT_EQ(Hits(other), 3);
}

}  // namespace
