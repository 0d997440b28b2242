// The level gauge, the level-up reward, the stat panel and the currency header.
#include <gtest/gtest.h>

#include "battle/hud/HeaderViewController.h"
#include "battle/hud/HudBuild.h"
#include "battle/hud/LevelGauge.h"
#include "battle/hud/LevelUpView.h"
#include "battle/hud/StatView.h"
#include "battle/stage/Loot.h"
#include "engine/platform/Culture.h"
#include "foundation/views/UiBuild.h"
#include "tests/battle/RunTest.h"
#include "tests/playerdata/ScriptedRandom.h"

using namespace engine;

namespace {

// Expected texts such as "1,200" depend on digit grouping, so the culture is fixed to en-US before
// a widget is built. The tests hang their widgets under the one canvas made here.
class HudTest : public run_testing::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        canvas = &UiBuild::Canvas(Scene(), "Canvas");
        Culture::SetCurrent("en-US");
    }
    void TearDown() override {
        // The culture is set through a static call and would outlive the fixture, so en-US is
        // replaced here before the base class tears down.
        Culture::SetCurrent("");
        RunTest::TearDown();
    }
    // Each call adds another gauge to the same canvas, so a test that loops has to put the
    // previous one away itself.
    LevelGauge& NewGauge() {
        LevelGauge& g = HudBuild::Gauge(*canvas, {0.5f, 0.5f}, {0, 0}, 600);
        Step();  // its start-up sets the ease and durations
        return g;
    }
    // Counts the callbacks and keeps the arguments of the latest one. A second report therefore
    // shows up as calls == 2 even if it repeats the same values.
    struct Report {
        int calls = 0, level = 0, gained = 0;
    };
    // The callback writes through a reference, so the Report has to stay alive for as long as the
    // gauge may still call it.
    LevelGauge::Callback Into(Report& r) {
        return [&r](int level, int gained) {
            ++r.calls;
            r.level = level;
            r.gained = gained;
        };
    }
    // Total experience at which a level begins, not the amount needed within it: Exp(5) + 1000 is
    // level 5 with 1000 on the bar.
    static int Exp(int level) { return Account().CalculateExp(level); }

    SceneObject* canvas = nullptr;
};

// ---------------------------------------------------------------- level gauge

TEST_F(HudTest, GaugeLevelsUpPerWrapAndReportsOnceWhenItSettles) {
    // Starting level and experience to add, then the level and the number of levels gained that
    // the gauge must report.
    struct Case {
        int startLevel, add, level, gained;
        bool immediately;
    };
    // Exp reads the account, so the table is built in the test body, after SetUp. The three-level
    // row ends 10 points past the start of level 6, and 6 - 3 gives the 3 gained.
    const Case cases[] = {
        {1, 3600, 2, 1, false},                 // exactly the next threshold
        {1, 3600, 2, 1, true},
        {1, 100, 1, 0, false},                  // within the level
        {1, 0, 1, 0, false},                    // nothing to add still settles
        {3, Exp(6) - Exp(3) + 10, 6, 3, false},  // three levels at once
        {99, 500000, 100, 1, false},            // the last level, and no further
        {99, 500000, 100, 1, true},
        {100, 5000, 100, 0, false},
        {100, 5000, 100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.startLevel << " add " << c.add << (c.immediately ? " now" : ""));
        LevelGauge& g = NewGauge();
        g.InitWithExp(Exp(c.startLevel));
        // Read afresh in each pass, because the card points granted by earlier cases stay in the
        // account.
        const int cardPoints = Account().GetCardPoint();
        Report r;
        g.AddExp(c.add, Into(r), c.immediately);
        // The animated fill gets eight seconds to run through its wraps, while the immediate one
        // must have reported within 0.2 s.
        StepSeconds(c.immediately ? 0.2f : 8.f);
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(r.level, c.level);
        EXPECT_EQ(r.gained, c.gained);
        EXPECT_EQ(g.CurrLevel(), c.level);
        EXPECT_EQ(g.m_LevelText->text(), std::to_string(c.level));
        EXPECT_EQ(Account().GetCardPoint(), cardPoints + c.gained);
        // Half a million points on top of level 99 must be cut off at the end of the curve instead
        // of being kept as a surplus.
        EXPECT_LE(g.CurrExp(), Account().Curve().CeilingExp());
        StepSeconds(2.f);
        EXPECT_EQ(r.calls, 1);  // the bar's later moves report nothing more
        // Put away before the next case builds its gauge on the same canvas and before r, which
        // the callback refers to, goes out of scope.
        g.Owner().SetActive(false);
    }
}

TEST_F(HudTest, GaugeInitShowsTheLevelAndTheShareWithin) {
    LevelGauge& g = NewGauge();
    g.InitWithExp(Exp(5) + 1000);
    EXPECT_EQ(g.CurrLevel(), 5);
    // The bar works relative to the level: its maximum is the distance between the two thresholds,
    // and its value is the total less Exp(5), here 1000.
    EXPECT_EQ(g.m_CurrLevelExp, Exp(5));
    EXPECT_EQ(g.m_NextLevelExp, Exp(6));
    EXPECT_FLOAT_EQ(g.m_ExpProgressBar->MaxValue(), float(Exp(6) - Exp(5)));
    EXPECT_FLOAT_EQ(g.m_ExpProgressBar->Value(), 1000.f);
}

// ---------------------------------------------------------------- level-up reward

TEST_F(HudTest, LevelUpGrantsPerLevelAndShowsTheSecondRowFromFourLevels) {
    // The two passes stand on either side of the n > 3 limit: three stats fit in the first row,
    // and four is the smallest number that needs the second.
    for (int n : {3, 4}) {
        SCOPED_TRACE(n);
        LevelUpView& view = HudBuild::LevelUp(*canvas);
        Step();
        // Balances are taken before the view opens and compared by difference, since the second
        // pass starts with what the first one granted.
        const int gold = Account().GetGold(), gems = Account().GetRuby(), cards = Account().GetCardPoint();
        UserStat& stat = Account().Stat();
        stat.Load();
        const int points = stat.Health + stat.Damage + stat.Defense + stat.Heal + stat.MinionHealth + stat.MinionDamage;
        const size_t sent = analytics->events.size();
        // The first argument is the level to show, the second the number of levels gained. The
        // grants are booked during this call, before the amounts count up: four levels give 12,000
        // gold, 4 card points and 12 gems.
        view.ShowWithLevel(7, n);
        EXPECT_TRUE(view.isShowing());
        EXPECT_EQ(Account().GetGold(), gold + 3000 * n);
        EXPECT_EQ(Account().GetCardPoint(), cards + n);
        EXPECT_EQ(Account().GetRuby(), gems + 3 * n);
        // Loaded again so that the sum comes from the saved stats. Which stat receives a point is
        // drawn at random, so only the total can be checked.
        stat.Load();
        EXPECT_EQ(stat.Health + stat.Damage + stat.Defense + stat.Heal + stat.MinionHealth + stat.MinionDamage, points + n);
        LevelUpStatView& stats = *view.m_LevelUpStatView;
        EXPECT_TRUE(stats.m_Row1->ActiveSelf());
        EXPECT_EQ(stats.m_Row2->ActiveSelf(), n > 3);
        int shown = 0;
        // ActiveSelf adds 1 for each visible slot, so the sum is the number of slots on show.
        for (auto& slot : stats.m_LevelUpStatTextList) shown += slot->Owner().ActiveSelf();
        EXPECT_EQ(shown, n);
        EXPECT_EQ(view.m_LevelText->text(), "7");
        EXPECT_GT(analytics->events.size(), sent);  // the level-up event
        // Not closable until the amounts have counted up.
        StepSeconds(1.f);
        // One second in, the amounts are still counting and the view has to ignore this call. The
        // same call works once CloseAvailable is true.
        view.Close();
        EXPECT_TRUE(view.isShowing());
        StepSeconds(2.f);
        EXPECT_TRUE(view.CloseAvailable());
        EXPECT_EQ(view.m_CoinText->text(), Culture::Current().FormatNumber(3000.0 * n, "N0"));
        EXPECT_EQ(view.m_GemText->text(), std::to_string(3 * n));
        view.Close();
        EXPECT_FALSE(view.isShowing());
        view.Owner().SetActive(false);
    }
}

TEST_F(HudTest, MoreLevelsThanSlotsStillGrantEveryStatPoint) {
    LevelUpView& view = HudBuild::LevelUp(*canvas);
    Step();
    UserStat& stat = Account().Stat();
    stat.Load();
    const int before = stat.Health + stat.Damage + stat.Defense + stat.Heal + stat.MinionHealth + stat.MinionDamage;
    // Points are granted per level gained and not per slot drawn, so nine levels must raise the
    // sum of the six stats by nine.
    view.ShowWithLevel(20, 9);
    stat.Load();
    EXPECT_EQ(stat.Health + stat.Damage + stat.Defense + stat.Heal + stat.MinionHealth + stat.MinionDamage, before + 9);
}

TEST_F(HudTest, StatSlotsDrawTheirLabelAndPoint) {
    ScriptedRandom random;
    LevelUpStatText slot;
    const char* labels[] = {"HP", "ATK", "DEF", "Heal", "M.HP", "M.ATK"};
    for (int draw = 0; draw < 6; ++draw) {
        // AddRandomStat takes no generator as an argument; the scripted one supplies the index, so
        // each pass picks a known stat.
        random.ints = {draw};
        UserStat stat;
        LevelUpStatText::AddRandomStat(stat);
        // This order has to match both the draw index and the labels: a draw of 2 must raise
        // Defense and carry the label "DEF".
        const int points[] = {stat.Health, stat.Damage, stat.Defense, stat.Heal, stat.MinionHealth, stat.MinionDamage};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(points[i], i == draw ? 1 : 0) << draw;
        EXPECT_EQ(LevelUpStatText::Labels()[size_t(draw)], labels[draw]);
    }
    // The upper bound of 6 belongs to the six stats listed above. Another stat would need this
    // bound, both arrays and the loops changed together.
    EXPECT_EQ(random.calls.back(), "int(0,6)");
}

TEST_F(HudTest, StatViewShowsPointsAndBonuses) {
    UserStat& stat = Account().Stat();
    stat.Load();
    stat.Health = 3;
    stat.MinionDamage = 2;
    // Saved before the view is activated, so the points it shows are there whether it reads the
    // stat object or loads it again.
    stat.Save();
    SceneObject& o = UiBuild::Rect(*canvas, "Stats", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Kept inactive until the labels are connected, so the texts are filled in by the activation
    // below and not while the references are still empty.
    o.SetActive(false);
    auto* view = o.AddComponent<StatView>();
    auto text = [&](const char* name) { return &UiBuild::AddLabel(o.CreateChild(name), "", 20, Color::White()); };
    view->m_HealthPointText.Reset(text("hp"));
    view->m_HealthValueText.Reset(text("hpv"));
    view->m_MinionDamagePointText.Reset(text("md"));
    view->m_MinionDamageValueText.Reset(text("mdv"));
    o.SetActive(true);
    EXPECT_EQ(view->m_HealthPointText->text(), "3");
    // Both stats checked here give 20 per point: 3 points show +60 and 2 points show +40.
    EXPECT_EQ(view->m_HealthValueText->text(), "(+60)");
    EXPECT_EQ(view->m_MinionDamagePointText->text(), "2");
    EXPECT_EQ(view->m_MinionDamageValueText->text(), "(+40)");
}

// ---------------------------------------------------------------- header

TEST_F(HudTest, HeaderIncreasesCountUpOverFortyFiveFrames) {
    HeaderViewController& header = HudBuild::LobbyHeader(*canvas, nullptr);
    Step();
    // Sets the starting total directly, without a count-up, which is why the text can be checked
    // with no frame in between.
    header.RefreshGoldText(1200);
    EXPECT_EQ(header.m_GoldText->text(), "1,200");
    EventManager::Instance().Broadcast("INCREASE_GOLD", 500);  // the first step shows at once
    // The broadcast has already shown step 1, so 43 frames reach step 44 of 45 and the total must
    // still be missing. One more frame completes it.
    StepFrames(43);
    EXPECT_NE(header.m_GoldText->text(), "1,700");
    StepFrames(1);
    EXPECT_EQ(header.m_GoldText->text(), "1,700");
    // A small gain still arrives in full, and one above 2^24 lands exactly.
    header.RefreshGemText(10);
    // Spread over 45 steps a gain of 3 is about 0.07 per step, so rounding each step to a whole
    // number would lose it.
    EventManager::Instance().Broadcast("INCREASE_GEM", 3);
    StepFrames(50);
    EXPECT_EQ(header.m_GemText->text(), "13");
    // In this range a float can hold only even whole numbers, so a count kept in floats could not
    // even start from 20,000,001.
    header.RefreshGoldText(20000001);
    EventManager::Instance().Broadcast("INCREASE_GOLD", 7);
    StepFrames(50);
    EXPECT_EQ(header.m_GoldText->text(), "20,000,008");
}

TEST_F(HudTest, OverlappingCountUpsEndOnTheSum) {
    HeaderViewController& header = HudBuild::LobbyHeader(*canvas, nullptr);
    Step();
    header.RefreshCardPointText(100);
    EventManager::Instance().Broadcast("INCREASE_CARDPOINT", 90);
    StepFrames(10);
    // At an even pace 90 points over 45 frames are two per frame, so the first count has reached
    // about 120 when the second gain arrives.
    EventManager::Instance().Broadcast("INCREASE_CARDPOINT", 45);
    StepFrames(10);
    // Never back below what the first one had shown.
    double shown = 0;
    // The text is parsed with the culture that formatted it. Without a parsed number the
    // comparison below would mean nothing, hence the assert.
    ASSERT_TRUE(Culture::Current().TryParseDecimal(header.m_CardPointText->text(), shown));
    EXPECT_GT(shown, 120);
    // Sixty frames outlast both counts, and the end is 100 + 90 + 45 = 235.
    StepFrames(60);
    EXPECT_EQ(header.m_CardPointText->text(), "235");
    // A total set meanwhile wins over a running count.
    EventManager::Instance().Broadcast("INCREASE_CARDPOINT", 45);
    StepFrames(5);
    // The running count is on its way to 280. If it went on after this event, its next step would
    // write over the 7.
    EventManager::Instance().Broadcast("UPDATE_CARDPOINT", 7);
    StepFrames(60);
    EXPECT_EQ(header.m_CardPointText->text(), "7");
}

TEST_F(HudTest, BattleHeaderEdgeCases) {
    HeaderViewController& header = HudBuild::BattleHeader(*canvas);
    SceneObject& hero = Scene().CreateObject("Hero");
    auto* loot = hero.AddComponent<Loot>();
    Step();
    // No gem text: nothing happens.
    EventManager::Instance().Broadcast("UPDATE_GEM", 50);
    EXPECT_FALSE(header.m_GemText);
    // No frame is stepped before the checks: in battle the gold text shows the new sum at once.
    // The experience is 7 / 3 in whole numbers, so 2.
    EventManager::Instance().Broadcast("INCREASE_GOLD_INGAME", 7);
    EXPECT_EQ(loot->Coin(), 7);
    EXPECT_EQ(loot->Exp(), 2);
    EXPECT_EQ(header.m_GoldText->text(), "7");
    // The pair is the current count and the limit. Red marks a count above the limit, so 10 of 10
    // must turn the text white again.
    EventManager::Instance().Broadcast("MINION_COUNT_UPDATE", std::pair<int, int>(11, 10));
    EXPECT_EQ(header.m_MinionCountText->text(), "11/10");
    EXPECT_EQ(header.m_MinionCountText->color(), (Color{1, 0, 0, 1}));
    EventManager::Instance().Broadcast("MINION_COUNT_UPDATE", std::pair<int, int>(10, 10));
    EXPECT_EQ(header.m_MinionCountText->color(), Color::White());
    header.UpdateStageText("1-3");
    EXPECT_EQ(header.m_StageText->text(), "1-3");
    // Experience without a gauge still reaches the account.
    const int exp = Account().GetExp();
    EventManager::Instance().Broadcast("INCREASE_EXP", 40);
    EXPECT_EQ(Account().GetExp(), exp + 40);
}

TEST_F(HudTest, InGameGoldWithoutRunLootIsLogged) {
    HudBuild::BattleHeader(*canvas);
    Step();
    // No Loot exists in this scene, so the header has nowhere to book the gold and must log that
    // instead of failing.
    EventManager::Instance().Broadcast("INCREASE_GOLD_INGAME", 5);
    EXPECT_TRUE(log->Contains("no run loot"));
}

TEST_F(HudTest, ExperienceAcrossTwoLevelsShowsTheRewardOnce) {
    LevelUpView& levelUp = HudBuild::LevelUp(*canvas);
    HeaderViewController& header = HudBuild::LobbyHeader(*canvas, &levelUp);
    Step();
    // The account is emptied before Initialize, so the gauge starts from zero and the event below
    // is the whole gain.
    Account().SetExp(0);
    header.Initialize();
    const int gold = Account().GetGold();
    // From zero this passes two thresholds and ends 5 points into level 3. The reward must open
    // once for both levels: 2 x 3000 gold, not one reward per wrap.
    EventManager::Instance().Broadcast("INCREASE_EXP", Exp(3) + 5);
    StepSeconds(0.5f);
    EXPECT_TRUE(levelUp.isShowing());
    EXPECT_EQ(levelUp.m_LevelText->text(), "3");
    EXPECT_EQ(Account().GetGold(), gold + 6000);
    EXPECT_EQ(header.m_LevelGauge->CurrLevel(), 3);
}

}  // namespace
