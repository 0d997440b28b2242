// The card gauge's phases and lamps, the mana gauge, the badge, the dodge button's cooldown and
// the fever gauge.
#include <gtest/gtest.h>

#include "battle/hud/CardGaugeToggleView.h"
#include "battle/hud/DodgeButton.h"
#include "battle/hud/FeverGauge.h"
#include "engine/core/Time.h"
#include "tests/battle/cards/CardHudFixture.h"

using namespace battle_testing;

namespace {

class GaugesTest : public CardHudTest {
protected:
    CardGaugeToggleView& lamps() { return *engine::FindObjectOfType<CardGaugeToggleView>(); }
    // Counts the lamps whose own object is switched on, lit or not. The bool from ActiveSelf adds
    // 0 or 1.
    int Shown() {
        int n = 0;
        for (auto& t : lamps().m_CardGaugeToggle) n += t.Get()->Owner().ActiveSelf();
        return n;
    }
    DodgeButton& dodge() { return *engine::FindObjectOfType<DodgeButton>(); }
};

TEST_F(GaugesTest, RebuildFromClearedStages) {
    // Rows grow as stages are cleared, and lit is the remainder inside the current row. Two-lamp
    // rows begin at 3, so 10 cleared is 7 wins into them: three full rows and one lamp lit.
    // Four-lamp rows begin at 26, so 45 is 19 wins in: four full rows and three lit. From 85 on
    // the row stays at five lamps.
    struct Case {
        int cleared, shown, lit;
    } cases[] = {{0, 1, 0}, {2, 1, 0}, {3, 2, 0}, {4, 2, 1}, {10, 2, 1}, {11, 3, 0},
                 {26, 4, 0}, {45, 4, 3}, {84, 5, 4}, {85, 5, 0}, {86, 5, 1}};
    for (const Case& c : cases) {
        lamps().ActiveToggleItemsAtStage(c.cleared);
        EXPECT_EQ(Shown(), c.shown) << c.cleared;
        EXPECT_EQ(lamps().m_ActiveTogglesCount, c.shown) << c.cleared;
        EXPECT_EQ(lamps().activeToggleCount(), c.lit) << c.cleared;
    }
    lamps().ActiveToggleItemsAtStage(-1);  // nothing
    // The table ended at 86 cleared with one lamp lit, so a count of 1 means that the negative
    // input left the row as it was.
    EXPECT_EQ(lamps().activeToggleCount(), 1);
}

TEST_F(GaugesTest, LiveLampsAfterEveryWinMatchTheRebuild) {
    Record("CARD_SELECTION_ADD_QUEUE");
    EventManager& bus = EventManager::Instance();
    std::vector<std::pair<int, int>> live;
    for (int k = 0; k <= 90; ++k) {
        // The state is saved before the win of this round, so live[k] holds the lamps after
        // exactly k wins and can be compared with a rebuild from k.
        live.emplace_back(lamps().m_ActiveTogglesCount, lamps().activeToggleCount());
        // A win is two events in this order. The increase lights a lamp and queues a card choice
        // if that fills the row; the stage clear then replaces a full row with the next one.
        bus.Broadcast("CARD_GAUGE_INCREASE");
        bus.Broadcast("CLEAR_MINOR_STAGE");
    }
    int queued = CountKey("CARD_SELECTION_ADD_QUEUE");
    EXPECT_EQ(queued, 25 + 1);  // 25 phases over 85 wins, then one row of 5 by the 90th
    for (int k = 0; k <= 90; ++k) {
        lamps().ActiveToggleItemsAtStage(k);
        EXPECT_EQ(live[k], std::make_pair(lamps().m_ActiveTogglesCount, lamps().activeToggleCount())) << k;
    }
}

TEST_F(GaugesTest, FirstThreeWinsEachQueueAChoiceTheFourthDoesNot) {
    Record("CARD_SELECTION_ADD_QUEUE");
    EventManager& bus = EventManager::Instance();
    for (int i = 0; i < 4; ++i) {
        bus.Broadcast("CARD_GAUGE_INCREASE");
        // The first three rows have one lamp, so each win fills a row and queues. The fourth win
        // lights the first of two lamps and queues nothing, which holds the count at 3.
        EXPECT_EQ(CountKey("CARD_SELECTION_ADD_QUEUE"), std::min(i + 1, 3));
        bus.Broadcast("CLEAR_MINOR_STAGE");
    }
    // Nothing was queued on the fourth win, so the last recorded event is still the third choice.
    EXPECT_EQ(events.back().value.AsText(), "N");
    EXPECT_EQ(lamps().activeToggleCount(), 1);
    EXPECT_EQ(Shown(), 2);
    bus.Broadcast("CLEAR_MINOR_STAGE");  // not full: unchanged
    EXPECT_EQ(lamps().activeToggleCount(), 1);
}

TEST_F(GaugesTest, ManaStaysWithinZeroToTenAndAnswers) {
    Record("MANA_GAUGE_INCREASE_FINISH");
    Record("MANA_USE_FINISH");
    EventManager& bus = EventManager::Instance();
    SetMana(8);
    // 8 + 5 would be 13. The gauge stops at 10, and its answer carries the clamped value rather
    // than the amount asked for.
    bus.Broadcast("MANA_GAUGE_INCREASE", BoxedValue(5));
    EXPECT_EQ(Mana(), 10);
    EXPECT_EQ(events.back().value.AsInt(), 10);
    SetMana(2);
    // Spending 3 out of 2 is not refused: the gauge drops to 0 and still sends its finish event.
    bus.Broadcast("MANA_USE", BoxedValue(3));
    EXPECT_EQ(Mana(), 0);
    EXPECT_EQ(events.back().key, "MANA_USE_FINISH");
    EXPECT_EQ(events.back().value.AsInt(), 0);
    // Setting the mana directly is clamped as well, so the label reads 10 for 12 and 0 for -1.
    SetMana(12);
    EXPECT_EQ(hud.mana->m_CurrManaText.Get()->text(), "10");
    SetMana(-1);
    EXPECT_EQ(hud.mana->m_CurrManaText.Get()->text(), "0");
    EXPECT_EQ(hud.mana->m_MaxManaText.Get()->text(), "Max : 10");
    SetMana(5);
    // The fill's width follows the value on a later frame: 5 of 10 gives half of m_MaxWidth.
    Step();
    EXPECT_FLOAT_EQ(hud.mana->m_Fill.Get()->SizeDelta().x, hud.mana->m_MaxWidth * 0.5f);
    bus.Broadcast("MANA_GAUGE_INCREASE", BoxedValue(5));
    // A gain may take a moment to show, but the bar must have its full width after 0.2 seconds.
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(hud.mana->m_Fill.Get()->SizeDelta().x, hud.mana->m_MaxWidth);
}

TEST_F(GaugesTest, BadgeCountsDownToHidden) {
    Notification& b = *hud.choice->m_Notification.Get();
    // Decreasing an empty badge must leave it at 0 and hidden, not take the count negative.
    b.DecreaseCount();
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.m_CanvasGroup.Get()->alpha(), 0.f);
    b.IncreaseCount();
    b.IncreaseCount();
    EXPECT_EQ(b.m_MainText.Get()->text(), "2");
    EXPECT_EQ(b.m_CanvasGroup.Get()->alpha(), 1.f);
    b.DecreaseCount();
    EXPECT_EQ(b.m_ShadowText.Get()->text(), "1");
    b.DecreaseCount();
    EXPECT_EQ(b.Count(), 0);
    // At zero the badge is hidden by its scale as well as by its alpha.
    EXPECT_EQ(b.Owner().GetTransform().LocalScale().x, 0.f);
}

TEST_F(GaugesTest, DodgeCoolsDownTenSecondsAndFollowsTheMana) {
    SetMana(1);
    EventManager::Instance().Broadcast("MANA_GAUGE_INCREASE", BoxedValue(0));  // the gauge's answer reaches the button
    engine::Button& button = *dodge().m_Button.Get();
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(button.normalColor, engine::Color::White());
    EXPECT_EQ(dodge().m_CostText.Get()->text(), "1");
    // The press costs the 1 mana shown on the button, so the gauge goes from 1 to 0 while the
    // minions are healed and the cooldown starts.
    button.Press();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"HealAllMinionsByRatio 0.33"}));
    EXPECT_EQ(Mana(), 0);
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(button.normalColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
    // The normal and disabled colours are both grey, so the button looks the same whichever of the
    // two is drawn.
    EXPECT_EQ(button.disabledColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
    EventManager::Instance().Broadcast("MANA_GAUGE_INCREASE", BoxedValue(3));
    EXPECT_FALSE(button.interactable());  // still cooling
    StepSeconds(5.f);
    // Halfway through the ten seconds the cover is half gone. The tolerance allows for time
    // advancing in whole frames.
    EXPECT_NEAR(dodge().m_InactiveImage.Get()->fillAmount(), 0.5f, 0.02f);
    // This passes the ten-second mark. The mana has been 3 since the earlier gain, so the button
    // must come back by itself, without another mana event.
    StepSeconds(5.1f);
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(dodge().m_InactiveImage.Get()->fillAmount(), 0.f);
    // 3 - 3 leaves 0 and the button goes off although the cooldown is over. Gaining exactly the
    // cost of 1 is enough to bring it back.
    EventManager::Instance().Broadcast("MANA_USE", BoxedValue(3));
    EXPECT_FALSE(button.interactable());
    EventManager::Instance().Broadcast("MANA_GAUGE_INCREASE", BoxedValue(1));
    EXPECT_TRUE(button.interactable());
}

TEST_F(GaugesTest, DodgeFollowsTheStartingManaSetAfterItsStart) {
    engine::Button& button = *dodge().m_Button.Get();
    struct Case {
        int init;
        bool pressable;
    } cases[] = {{10, true}, {0, false}, {1, true}, {-1, false}};
    // The expected state flips from one case to the next, so a button that missed a broadcast
    // would fail. The limit lies between 0 and 1, and -1 counts as no mana.
    for (const Case& c : cases) {
        EventManager::Instance().Broadcast("MANA_GAUGE_INIT", BoxedValue(c.init));
        EXPECT_EQ(button.interactable(), c.pressable) << c.init;
        EXPECT_EQ(button.normalColor == engine::Color::White(), c.pressable) << c.init;
    }
}

TEST_F(GaugesTest, FeverAtTheFifteenthKillOnceThenTwelveSecondsOfIgnoredKills) {
    int full = 0, empty = 0;
    // Initialize takes the callback for the emptied gauge first and the one for the full gauge
    // second.
    hud.fever->Initialize([&] { ++empty; }, [&] { ++full; });
    EventManager& bus = EventManager::Instance();
    auto kill = [&] {
        // The payload of 10 does not weigh in: each event counts as one kill, as the 14/15 below
        // shows.
        bus.Broadcast("KILL_ENEMY_PLAYER", BoxedValue(10));
        StepFrames(6);
    };
    for (int i = 0; i < 14; ++i) kill();
    EXPECT_EQ(full, 0);
    EXPECT_NEAR(hud.fever->m_Gauge.Get()->Owner().GetTransform().LocalScale().x, 14.f / 15.f, 1e-4f);
    kill();
    EXPECT_EQ(full, 1);
    EXPECT_TRUE(hud.fever->FeverMode());
    // Kills during fever neither raise the value above 15 nor call the full callback again.
    for (int i = 0; i < 5; ++i) kill();
    EXPECT_EQ(full, 1);
    EXPECT_FLOAT_EQ(hud.fever->FeverValue(), 15.f);
    StepSeconds(12.f);
    EXPECT_EQ(empty, 1);
    EXPECT_FALSE(hud.fever->FeverMode());
    kill();
    // The bar restarts at 1/15, so the five kills made during fever were dropped and not saved up
    // for the next round.
    EXPECT_NEAR(hud.fever->m_Gauge.Get()->Owner().GetTransform().LocalScale().x, 1.f / 15.f, 1e-4f);
}

}  // namespace
