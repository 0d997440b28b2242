// The battle hand: the drop line, what a release does, the deck button, the minion-summon
// cards' block, full hands, restores and the replay of used cards.
#include <gtest/gtest.h>

#include "battle/cards/CardDatabase.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/ui/Canvas.h"
#include "tests/battle/cards/CardHudFixture.h"

using namespace battle_testing;

namespace {

class HandTest : public CardHudTest {};

TEST_F(HandTest, DeckPanelTakesItsHeightAndTheLineScalesWithTheCanvas) {
    EXPECT_FLOAT_EQ(hud.deck->Height(), 400.f);
    SetMana(10);
    CardView* card = AddToHand(kHeal);  // price 3
    ASSERT_TRUE(card);
    CardViewEvent* e = card->Event();
    // Both conditions must hold: the release lies strictly above the 400 line, and the mana covers
    // the price of 3. Exactly 400 fails while exactly 3 mana passes, and no height makes up for a
    // missing point of mana.
    struct Case {
        float y;
        int mana;
        bool ready;
    } cases[] = {{401, 10, true}, {400, 10, false}, {401, 3, true}, {401, 2, false}, {1500, 2, false}, {10, 10, false}};
    for (const Case& c : cases) {
        SetMana(c.mana);
        EXPECT_EQ(e->IsReadyAt(c.y), c.ready) << c.y << " with " << c.mana;
    }
    // A canvas 2400 high (a 9:20 window) puts the line at 500; any 9:16 window keeps 400.
    EXPECT_FLOAT_EQ(CardViewEvent::DropLine(2400, 400), 500.f);
    // The line scales with the canvas height against 1920: 400 * 2400 / 1920 is 500 above, and
    // 1920 leaves 400 unchanged.
    EXPECT_FLOAT_EQ(CardViewEvent::DropLine(1920, 400), 400.f);
}

TEST_F(HandTest, ReleaseAboveTheLinePlaysTheCardAndSpendsItsPrice) {
    SetMana(10);
    for (const char* k : {"CARD_RETURN_START", "CARD_RETURN_FINISH", "USE_CARD", "MANA_USE", "USE_CARD_PLAYER"}) Record(k);
    CardView* card = AddToHand(kHeal);
    ASSERT_EQ(hud.hand->CardsCount(), 1);
    Drag(card, 900);
    EXPECT_FALSE(card->Owner().ActiveSelf());
    // The exact order matters to listeners: the return opens first, then the card is used, then
    // its mana is spent. The return's finish is absent because it is sent on a later frame.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"CARD_RETURN_START", "USE_CARD_PLAYER", "USE_CARD", "MANA_USE"}));
    EXPECT_EQ(target->calls, (std::vector<std::string>{"RecoverPlayer 0.3"}));
    // The heal card's price of 3 is taken once from 10.
    EXPECT_EQ(Mana(), 7);
    // The finish event must arrive within two frames, and the hand's count is checked after it.
    StepFrames(2);
    EXPECT_EQ(CountKey("CARD_RETURN_FINISH"), 1);
    EXPECT_EQ(hud.hand->CardsCount(), 0);
    // A played card is written to the saved run and to the card's own use counter, which is what
    // separates a real use from a replay.
    EXPECT_EQ(PlayDataDatabase::Instance().Record().usedCardList, (std::vector<std::string>{kHeal}));
    EXPECT_EQ(CardDatabase::Instance().GetCardById(kHeal)->Row()->f_currUseCount(), 1);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(HandTest, ReleaseBelowTheLineReturnsSilentlyAndWithoutManaWarns) {
    engine::Haptics::ClearCalls();
    SetMana(10);
    CardView* card = AddToHand(kHeal);
    // The resting position is read before the drag, to compare with where the card lands after
    // flying back.
    glm::vec3 home = card->Event()->OriginalPosition();
    // 300 is below the line and 10 mana is plenty, so this counts as a change of mind: no toast
    // and no vibration.
    Drag(card, 300);
    StepSeconds(0.3f);
    EXPECT_TRUE(card->Owner().ActiveSelf());
    EXPECT_NEAR(card->Owner().GetTransform().Position().y, home.y, 0.5f);
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(engine::Haptics::Calls().empty());
    SetMana(2);
    // Above the line with 2 mana against a price of 3, the card stays and the player gets one
    // toast and one vibration.
    Drag(card, 900);
    EXPECT_TRUE(card->Owner().ActiveSelf());
    EXPECT_EQ(toasts, (std::vector<std::string>{"INGAME_CARD_NOT_ENOUGH_MANA"}));
    EXPECT_EQ(engine::Haptics::Calls().size(), 1u);
    StaticParams::SetValue("VIBRATION", BoxedValue(false));
    // Lack of mana warns below the line too, so a second toast appears. With vibration switched
    // off the haptic count stays at 1.
    Drag(card, 300);
    EXPECT_EQ(toasts.size(), 2u);
    EXPECT_EQ(engine::Haptics::Calls().size(), 1u);
    EXPECT_EQ(Mana(), 2);
    EXPECT_EQ(hud.hand->CardsCount(), 1);
}

TEST_F(HandTest, DeckStaysOpenInsideTheReturnBracket) {
    SetMana(10);
    CardView* card = AddToHand(kHeal);
    hud.deckWrapper->Activate(true);
    StepSeconds(1.2f);
    ASSERT_TRUE(hud.deckWrapper->IsOpen());
    CardViewEvent* e = card->Event();
    // The pointer events are sent directly with no frame between them, so the card is still on its
    // way back when the deck is asked to close.
    auto below = At(200);
    e->OnPointerDown(below);
    e->OnDrag(below);
    e->OnPointerUp(below);
    hud.deckWrapper->CloseDeck();  // a tap outside the panel while the card flies back
    EXPECT_TRUE(hud.deckWrapper->IsOpen());
    StepSeconds(0.3f);  // the return ends and closes the deck
    EXPECT_FALSE(hud.deckWrapper->IsOpen());
}

TEST_F(HandTest, LastCardEmptiesTheDeckButtonAndAKeepRefillsIt) {
    SetMana(10);
    engine::Button* button = hud.deckWrapper ? hud.hand->m_CardDeckButton.Get()->m_Button.Get() : nullptr;
    ASSERT_TRUE(button);
    CardView* card = AddToHand(kHeal);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(button->image()->sprite(), "deck_button_full");
    // The button must empty at once on the release that plays the last card; no frame is stepped
    // here.
    Drag(card, 900);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->image()->sprite(), "deck_button_empty");
    AddToHand(kAttackUp);
    EXPECT_TRUE(button->interactable());
}

TEST_F(HandTest, MinionCountBlocksAndTintsSummonCardsReviveIncluded) {
    CardView* summon = AddToHand(kSummonWarrior);
    CardView* revive = AddToHand(kRevive);
    CardView* heal = AddToHand(kHeal);
    // The pair is the current count and then the limit. 10 of 10 blocks summoning and 9 of 10
    // frees it again.
    EventManager::Instance().Broadcast("MINION_COUNT_UPDATE", BoxedValue(std::pair<int, int>(10, 10)));
    EXPECT_TRUE(summon->Event()->IsBlocked());
    // Revive also adds a minion, so it is blocked along with the summon card while the heal stays
    // usable.
    EXPECT_TRUE(revive->Event()->IsBlocked());
    EXPECT_FALSE(heal->Event()->IsBlocked());
    // The grey tint is 160 / 255.
    EXPECT_NEAR(summon->m_Title.Get()->color().r, 0.627451f, 1e-5f);
    // Mana is filled first, so that the block alone can be what keeps the card in the hand.
    SetMana(10);
    Drag(summon, 900);  // ignored
    EXPECT_TRUE(summon->Owner().ActiveSelf());
    EventManager::Instance().Broadcast("MINION_COUNT_UPDATE", BoxedValue(std::pair<int, int>(9, 10)));
    EXPECT_FALSE(summon->Event()->IsBlocked());
    EXPECT_EQ(summon->m_Title.Get()->color().r, 1.f);
}

TEST_F(HandTest, FullHandAddsNothingAndARestoreStopsThere) {
    for (const char* id : {kHeal, kAttackUp, kHeal}) ASSERT_TRUE(AddToHand(id));
    // Clearing the log means that the warning below has to come from the fourth card and not from
    // filling the slots.
    log->Clear();
    EXPECT_FALSE(AddToHand(kAttackUp));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "덱에 비어 있는 슬롯이 없음"));
    EXPECT_EQ(hud.hand->CardsCount(), 3);
}

TEST_F(HandTest, RestoreOfFiveIdsFillsTheThreeSlotsInOrder) {
    // The unknown id is skipped without using up a slot, so the third valid id still fits. The
    // revive and the second heal find the hand full and are dropped.
    std::vector<std::string> ids = {kHeal, "nope", kAttackUp, kSummonWarrior, kRevive, kHeal};
    hud.hand->RestoreMyCardsFromId(ids);
    EXPECT_EQ(hud.hand->CardsCount(), 3);
    EXPECT_EQ(hud.hand->GetMyCardsIdList(), (std::vector<std::string>{kHeal, kAttackUp, kSummonWarrior}));
    // The cards are given two frames to reach their slots before the positions are compared.
    StepFrames(2);
    for (int i = 0; i < 3; ++i) {
        CardView* card = hud.hand->SlotCard(i);
        EXPECT_TRUE(card->IsMine());
        EXPECT_NEAR(card->Owner().GetTransform().Position().x, hud.hand->m_SlotTransform[i].Get()->Owner().GetTransform().Position().x, 0.5f);
    }
}

TEST_F(HandTest, ReplaySkipsTheEightSummonIdsButListsThem) {
    for (const char* k : {"USE_CARD_PLAYER", "SPAWN_MINION"}) Record(k);
    std::vector<std::string> ids = {kAttackUp, kSummonWarrior, "iwlFIcrSdUKHMYFTqjDvjw", kRevive, kHeal};
    hud.hand->UseAllCardsWithoutMinionGen(ids);
    // Of the five ids only the attack upgrade acts on the target; the three summoning ones are
    // passed over.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"UpgradePlayer(0) 0.1"}));  // heal replays nothing
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(hud.hand->m_UsedCardList.size(), 5u);
    EXPECT_EQ(hud.usedCards->m_Content.Get()->ChildCount(), 5);
    // A replay restores effects of cards already used, so it must not write them to the saved run
    // or raise their use counts a second time.
    EXPECT_TRUE(PlayDataDatabase::Instance().Record().usedCardList.empty());
    EXPECT_EQ(CardDatabase::Instance().GetCardById(kAttackUp)->Row()->f_currUseCount(), 0);
    for (const char* id : {"yiC64T5FAki5z0Dr/CzMbw", "Rmsjw7EdnkKla2IxN5F5YQ", "Gf7ZP2BHEkePOBLejCgaqw", "/BEHSiYi3EqcVAo5Yk7DYQ",
                           "2gXoS+ISPkSO1waCLDxhRQ", "K8bA1MyrSkmMWyccgn3TGQ", "ZyR7HL+uGEK2tktNDCXY6w", "iwlFIcrSdUKHMYFTqjDvjw"})
        EXPECT_TRUE(CardManager::IsMinionGenCard(id)) << id;
    EXPECT_FALSE(CardManager::IsMinionGenCard(kHeal));
}

TEST_F(HandTest, PicksLeaveSummonCardsOutAtTheMinionLimitAndGiveNoneFromAnEmptyPool) {
    // Stands for the minion limit: the target reports that no further minion can be made.
    target->instantiatable = false;
    // The pick is random, so it is repeated; a single draw could miss a summon card by luck.
    for (int i = 0; i < 40; ++i) {
        CardPtr card = hud.hand->PickRandomCard();
        ASSERT_TRUE(card);
        EXPECT_FALSE(dynamic_cast<MinionGenCard*>(card.get()));
    }
    for (int i = 0; i < 20; ++i) {
        // This pick still returns a card at the limit, but two of the summoning ids must not come
        // from it.
        CardPtr card = hud.hand->PickRandomMinionCard();
        ASSERT_TRUE(card);
        EXPECT_NE(card->Id, kRevive);
        EXPECT_NE(card->Id, "iwlFIcrSdUKHMYFTqjDvjw");
    }
    EXPECT_FALSE(hud.hand->PickRandomCardWithoutException({}));
    // The pool holds just one card and the filter removes it, so the result is null, as with an
    // empty pool.
    EXPECT_FALSE(hud.hand->PickRandomCardExceptMinionGenCard({CardDatabase::Instance().GetCardById(kRevive)}));
}

TEST_F(HandTest, CardWithoutPictureShowsATransparentIconAndFadeInZeroIsOpaque) {
    CardView* card = AddToHand(kHeal);
    auto c = CardDatabase::Instance().GetCardById(kHeal);
    c->Icon.clear();
    // The view is initialised again because it has to pick up the cleared icon.
    card->Init(c, -1);
    EXPECT_EQ(card->m_CardIcon.Get()->color().a, 0.f);
    // A duration of zero has to set the alpha immediately, since no frame runs between the call
    // and the check.
    card->FadeOutAlpha(0);
    EXPECT_EQ(card->m_CanvasGroup.Get()->alpha(), 0.f);
    card->FadeInAlpha(0);
    EXPECT_EQ(card->m_CanvasGroup.Get()->alpha(), 1.f);
    EXPECT_EQ(card->m_PriceText.Get()->text(), "3");
}

}  // namespace
