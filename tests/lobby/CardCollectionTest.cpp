// The card tab in the real lobby: selecting a card shows its own use/remove panel above the
// list, use and remove move the card between the pages and keep the scroll position, the deck
// never drops below its minimum, and a draw is refused (nothing spent) once every card is owned.

#include "battle/cards/CardDatabase.h"
#include "battle/cards/CardSelectionView.h"
#include "battle/cards/CardTileView.h"
#include "battle/cards/CardViewController.h"
#include "battle/cards/ComparersCardTile.h"
#include "lobby/LobbyController.h"
#include "tests/lobby/LobbyFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

using lobby_testing::LobbyTest;
using Type = CardTileView::Type;

class CardCollectionTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        CardDatabase::ResetForTests();
    }
    void TearDown() override {
        LobbyTest::TearDown();
        CardDatabase::ResetForTests();
    }
    void OpenCards() {
        OpenLobby();
        auto* lobby = Scene().FindObjectOfType<LobbyController>();
        ASSERT_NE(lobby, nullptr);
        lobby->ShowView("CARD");
        StepFrames(3);
        controller = Scene().FindObjectOfType<CardViewController>(true);
        ASSERT_NE(controller, nullptr);
        tiles = controller->m_CardTileView.Get();
        ASSERT_NE(tiles, nullptr);
    }
    // Selects the item and returns its tile's panel (shown, with the tile's own card).
    CardSelectionView* Select(int index) {
        tiles->Select(index);
        StepFrames(1);
        CardTileViewComponent* tile = tiles->Tile(index);
        if (!tile || !tile->m_CardView) return nullptr;
        return tile->m_CardView->m_CardSelection.Get();
    }
    static int DeckCount() { return CardDatabase::Instance().GetEquipCardsCount(); }

    CardViewController* controller = nullptr;
    CardTileView* tiles = nullptr;
};

TEST_F(CardCollectionTest, ASelectedCardShowsItsOwnPanelAndRemoveAndUseMoveIt) {
    OpenCards();
    const int deck = DeckCount();
    ASSERT_GT(deck, CardDatabase::MinCardCount());
    ASSERT_GT(tiles->ItemCount(), 9);
    CardSelectionView* panel = Select(9);
    ASSERT_NE(panel, nullptr);
    const CardPtr card = tiles->Tile(9)->Data;
    EXPECT_EQ(panel->m_Card, card) << "each tile drives its own panel";
    EXPECT_TRUE(panel->Owner().ActiveInHierarchy());
    EXPECT_FALSE(panel->m_UseButton->Owner().ActiveSelf());
    ASSERT_TRUE(panel->m_DisarmButton->Owner().ActiveSelf());
    EXPECT_TRUE(panel->m_DisarmButton->IsInteractable());
    // Lifted out of the clipped list, beside the viewport.
    EXPECT_EQ(panel->Owner().Parent(), tiles->Owner().Parent());

    panel->m_DisarmButton->Press();
    StepFrames(2);
    EXPECT_EQ(DeckCount(), deck - 1);
    EXPECT_EQ(tiles->ItemCount(), deck - 1);
    EXPECT_EQ(controller->m_CardCountText->text(), "Deck " + std::to_string(deck - 1) + "/20");

    // On the storage page the card comes back with "use".
    controller->ToggleCardInventory();
    StepFrames(2);
    ASSERT_EQ(tiles->ItemCount(), 1);
    EXPECT_EQ(tiles->Item(0)->get()->Id, card->Id);
    CardSelectionView* storagePanel = Select(0);
    ASSERT_NE(storagePanel, nullptr);
    ASSERT_TRUE(storagePanel->m_UseButton->Owner().ActiveSelf());
    EXPECT_FALSE(storagePanel->m_DisarmButton->Owner().ActiveSelf());
    storagePanel->m_UseButton->Press();
    StepFrames(2);
    EXPECT_EQ(DeckCount(), deck);
    EXPECT_EQ(tiles->ItemCount(), 0);
}

// The storage page says what it is for while it holds no card, and only then.
TEST_F(CardCollectionTest, AnEmptyStoragePageSaysWhatItIsFor) {
    OpenCards();
    engine::SceneObject* notice = controller->m_EmptyStorageNotice.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->ActiveInHierarchy()) << "the deck page";
    controller->ToggleCardInventory();
    StepFrames(2);
    ASSERT_EQ(tiles->ItemCount(), 0);
    EXPECT_TRUE(notice->ActiveInHierarchy()) << "a new player's storage";
    controller->ToggleCardInventory();
    StepFrames(2);
    EXPECT_FALSE(notice->ActiveInHierarchy());
    CardSelectionView* panel = Select(0);
    ASSERT_NE(panel, nullptr);
    panel->m_DisarmButton->Press();
    StepFrames(2);
    controller->ToggleCardInventory();
    StepFrames(2);
    ASSERT_EQ(tiles->ItemCount(), 1);
    EXPECT_FALSE(notice->ActiveInHierarchy()) << "a card in storage";
    CardSelectionView* storagePanel = Select(0);
    ASSERT_NE(storagePanel, nullptr);
    storagePanel->m_UseButton->Press();
    StepFrames(2);
    EXPECT_TRUE(notice->ActiveInHierarchy()) << "the last card went back to the deck";
}

TEST_F(CardCollectionTest, AtTheMinimumDeckOrWithOneCardPointRemoveIsOff) {
    OpenCards();
    // Take cards out until the deck holds exactly its minimum.
    auto deck = CardDatabase::Instance().GetCardDataSource(true);
    for (int i = 0; DeckCount() > CardDatabase::MinCardCount(); ++i)
        CardDatabase::Instance().EquipCard(*(*deck)[size_t(i)], false);
    tiles->UpdateCards();
    StepFrames(2);
    CardSelectionView* panel = Select(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->m_DisarmButton->Owner().ActiveSelf());
    EXPECT_FALSE(panel->m_DisarmButton->IsInteractable());
    panel->Disarm();  // a stale press
    EXPECT_EQ(DeckCount(), CardDatabase::MinCardCount());

    // One card above the minimum but only one card point: still off.
    CardDatabase::Instance().EquipCard(*(*deck)[0], true);
    UserInfoDatabase& u = UserInfoDatabase::Instance();
    u.AddCardPoint(1 - u.GetCardPoint());
    tiles->UpdateCards();
    StepFrames(2);
    panel = Select(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->m_DisarmButton->IsInteractable());
    u.AddCardPoint(1);
    tiles->DeselectAll();
    panel = Select(0);
    EXPECT_TRUE(panel->m_DisarmButton->IsInteractable());
}

TEST_F(CardCollectionTest, UseKeepsTheScrollPosition) {
    OpenCards();
    // Put most of the deck in storage so the storage page scrolls.
    auto deck = CardDatabase::Instance().GetCardDataSource(true);
    for (int i = 0; i < 5; ++i) CardDatabase::Instance().EquipCard(*(*deck)[size_t(i)], false);
    UserInfoDatabase::Instance().AddCardPoint(10);
    controller->ToggleCardInventory();
    StepFrames(2);
    ASSERT_EQ(tiles->ItemCount(), 5);
    tiles->SetContentsViewCoordY(120.f, false);
    CardSelectionView* panel = Select(4);
    ASSERT_NE(panel, nullptr);
    StepSeconds(0.3f, 0.05f);
    const float kept = tiles->ContentsViewCoordY();
    EXPECT_FLOAT_EQ(tiles->m_CurrViewCoordY, kept);
    panel->m_UseButton->Press();
    StepFrames(2);
    EXPECT_EQ(tiles->ItemCount(), 4);
    EXPECT_FLOAT_EQ(tiles->ContentsViewCoordY(), kept);
}

TEST_F(CardCollectionTest, SelectingMovesTheTileClearOfTheTopEdgeAndOfThePanelZone) {
    OpenCards();
    const float visible = tiles->Owner().GetComponent<engine::RectTransform>()->Size().y;
    struct Case {
        const char* name;
        float contentY;     // the content's scroll position
        engine::UiRect cell;
        float expectMove;
    } cases[] = {
        // A tile whose top (16 in the content) is scrolled 350 up past the visible top: down by 366.
        {"above the top", 350.f, {0, -300, 236, 316}, -(16.f + 350.f)},
        // A tile whose top lies 100 into the panel zone: up by 100.
        {"in the panel zone", 0.f, {0, -(visible - 448.f + 100.f) - 316.f, 236, 316}, 100.f},
        {"in the free part", 0.f, {0, -500, 236, 316}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiles->SetContentsViewCoordY(c.contentY, false);
        EXPECT_NEAR(tiles->AutoMoveTileView(c.cell), c.expectMove, 0.01f);
        StepSeconds(0.25f, 0.05f);
        EXPECT_NEAR(tiles->ContentsViewCoordY(), c.contentY + c.expectMove, 0.01f);
    }
}

TEST_F(CardCollectionTest, TheDrawTakesOnePointForAnUnownedCardAndIsRefusedWhenAllAreOwned) {
    OpenCards();
    UserInfoDatabase& u = UserInfoDatabase::Instance();
    u.AddCardPoint(50);
    StepFrames(1);
    ASSERT_TRUE(controller->m_CardLootButton->IsInteractable());
    const int points = u.GetCardPoint(), deck = DeckCount();
    ASSERT_TRUE(controller->OpenCardLootBox());
    ASSERT_TRUE(controller->m_LastDrawn);
    EXPECT_EQ(u.GetCardPoint(), points - 1);
    EXPECT_EQ(DeckCount(), deck + 1);
    {
        // Saved at once: a fresh read of the file owns the card.
        engine::TableDatabase::ResetInstance();
        Database::ResetLoadStateForTests();
        CardDatabase::ResetForTests();
        EXPECT_TRUE(CardDatabase::Instance().GetCardById(controller->m_LastDrawn->Id)->IsHaving);
    }
    while (CardDatabase::Instance().IsGotchaAvailable()) ASSERT_TRUE(CardDatabase::Instance().GotchaRandomCard());
    controller->RefreshCardLootButton();
    EXPECT_FALSE(controller->m_CardLootButton->IsInteractable());
    const int before = u.GetCardPoint();
    EXPECT_FALSE(controller->OpenCardLootBox());
    EXPECT_EQ(u.GetCardPoint(), before);
}

// A card with nothing to play, for the list's order.
class OrderCard : public Card {
public:
    OrderCard(const char* name, int grade) {
        Name = name;
        Uniqueness = grade;
    }
    void Use(bool) override {}
};

TEST(CardTileOrder, SameNameByGradeHigherFirstOtherNamesDescending) {
    struct Case {
        const char* xName;
        int xGrade;
        const char* yName;
        int yGrade;
        int sign;  // of the comparer: negative when x goes first
    } cases[] = {{"Heal", 2, "Heal", 1, -1}, {"Heal", 0, "Heal", 3, 1}, {"Heal", 1, "Heal", 1, 0},
                 {"Zap", 0, "Arrow", 3, -1}, {"Arrow", 3, "Zap", 0, 1}, {"Heal", 0, "Healing", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xName) + std::to_string(c.xGrade) + " vs " + c.yName + std::to_string(c.yGrade));
        const int r = ComparersCardTile::UniquenessComparer(OrderCard(c.xName, c.xGrade), OrderCard(c.yName, c.yGrade));
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

// The card tab drawn offscreen with a deck card's panel open (STAGEWALKER_SCREENSHOT_DIR keeps it).
class CardCollectionScreenshotTest : public testing_support::OffscreenShots<CardCollectionTest> {};

TEST_F(CardCollectionScreenshotTest, TheDeckWithACardsPanel) {
    OpenCards();
    ASSERT_NE(Select(9), nullptr);
    StepSeconds(0.3f, 0.1f);
    ASSERT_TRUE(ShootNext("card_tab.png"));
    EXPECT_EQ(renderer->MissingPictures(), 0);
}

}  // namespace
