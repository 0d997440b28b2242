// The damage routine every blow ends in, health changes, death and invincibility.
#include <cmath>

#include "battle/actors/MainCameraController.h"
#include "engine/input/Haptics.h"
#include "foundation/StaticParams.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;
using Type = Actor::Type;
using Text = DamageText::Type;

namespace {

// One row of the blow table: the fighter's state before the blow, the random draws the routine is
// to consume, and what must be left and shown afterwards.
struct BlowCase {
    const char* name;
    float damage;
    std::vector<float> draws;  // the spread's two, then the critical roll
    float criticalProb, criticalRate;
    float meleeDefense, ldDefense;
    bool melee;
    Type attacker;
    float startHealth;
    // expected
    int shown;  // -1: no number
    Text kind;
    bool critical;
    float health;
    bool died;
};

class DamageRoutineTest : public ActorTest, public ::testing::WithParamInterface<BlowCase> {};

// The draws are checked both ways: one too many throws out of ScriptedDraws, one too few leaves a
// value in the queue. A row therefore fixes the number of random rolls as well as the result; the
// negative and NaN rows allow just the critical roll.
TEST_P(DamageRoutineTest, OneBlow) {
    const BlowCase& c = GetParam();
    TestActor& a = Make("A", false);
    Step();
    a.m_Info.Health = c.startHealth;
    a.m_Info.MeleeDefense = c.meleeDefense;
    a.m_Info.LdDefense = c.ldDefense;
    ScriptedDraws draws;
    for (float v : c.draws) draws.values.push_back(v);
    // For CriticalThroughDefence the spread leaves 10, the roll 0.1 is under the chance 0.5, the
    // rate adds half to make 15, and defence 0.2 takes a fifth off: 12, so 100 becomes 88.
    a.Damaged(c.damage, c.criticalProb, c.criticalRate, c.attacker, c.melee);
    EXPECT_TRUE(draws.values.empty()) << "every scripted draw is used";
    // Health stops at zero: the overkill row starts at 7, takes 10 and ends at 0. The number shown
    // there is still 10, not cut to the health that was left.
    EXPECT_FLOAT_EQ(a.m_Info.Health, c.health);
    EXPECT_EQ(a.IsDead(), c.died);
    const auto& shown = a.m_DamageTextGenerator->LastShown();
    if (c.shown < 0) {
        EXPECT_EQ(shown.count, 0);
    } else {
        ASSERT_EQ(shown.count, 1);
        // A blow of 1 against defence 0.6 is 0.4, which is shown as 0 and costs no health; it
        // still counts as a number shown.
        EXPECT_EQ(shown.damage, c.shown);
        EXPECT_EQ(shown.type, c.kind);
        EXPECT_EQ(shown.critical, c.critical);
    }
}

// Draws: {0.5, 0.25} put the spread on its centre; the third is the critical roll.
INSTANTIATE_TEST_SUITE_P(
    Blows, DamageRoutineTest,
    ::testing::Values(
        BlowCase{"Plain", 10, {0.5f, 0.25f, 0.9f}, 0.02f, 0.5f, 0, 0, true, Type::PLAYER, 100, 10, Text::ENEMY_DAMAGED, false, 90, false},
        BlowCase{"CriticalThroughDefence", 10, {0.5f, 0.25f, 0.1f}, 0.5f, 0.5f, 0.2f, 0, true, Type::PLAYER, 100, 12, Text::ENEMY_DAMAGED, true, 88, false},
        BlowCase{"RangedReadsLdDefense", 10, {0.5f, 0.25f, 0.9f}, 0, 0, 0.9f, 0.5f, false, Type::PLAYER, 100, 5, Text::ENEMY_DAMAGED, false, 95, false},
        BlowCase{"BelowOneCostsNothing", 1, {0.5f, 0.25f, 0.9f}, 0, 0, 0, 0.6f, false, Type::PLAYER, 100, 0, Text::ENEMY_DAMAGED, false, 100, false},
        BlowCase{"MinionKind", 10, {0.5f, 0.25f, 0.1f}, 1, 0.5f, 0, 0, true, Type::MINION, 100, 15, Text::ENEMY_DAMAGED_FROM_MINION, true, 85, false},
        BlowCase{"EnemyKind", 10, {0.5f, 0.25f, 0.9f}, 0, 0, 0, 0, true, Type::ENEMY, 100, 10, Text::PLAYER_DAMAGED, false, 90, false},
        BlowCase{"ExactlyToZeroKills", 10, {0.5f, 0.25f, 0.9f}, 0, 0, 0, 0, true, Type::ENEMY, 10, 10, Text::PLAYER_DAMAGED, false, 0, true},
        BlowCase{"OverkillFloorsAtZero", 10, {0.5f, 0.25f, 0.9f}, 0, 0, 0, 0, true, Type::ENEMY, 7, 10, Text::PLAYER_DAMAGED, false, 0, true},
        BlowCase{"NegativeDrawsNoSpread", -5, {0.9f}, 0, 0, 0, 0, true, Type::PLAYER, 100, 0, Text::ENEMY_DAMAGED, false, 100, false},
        BlowCase{"NaNDrawsNoSpread", NAN, {0.9f}, 0, 0, 0, 0, true, Type::PLAYER, 100, 0, Text::ENEMY_DAMAGED, false, 100, false},
        BlowCase{"NegativeDefenceAdds", 10, {0.5f, 0.25f, 0.9f}, 0, 0, -0.5f, 0, true, Type::ENEMY, 100, 15, Text::PLAYER_DAMAGED, false, 85, false}),
    [](const ::testing::TestParamInfo<BlowCase>& i) { return std::string(i.param.name); });

TEST_F(ActorTest, InvincibleTakesNothingAndShowsNothing) {
    TestActor& a = Make("A", false);
    Step();
    a.MakeInvincible(1.f);
    ScriptedDraws draws;  // no draw at all: the routine stops first
    a.Damaged(50, 1, 1, Type::PLAYER, true);
    EXPECT_EQ(draws.drawn, 0);
    EXPECT_FLOAT_EQ(a.m_Info.Health, 100);
    EXPECT_EQ(a.m_DamageTextGenerator->LastShown().count, 0);
}

TEST_F(ActorTest, OnlyAHeroCriticalShakesAndVibrates) {
    engine::SceneObject& cam = Scene().CreateObject("Camera");
    auto* noise = cam.AddComponent<engine::CameraNoise>();
    auto* vc = cam.AddComponent<engine::VirtualCamera>();
    auto* ctl = cam.AddComponent<MainCameraController>();
    ctl->m_VirtualCamera = vc;
    TestActor& a = Make("A", false);
    Step();
    engine::Haptics::ClearCalls();
    struct Case {
        Type attacker;
        float roll;
        bool shakes;
    } cases[] = {{Type::MINION, 0.f, false}, {Type::ENEMY, 0.f, false}, {Type::PLAYER, 0.9f, false}, {Type::PLAYER, 0.f, true}};
    // The shaking row has to stay last: the shake outlives its pass and the haptics calls are not
    // cleared between passes, so a row after it that expects stillness would fail.
    for (const Case& c : cases) {
        // Scoped to the pass, because its destructor resets the random source: with two alive at
        // once, the end of one would disconnect the other.
        ScriptedDraws draws;
        draws.Centre();
        draws.values.push_back(c.roll);
        a.Damaged(1, 0.5f, 0.5f, c.attacker, true);
        EXPECT_EQ(ctl->IsShaking(), c.shakes) << int(c.attacker);
        EXPECT_EQ(engine::Haptics::Calls().size(), c.shakes ? 1u : 0u);
        EXPECT_FLOAT_EQ(noise->m_AmplitudeGain, c.shakes ? 0.5f : 0.f);
    }
    StepSeconds(0.5f);
    EXPECT_FALSE(ctl->IsShaking());
    EXPECT_FLOAT_EQ(noise->m_AmplitudeGain, 0.f);
    EXPECT_FLOAT_EQ(noise->m_FrequencyGain, 3.f);

    StaticParams::SetValue("VIBRATION", false);
    engine::Haptics::ClearCalls();
    ScriptedDraws draws;
    draws.Centre();
    draws.values.push_back(0.f);
    a.Damaged(1, 0.5f, 0.5f, Type::PLAYER, true);
    EXPECT_TRUE(engine::Haptics::Calls().empty());
    EXPECT_TRUE(ctl->IsShaking());
    // Static values outlast this test, so the key is removed, or later tests would run without
    // vibration.
    StaticParams::DeleteValue("VIBRATION");
}

TEST_F(ActorTest, SeededSpreadStaysWithinAFifthAndCentres) {
    engine::Random::InitState(7);
    double sum = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        float v = Actor::CalculateDistributedDamage(10);
        ASSERT_GE(v, 8.f);
        ASSERT_LE(v, 12.f);
        ASSERT_EQ(v, std::round(v));
        sum += v;
    }
    // No value is more than 2 from the centre, so the standard error of the mean over 4000 draws
    // is at most 2 / sqrt(4000), about 0.03; the 0.1 allowed is three times that.
    EXPECT_NEAR(sum / n, 10.0, 0.1);
    EXPECT_EQ(Actor::CalculateDistributedDamage(0), 0.f);
}

// Two values are needed to tell the rules apart: rounding halves up would give 3 and 4, cutting
// off would give 2 and 3, and halves to even gives 2 and 4.
TEST_F(ActorTest, SpreadRoundsHalvesToEven) {
    // 10.5 and 11.5 need a draw off the centre; the centre of 2.5 itself is a half.
    ScriptedDraws draws;
    draws.Centre();
    EXPECT_EQ(Actor::CalculateDistributedDamage(2.5f), 2.f);
    draws.Centre();
    EXPECT_EQ(Actor::CalculateDistributedDamage(3.5f), 4.f);
}

struct HealthCase {
    float ratio, origMax, max, health;
    float wantMax, wantHealth;
};

// The second row shows the rule: 101 x 1.5 is 151.5, rounded to 152, though the current maximum is
// 100. Health then keeps its share of the old maximum, 50 / 100 of 152, which is 76.
TEST_F(ActorTest, IncreaseHealthScalesFromTheOriginalMaximum) {
    HealthCase cases[] = {{0.5f, 100, 100, 50, 150, 75}, {0.5f, 101, 100, 50, 152, 76}, {0, 100, 100, 100, 100, 100}};
    for (const HealthCase& c : cases) {
        TestActor& a = Make("A", false);
        Step();
        a.m_OriginalInfo.MaxHealth = c.origMax;
        a.m_Info.MaxHealth = c.max;
        a.m_Info.Health = c.health;
        a.IncreaseHealth(c.ratio);
        EXPECT_FLOAT_EQ(a.m_Info.MaxHealth, c.wantMax);
        EXPECT_FLOAT_EQ(a.m_Info.Health, c.wantHealth);
    }
}

TEST_F(ActorTest, RecoverCapsAndShowsOnlyWhenTargetable) {
    TestActor& a = Make("A", true);
    Step();
    a.m_Info.Health = 90;
    a.Recover(25.7f);
    EXPECT_FLOAT_EQ(a.m_Info.Health, 100);
    // The number is the amount asked for with its fraction cut, 25, neither the 10 that was really
    // gained nor 26.
    EXPECT_EQ(a.m_DamageTextGenerator->LastShown().damage, 25);
    EXPECT_EQ(a.m_DamageTextGenerator->LastShown().type, Text::PLAYER_HEAL);
    // An untargetable fighter still heals, from 10 to 15, but the count stays at the 1 from the
    // first call.
    a.SetTargetable(false);
    a.m_Info.Health = 10;
    a.Recover(5);
    EXPECT_FLOAT_EQ(a.m_Info.Health, 15);
    EXPECT_EQ(a.m_DamageTextGenerator->LastShown().count, 1);
}

TEST_F(ActorTest, OverlappingInvincibilityEndsWithTheFirstTimer) {
    TestActor& a = Make("A", false);
    Step();
    a.MakeInvincible(3);
    StepSeconds(1);
    a.MakeInvincible(3);
    // 1 + 1.9 is 2.9 s after the first call, and 0.2 more is 3.1 s. The second call neither
    // extends the time nor stops the first timer, or the flag would last until 4 s.
    StepSeconds(1.9f);
    EXPECT_TRUE(a.IsInvincible());
    StepSeconds(0.2f);
    EXPECT_FALSE(a.IsInvincible()) << "vulnerable 3 s after the first call";
}

TEST_F(ActorTest, DeathHidesFromQueriesStopsTimersAndHappensOnce) {
    TestActor& a = Make("A", false);
    engine::SceneObject& sel = a.Owner().CreateChild("Selection");
    Step();
    Step();  // one physics step puts the collider in the world
    auto mask = engine::Layers::GetMask({"Enemy"});
    // Proves that the query sees the living fighter, so that the empty answer after Kill means
    // something.
    ASSERT_EQ(engine::Physics::OverlapCircle({0, 0, 0}, 1, mask).size(), 1u);
    a.MakeInvincible(2);
    StepSeconds(0.1f);
    a.Kill();
    EXPECT_TRUE(a.IsDead());
    EXPECT_FALSE(sel.ActiveSelf());
    EXPECT_TRUE(engine::Physics::OverlapCircle({0, 0, 0}, 1, mask).empty());
    StepSeconds(3);
    EXPECT_TRUE(a.IsInvincible()) << "death stopped the timer, so the flag keeps its value";
    a.Dead(Type::ENEMY);  // a second death is inert
    EXPECT_TRUE(a.IsDead());
    a.Revive();
    EXPECT_FALSE(a.IsDead());
    Step();
    Step();
    EXPECT_EQ(engine::Physics::OverlapCircle({0, 0, 0}, 1, mask).size(), 1u);
}

TEST_F(ActorTest, ContinuousDamageHitsAtOnceThenEveryPeriodUntilStopped) {
    TestActor& a = Make("A", true);
    a.m_Info.Health = 1000;
    Step();
    engine::Sequence seq = engine::Tweens::NewSequence();
    a.ActivateContinuousDamage(seq, 0.5f, 10, Type::ENEMY);
    Step();
    int first = a.m_DamageTextGenerator->LastShown().count;
    EXPECT_EQ(first, 1) << "the first blow lands on the sequence's first step";
    // At a period of 0.5 s, one more second brings two more blows: 1 + 2 is 3.
    StepSeconds(1.0f);
    EXPECT_EQ(a.m_DamageTextGenerator->LastShown().count, 3);
    a.InactivateContinuousDamage(seq);
    StepSeconds(1.0f);
    EXPECT_EQ(a.m_DamageTextGenerator->LastShown().count, 3);
}

TEST_F(ActorTest, AMissingTargetIsWarnedAndNothingElse) {
    TestActor& a = Make("Hitter", false);
    Step();
    // The null is met with a warning that carries the caller's name, the one lead to the fighter
    // that lost its target.
    a.AttackInternal(nullptr, Type::ENEMY, 1, true);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Try to attack null target : caller(Hitter)"));
}

}  // namespace
