// The card choice: the queue and its badge, keep / use now / close, the blocks that let a choice
// end once, the reveal's timing and an empty draw pool.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/cards/CardDatabase.h"
#include "engine/core/Time.h"
#include "tests/battle/cards/CardHudFixture.h"

using namespace battle_testing;

namespace {

// Drives the choice on the real card HUD through broadcasts, direct controller calls and simulated
// presses, then reads back the screen, the hand, the mana and the recorded event keys. A test
// usually queues choices, broadcasts the show event, steps time past the reveal, presses a
// candidate, ends the choice and steps again until its fade is over. The counts of recorded keys
// carry much of the proof: CLEAR_MINOR_STAGE must come once when the queue has run dry, however
// many ways of ending were tried. Handlers react within the broadcast, while reveals and fades
// need StepSeconds, so the checks before and after a step mean different things.
class CardChoiceTest : public CardHudTest {
protected:
    // The base set-up goes first because it builds the HUD whose gauge the mana broadcast has to
    // reach. Ten mana lets a pick be paid for; tests about a shortage or a gain set their own
    // amount afterwards.
    void SetUp() override {
        CardHudTest::SetUp();
        for (const char* k : {"CLEAR_MINOR_STAGE", "CARD_SELECTION_SHOW", "USE_CARD", "MANA_USE", "PLAYER_STOP_MOVING"}) Record(k);
        SetMana(10);
    }
    CardSelectionViewController& choice() { return *hud.choice; }
    // Only fills the queue and raises the badge; nothing is shown until the show event is
    // broadcast.
    void Queue(int n) {
        for (int i = 0; i < n; ++i) EventManager::Instance().Broadcast("CARD_SELECTION_ADD_QUEUE", BoxedValue("N"));
    }
    void ShowNext() { EventManager::Instance().Broadcast("CARD_SELECTION_SHOW"); }
    Notification& badge() { return *choice().m_Notification.Get(); }
    bool Visible(engine::Button* b) { return b->Owner().ActiveSelf(); }
    // Down and up at the same point, with no drag between, make a tap that selects. The ASSERT
    // leaves only this helper, so after a missing candidate the calling test still runs on.
    void Press(int candidate) {
        CardView* card = choice().Candidate(candidate);
        ASSERT_TRUE(card);
        auto e = At(960);
        card->Event()->OnPointerDown(e);
        card->Event()->OnPointerUp(e);
    }
};

TEST_F(CardChoiceTest, TwoQueuedChoicesRunInTurnAndClearTheStageOnce) {
    Queue(2);
    EXPECT_EQ(badge().Count(), 2);
    ShowNext();
    EXPECT_TRUE(choice().IsShowing());
    EXPECT_EQ(badge().Count(), 1);
    EXPECT_TRUE(hud.deckWrapper->IsOpen());
    EXPECT_EQ(CountKey("PLAYER_STOP_MOVING"), 1);
    // No second show event is sent by the test: ending the first choice has to bring up the next
    // queued one by itself, and the stage may not be cleared while one is left.
    choice().Close();
    StepSeconds(0.6f);
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 0);
    EXPECT_TRUE(choice().IsShowing());  // the second choice
    EXPECT_EQ(badge().Count(), 0);
    EXPECT_EQ(badge().Owner().GetTransform().LocalScale().x, 0.f);
    choice().Close();
    StepSeconds(0.6f);
    EXPECT_FALSE(choice().IsShowing());
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 1);
}

TEST_F(CardChoiceTest, EmptyQueueClearsAtOnceAndShowsNothing) {
    ShowNext();
    // The show event doubles as the question whether choices remain. With none queued the stage
    // must clear within the broadcast, without any time step, or the run would wait for a choice
    // that never appears.
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 1);
    EXPECT_FALSE(choice().IsShowing());
    EXPECT_FALSE(hud.deckWrapper->IsOpen());
}

TEST_F(CardChoiceTest, ButtonsComeAt1_6SecondsAndWaitAtTimeScaleZero) {
    Queue(1);
    ShowNext();
    engine::Button* keep = choice().m_ButtonSelect.Get();
    engine::Button* use = choice().m_ButtonUseImmediately.Get();
    engine::Button* close = choice().m_ButtonClose.Get();
    EXPECT_FALSE(Visible(keep) || Visible(use) || Visible(close));
    EXPECT_EQ(choice().Candidate(0)->m_CanvasGroup.Get()->alpha(), 0.f);
    // Three seconds are more than the whole reveal lasts, so buttons still hidden after them prove
    // that the reveal runs on scaled time. Those seconds must not count later either, since the
    // timing below starts again from zero.
    engine::Time::SetTimeScale(0);
    StepSeconds(3.f);
    EXPECT_FALSE(Visible(keep));
    engine::Time::SetTimeScale(1);
    // Scaled time is now 1.5 s, just short of the buttons; the next step makes it 1.65 s, just
    // past 1.6 s.
    StepSeconds(1.5f);
    EXPECT_FALSE(Visible(keep));
    StepSeconds(0.15f);
    EXPECT_TRUE(Visible(keep) && Visible(use));
    EXPECT_FALSE(Visible(close));
    EXPECT_FALSE(keep->interactable() || use->interactable());  // nothing selected yet
    StepSeconds(0.1f);  // the third card's fade, begun at 1.2 s, ends at 1.7 s
    EXPECT_EQ(choice().Candidate(2)->m_CanvasGroup.Get()->alpha(), 1.f);
    Press(1);
    EXPECT_TRUE(keep->interactable() && use->interactable());
    EXPECT_EQ(choice().m_SelectIdx, 1);
    EXPECT_TRUE(choice().Candidate(1)->m_Outline.Get()->ActiveSelf());
    EXPECT_FALSE(choice().Candidate(0)->m_Outline.Get()->ActiveSelf());
}

// A picked candidate grows to 1.62 times its size; even the outer ones stay whole on the screen,
// and it is drawn over the neighbours it overlaps (the canvas draws siblings in their order).
TEST_F(CardChoiceTest, APickedCandidateStaysOnTheScreen) {
    Queue(1);
    ShowNext();
    StepSeconds(2.f);
    for (int i = 0; i < 3; ++i) {
        Press(i);
        StepSeconds(0.4f);  // the 0.2 s scale tween has ended
        // Corners 0 and 2 lie diagonally opposite, so their minimum and maximum give the whole
        // rectangle whichever way the corners run.
        auto c = choice().Candidate(i)->Owner().GetComponent<engine::RectTransform>()->WorldCorners();
        const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
        const float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
        EXPECT_GT(right - left, 400.f) << "candidate " << i << " is drawn at its pick size";
        EXPECT_GE(left, 0.f) << "candidate " << i;
        EXPECT_LE(right, 1080.f) << "candidate " << i;
        EXPECT_GE(bottom, 0.f) << "candidate " << i;
        EXPECT_LE(top, 1920.f) << "candidate " << i;
        // Checked after each pick, because a candidate raised by an earlier pick has to drop
        // behind the new one again.
        const int picked = choice().Candidate(i)->Owner().SiblingIndex();
        for (int other = 0; other < 3; ++other) {
            if (other == i) continue;
            EXPECT_GT(picked, choice().Candidate(other)->Owner().SiblingIndex()) << i << " over " << other;
        }
    }
}

TEST_F(CardChoiceTest, FullHandOffersCloseInTheWarningColour) {
    // The same id twice is intended: duplicates take separate slots, so three cards fill the hand.
    for (const char* id : {kHeal, kAttackUp, kHeal}) AddToHand(id);
    Queue(1);
    ShowNext();
    StepSeconds(1.7f);
    EXPECT_FALSE(Visible(choice().m_ButtonSelect.Get()));
    EXPECT_TRUE(Visible(choice().m_ButtonClose.Get()) && Visible(choice().m_ButtonUseImmediately.Get()));
    LocalizedText* message = choice().m_FullSlotMessage.Get();
    EXPECT_EQ(message->LocalizationKey(), "INGAME_CARD_CLOSE_MESSAGE");
    EXPECT_EQ(message->color(), engine::Color::FromRGBA8(255, 117, 95, 255));
    Press(0);
    EXPECT_FALSE(choice().m_ButtonSelect.Get()->interactable());
    EXPECT_TRUE(choice().m_ButtonClose.Get()->interactable()) << "without the mana for any candidate, close is the way on";
    // Called directly to get past the disabled button; the handler itself must refuse when no slot
    // is free.
    choice().Decide();  // no slot: nothing
    EXPECT_EQ(hud.hand->CardsCount(), 3);
}

TEST_F(CardChoiceTest, KeepTwiceKeepsOneAndUseNowDuringItsFadeDoesNothing) {
    Queue(1);
    ShowNext();
    StepSeconds(1.7f);
    Press(2);
    // Taken before the keep, so the later checks compare with the picked card and not with
    // whatever the view holds by then.
    CardPtr card = choice().Candidate(2)->GetCard();
    choice().m_ButtonSelect.Get()->Press();  // the scene's buttons reach the handlers
    // No time passes between these four calls, so the last three arrive while the first one's fade
    // is still running and must be ignored.
    choice().m_ButtonSelect.Get()->Press();
    choice().UseCardImmediately();
    choice().Close();
    EXPECT_EQ(hud.hand->CardsCount(), 1);
    EXPECT_EQ(CountKey("USE_CARD"), 0);
    StepSeconds(1.f);
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 1);
    EXPECT_EQ(hud.hand->GetMyCardsIdList(), (std::vector<std::string>{card->Id}));
    EXPECT_EQ(card->Row()->f_currUseCount(), 1);  // a keep counts one use
    EXPECT_TRUE(hud.hand->SlotCard(0)->IsMine());
    EXPECT_FALSE(hud.deckWrapper->IsOpen());  // the card's return closed the deck
}

TEST_F(CardChoiceTest, UseNowThenCloseEndsOnceAndPaysTheMana) {
    Queue(1);
    ShowNext();
    StepSeconds(1.7f);
    Press(0);
    int price = choice().Candidate(0)->GetCard()->Price;
    choice().UseCardImmediately();
    // Arrives during the fade of the use. If it ended the choice again, the clear and show counts
    // below would each be one higher.
    choice().Close();
    StepSeconds(1.f);
    EXPECT_EQ(CountKey("USE_CARD"), 1);
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 1);
    EXPECT_EQ(CountKey("CARD_SELECTION_SHOW"), 2);  // the won stage's and the choice's end
    EXPECT_EQ(Mana(), 10 - price);
    EXPECT_EQ(PlayDataDatabase::Instance().Record().usedCardList.size(), 1u);
    EXPECT_EQ(hud.hand->CardsCount(), 0);
}

TEST_F(CardChoiceTest, UseNowAfterTheManaWasSpentOnlyWarns) {
    Queue(1);
    ShowNext();
    StepSeconds(1.7f);
    Press(0);
    // The use button was enabled while there were ten mana, so its state is now out of date. The
    // handler has to check the price again at the moment of use.
    SetMana(0);
    choice().UseCardImmediately();
    EXPECT_EQ(toasts, (std::vector<std::string>{"INGAME_CARD_NOT_ENOUGH_MANA"}));
    EXPECT_EQ(CountKey("USE_CARD"), 0);
    EXPECT_TRUE(target->calls.empty());
    EXPECT_TRUE(choice().IsShowing());
    // A refused use must not spend the choice's single ending: closing still works afterwards and
    // clears the stage once.
    choice().Close();
    StepSeconds(0.6f);
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 1);
}

TEST_F(CardChoiceTest, OpeningChoiceOffersTheSixSummonCards) {
    // Opened directly, with no queue entry and no show event, yet closing it ends in the same
    // stage clear.
    choice().ShowWithMinionGenCards();
    for (int i = 0; i < 3; ++i) {
        CardPtr card = choice().Candidate(i)->GetCard();
        ASSERT_TRUE(card);
        EXPECT_TRUE(CardManager::IsMinionGenCard(card->Id));
        // The id check alone would pass for a wrongly built card; the cast proves that the object
        // is of the summoning kind.
        EXPECT_TRUE(dynamic_cast<MinionGenCard*>(card.get()));
    }
    choice().Close();
    StepSeconds(0.6f);
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 1);
}

TEST_F(CardChoiceTest, EmptyDrawPoolSkipsTheChoiceWithAWarning) {
    // Taking every row out of the deck leaves nothing to draw although a choice is queued. The
    // stage must still be cleared, or the run would stall.
    CardDatabase::Instance().CardListTable()->ForEach([](engine::DbEntity& r) { engine::EntityCast<E_CardList>(&r)->f_isUsing(false); });
    Queue(1);
    ShowNext();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "the choice is skipped"));
    EXPECT_FALSE(choice().IsShowing());
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 1);
    EXPECT_FALSE(hud.deckWrapper->IsOpen());
}

}  // namespace

namespace {

// Two won stages as the actor manager announces them: gauges, queue, the choices, one clear each.
TEST_F(CardChoiceTest, TwoWonStagesDriveGaugesQueueChoicesAndOneClearEach) {
    Record("CARD_SELECTION_ADD_QUEUE");
    Record("MANA_GAUGE_INCREASE_FINISH");
    SetMana(4);
    EventManager& bus = EventManager::Instance();
    // The order matters: the gauge event adds to the queue before the show event looks at it.
    // Shown first, the queue would be empty and the stage would clear without a choice.
    auto win = [&] {
        bus.Broadcast("CARD_GAUGE_INCREASE");
        bus.Broadcast("MANA_GAUGE_INCREASE", BoxedValue(1));
        bus.Broadcast("CARD_SELECTION_SHOW");
    };
    win();
    EXPECT_EQ(CountKey("CARD_SELECTION_ADD_QUEUE"), 1);
    EXPECT_EQ(Mana(), 5);
    ASSERT_TRUE(choice().IsShowing());
    StepSeconds(1.7f);
    Press(0);
    choice().m_ButtonSelect.Get()->Press();
    StepSeconds(1.f);
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 1);
    EXPECT_EQ(hud.hand->CardsCount(), 1);

    win();
    // Mana went from 4 to 5 with the first win and reaches 6 here, which also shows that keeping a
    // card cost nothing.
    EXPECT_EQ(Mana(), 6);
    ASSERT_TRUE(choice().IsShowing());
    StepSeconds(1.7f);
    choice().m_ButtonUseImmediately.Get()->Press();  // nothing selected: nothing happens
    EXPECT_TRUE(choice().IsShowing());
    Press(2);
    choice().m_ButtonUseImmediately.Get()->Press();
    StepSeconds(1.f);
    // Counts run on over both wins, so two clears mean one for each stage.
    EXPECT_EQ(CountKey("CLEAR_MINOR_STAGE"), 2);
    EXPECT_EQ(CountKey("USE_CARD"), 1);
    EXPECT_FALSE(choice().IsShowing());
    EXPECT_EQ(CountKey("MANA_GAUGE_INCREASE_FINISH"), 2);
}

}  // namespace
