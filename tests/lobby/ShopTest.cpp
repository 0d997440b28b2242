// The shop tab in the real lobby: the paid offers take their price once and refuse what the
// balance no longer covers, a box's draw is stored before the box lands, and the opening screen
// reveals it. With an offscreen renderer the screens are drawn (STAGEWALKER_SCREENSHOT_DIR keeps them).
#include <fstream>
#include <functional>
#include <sstream>

#include "battle/cards/CardDatabase.h"
#include "engine/platform/Files.h"
#include "battle/hud/HeaderViewController.h"
#include "lobby/LobbyController.h"
#include "lobby/shop/BoxTimer.h"
#include "lobby/shop/IAPManager.h"
#include "lobby/shop/LootBox.h"
#include "lobby/shop/ShopCardBoxController.h"
#include "lobby/shop/ShopGoldController.h"
#include "lobby/shop/ShopLootBoxController.h"
#include "lobby/shop/ShopLootBoxResultView.h"
#include "lobby/shop/ShopSingleItemResultView.h"
#include "foundation/TimeUtil.h"
#include "engine/anim/Animator.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/EquipTileItem.h"
#include "tests/lobby/LobbyFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

using lobby_testing::LobbyTest;
using Shop::BoxType;

class ShopTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        CardDatabase::ResetForTests();
    }
    void TearDown() override {
        LobbyTest::TearDown();
        CardDatabase::ResetForTests();
    }
    void OpenShop() {
        OpenLobby();
        lobby = Scene().FindObjectOfType<LobbyController>();
        ASSERT_NE(lobby, nullptr);
        lobby->ShowView("SHOP");
        StepFrames(3);
        gold = Scene().FindObjectOfType<ShopGoldController>(true);
        cards = Scene().FindObjectOfType<ShopCardBoxController>(true);
        boxes = Scene().FindObjectOfType<Shop::ShopLootBoxController>(true);
        result = Scene().FindObjectOfType<ShopLootBoxResultView>(true);
        ASSERT_TRUE(gold && cards && boxes && result);
    }
    // A silver box bought with its 12 gems, stepped until it has fallen open.
    void OpenSilverBoxWithGems() {
        Record("OPEN_LOOT_BOX");
        boxes->m_SilverBoxTimer->ActiveGemButton();
        SetGems(12);
        ASSERT_TRUE(boxes->ConfirmGemOpen(BoxType::SILVER));
        for (int i = 0; i < 400 && Count("OPEN_LOOT_BOX") == 0; ++i) Step(0.02f);
    }
    static void SetGems(int gems) {
        UserInfoDatabase& u = UserInfoDatabase::Instance();
        u.AddRuby(gems - u.GetRuby());
    }

    LobbyController* lobby = nullptr;
    ShopGoldController* gold = nullptr;
    ShopCardBoxController* cards = nullptr;
    Shop::ShopLootBoxController* boxes = nullptr;
    ShopLootBoxResultView* result = nullptr;
};

// One below the price disables the offer; at the price OK grants once; a refused spend grants nothing.
TEST_F(ShopTest, PaidOffersTakeThePriceOnceAndRefuseWhatTheGemsNoLongerCover) {
    OpenShop();
    struct Case {
        const char* name;
        int price;
        std::function<engine::Button*()> button;
        std::function<bool()> confirm;
        std::function<int()> goods;
        int amount;
    } cases[] = {
        {"gold 1", 60, [&] { return gold->m_Gold1Button.Get(); }, [&] { return gold->ConfirmGold(1); },
         [] { return UserInfoDatabase::Instance().GetGold(); }, 1000},
        {"gold 3", 4500, [&] { return gold->m_Gold3Button.Get(); }, [&] { return gold->ConfirmGold(3); },
         [] { return UserInfoDatabase::Instance().GetGold(); }, 100000},
        {"card points 10", 250, [&] { return cards->m_CardPoint2Button.Get(); }, [&] { return cards->ConfirmCardPoint(2); },
         [] { return UserInfoDatabase::Instance().GetCardPoint(); }, 10},
        {"silver box", 12, [&] { return boxes->m_SilverBoxButton.Get(); },
         [&] { return boxes->ConfirmGemOpen(BoxType::SILVER); }, [&] { return int(result->PickResults().size()); }, 6},
    };
    // The silver box starts free for a new player; put its cooldown on so the gem rule shows.
    auto* silverTimer = boxes->m_SilverBoxTimer.Get();
    silverTimer->ActiveGemButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGems(c.price - 1);
        StepFrames(1);
        EXPECT_FALSE(c.button()->IsInteractable());
        SetGems(c.price);
        StepFrames(1);
        EXPECT_TRUE(c.button()->IsInteractable());
        const int before = c.name == std::string("silver box") ? 0 : c.goods();
        EXPECT_TRUE(c.confirm());
        EXPECT_EQ(UserInfoDatabase::Instance().GetRuby(), 0);
        EXPECT_EQ(c.goods() - before, c.amount);
        // A second OK with the gems spent: refused, nothing more.
        const int after = c.goods();
        EXPECT_FALSE(c.confirm());
        EXPECT_EQ(c.goods(), after);
        StepSeconds(2.f, 0.1f);
        if (result->Owner().ActiveInHierarchy()) result->Close();
    }
}

// Gold a run brought home and the tutorial's card points arrive credited; the header, still
// showing the old balance, counts up only when the flying icons reach it.
TEST_F(ShopTest, CreditedCurrencyFliesIntoTheHeaderWithTheShopClosed) {
    OpenLobby();
    UserInfoDatabase& u = UserInfoDatabase::Instance();
    u.AddGold(12000 - u.GetGold());
    u.AddCardPoint(3 - u.GetCardPoint());
    auto* header = Scene().FindObjectOfType<HeaderViewController>();
    ASSERT_NE(header, nullptr);
    EventManager& bus = EventManager::Instance();
    bus.Broadcast("UPDATE_GOLD", BoxedValue(11500));
    bus.Broadcast("UPDATE_CARDPOINT", BoxedValue(0));
    Record("INCREASE_GOLD");
    Record("INCREASE_CARDPOINT");
    bus.Broadcast("PLAY_GOLD_GETTER_ANIMATION", BoxedValue(500));
    bus.Broadcast("PLAY_CARDPOINT_GETTER_ANIMATION", BoxedValue(3));
    StepSeconds(1.4f);
    EXPECT_EQ(Count("INCREASE_GOLD"), 0);
    EXPECT_EQ(header->m_GoldText.Get()->text(), "11,500");
    StepSeconds(2.6f);
    ASSERT_EQ(Count("INCREASE_GOLD"), 1);
    ASSERT_EQ(Count("INCREASE_CARDPOINT"), 1);
    for (const auto& e : events) EXPECT_EQ(e.value.AsInt(), e.key == "INCREASE_GOLD" ? 500 : 3) << e.key;
    EXPECT_EQ(header->m_GoldText.Get()->text(), "12,000");
    EXPECT_EQ(header->m_CardPointText.Get()->text(), "3");
    EXPECT_EQ(u.GetGold(), 12000);  // the fly-in never credits
    EXPECT_EQ(u.GetCardPoint(), 3);
    EXPECT_FALSE(ErrorLogged());
}

TEST_F(ShopTest, AGoldBoxIsStoredBeforeItLandsAndTheRevealStartsTwoSecondsAfterTheLanding) {
    OpenShop();
    Record("OPEN_LOOT_BOX");
    Record("OPEN_BOX");
    SetGems(50);
    ASSERT_TRUE(boxes->ConfirmGemOpen(BoxType::GOLD));
    const auto& items = result->PickResults();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_GE(items.back()->Uniqueness, 1);
    EXPECT_EQ(Count("OPEN_BOX"), 1);
    {
        // What a restart now would read: every drawn minion owned, every other kind marked new.
        InventoryDatabase::ResetForTests();
        Database::ResetLoadStateForTests();
        InventoryDatabase& stored = InventoryDatabase::Instance();
        for (const auto& item : items) {
            SCOPED_TRACE(item->Name);
            const std::string& n = item->Name;
            if (n.find("WARRIOR") != std::string::npos) {
                auto m = stored.ReadWarriorById(item->Id);
                ASSERT_TRUE(m);
                EXPECT_TRUE(m->IsHaving);
            } else if (n.find("ARCHER") != std::string::npos) {
                auto m = stored.ReadArcherById(item->Id);
                ASSERT_TRUE(m);
                EXPECT_TRUE(m->IsHaving);
            } else if (n.find("WEAPON") != std::string::npos) {
                EXPECT_TRUE(stored.IsWeaponHavingNew());
            } else if (n.find("ARMOR") != std::string::npos) {
                EXPECT_TRUE(stored.IsArmorHavingNew());
            } else if (n.find("HELMET") != std::string::npos) {
                EXPECT_TRUE(stored.IsHelmetHavingNew());
            } else {
                EXPECT_TRUE(stored.IsOrbHavingNew());
            }
        }
    }

    LootBox* box = result->m_LootBox.Get();
    ASSERT_NE(box, nullptr);
    float landedAt = -1, t = 0;
    while (t < 6.f && landedAt < 0) {
        Step(0.02f);
        t += 0.02f;
        if (box->HasLanded()) landedAt = t;
    }
    ASSERT_GT(landedAt, 0.f);
    // Shown at once, dropped 1 s later from 900 to -520 at 160 units per metre with the push.
    EXPECT_NEAR(landedAt, 1.0f + 0.95f, 0.25f);
    EXPECT_EQ(Count("OPEN_LOOT_BOX"), 0);
    StepSeconds(1.9f, 0.02f);
    EXPECT_EQ(Count("OPEN_LOOT_BOX"), 0);
    StepSeconds(0.2f, 0.02f);
    EXPECT_EQ(Count("OPEN_LOOT_BOX"), 1);
    // A bounce within the open sequence is ignored.
    box->OnFloorContact();
    StepSeconds(3.f, 0.05f);
    EXPECT_EQ(Count("OPEN_LOOT_BOX"), 1);

    // Two revealed, then the rest at once: the grid holds every item.
    result->MoveToNext();
    StepSeconds(0.6f, 0.05f);
    EXPECT_EQ(result->RevealedCount(), 2);
    result->SkipShowingResults();
    StepSeconds(0.8f, 0.05f);
    EXPECT_TRUE(result->m_CloseButton->Owner().ActiveInHierarchy());
    int shown = 0;
    for (auto& icon : result->m_Icons) shown += icon->Owner().ActiveInHierarchy();
    EXPECT_EQ(shown, 10);
}

TEST_F(ShopTest, TheCardBoxIsRefusedWhenNoCardIsLeftToDraw) {
    OpenShop();
    UserInfoDatabase::Instance().AddCardPoint(5);
    StepFrames(1);
    while (CardDatabase::Instance().IsGotchaAvailable()) ASSERT_TRUE(CardDatabase::Instance().GotchaRandomCard());
    cards->UpdateCardBoxButton();
    EXPECT_FALSE(cards->m_CardBoxButton->IsInteractable());
    const int points = UserInfoDatabase::Instance().GetCardPoint();
    EXPECT_FALSE(cards->ConfirmCardBox(BoxType::CARD));
    EXPECT_EQ(UserInfoDatabase::Instance().GetCardPoint(), points);
}

TEST_F(ShopTest, RestoreHidesTheIndicatorSetsTheOnceOnlyFlagsAndGrantsNothing) {
    OpenShop();
    Record("INDICATOR_VIEW_HIDE");
    const int gems = UserInfoDatabase::Instance().GetRuby();
    IAPManager::Instance().RestorePurchases();
    EXPECT_EQ(Count("INDICATOR_VIEW_HIDE"), 1);
    IAPManager::Instance().OnDidFinishRestoringPurchases({"beginner_pack", "remove_ads_pack", "gem130"}, "");
    EXPECT_EQ(engine::Settings::GetInt("IAP_BEGINNER_PACK_COUNT", 0), 1);
    EXPECT_EQ(engine::Settings::GetInt("IAP_REMOVE_ADS_PACK_COUNT", 0), 1);
    EXPECT_EQ(UserInfoDatabase::Instance().GetRuby(), gems);
    IAPManager::Instance().OnDidFinishRestoringPurchases({}, "store unreachable");
    EXPECT_EQ(Count("INDICATOR_VIEW_HIDE"), 3);
}

// The free-open cooldowns on a stepped clock: the countdown text, the turn to free, the
// notification's time, a refused open without network, and a hidden tab that still turns free.
TEST_F(ShopTest, BoxTimersCountDownOnTheClockAndTurnFreeEvenWhenTheTabIsHidden) {
    OpenShop();
    BoxTimer* wooden = boxes->m_WoodenBoxTimer.Get();
    ASSERT_NE(wooden, nullptr);
    struct Case {
        const char* name;
        int finishIn;  // seconds from now
        const char* text;
        bool freeAfterOneSecond;
    } cases[] = {{"finish now", 0, "0h 0m 0s", true},
                 {"a day and more", 86400 + 3 * 3600 + 20 * 60, "1d, 3h", false},
                 {"under a minute", 42, "0h 0m 42s", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wooden->finishTimeSeconds = TimeUtil::CurrentSeconds() + c.finishIn;
        wooden->ActiveGemButton();
        wooden->StartCountDown();
        StepFrames(1);
        EXPECT_EQ(wooden->m_TimerText->text(), c.text);
        EXPECT_FALSE(wooden->canOpenBoxWithoutGem);
        clock->Advance(1.0);
        StepSeconds(1.05f, 0.05f);
        EXPECT_EQ(wooden->canOpenBoxWithoutGem, c.freeAfterOneSecond);
        // Time up: the next tick turns it free and ends the countdown.
        wooden->finishTimeSeconds = 0;
        StepSeconds(1.05f, 0.05f);
        EXPECT_TRUE(wooden->canOpenBoxWithoutGem);
    }

    // A free open of a 0 d 4 h 30 m box: the cooldown and its notification 16200 s ahead.
    wooden->rewardDay = 0;
    wooden->rewardHour = 4;
    wooden->rewardMin = 30;
    const size_t scheduled = notifications->scheduled.size();
    const int now = TimeUtil::CurrentSeconds();
    wooden->OpenBoxWithoutGem();
    EXPECT_EQ(wooden->finishTimeSeconds, now + 16200);
    ASSERT_EQ(notifications->scheduled.size(), scheduled + 1);
    EXPECT_NEAR(notifications->scheduled.back().fireTimeUtc, clock->UtcNow() + 16200, 1.0);
    EXPECT_FALSE(wooden->canOpenBoxWithoutGem);
    StepSeconds(1.f, 0.1f);
    if (result->Owner().ActiveInHierarchy()) result->Close();

    // No network: the free open is refused and the box stays free.
    BoxTimer* silver = boxes->m_SilverBoxTimer.Get();
    ASSERT_TRUE(silver->canOpenBoxWithoutGem);
    network->reachability = engine::NetworkReachability::NotReachable;
    const int silverFinish = silver->finishTimeSeconds;
    silver->OpenBoxWithoutGem();
    EXPECT_TRUE(silver->canOpenBoxWithoutGem);
    EXPECT_EQ(silver->finishTimeSeconds, silverFinish);
    network->reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;

    // The shop tab hidden: the wooden box still turns free when its time is up.
    lobby->ShowView("BATTLE");
    StepFrames(2);
    ASSERT_FALSE(wooden->Owner().ActiveInHierarchy());
    clock->Advance(16200 + 1);
    StepSeconds(1.1f, 0.1f);
    EXPECT_TRUE(wooden->canOpenBoxWithoutGem);
}

TEST_F(ShopTest, TheBoxOpensThroughItsAnimatorAndHighGradesPlayTheirParticles) {
    OpenShop();
    SetGems(50);
    ASSERT_TRUE(boxes->ConfirmGemOpen(BoxType::GOLD));
    LootBox* box = result->m_LootBox.Get();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->m_Animator);
    StepFrames(1);
    EXPECT_EQ(box->m_Animator->CurrentStateName(), "Closed");
    float t = 0;
    while (!box->HasLanded() && t < 5.f) {
        Step(0.02f);
        t += 0.02f;
    }
    ASSERT_TRUE(box->HasLanded());
    StepSeconds(0.9f, 0.02f);
    EXPECT_EQ(box->m_Animator->CurrentStateName(), "Closed");
    StepSeconds(0.4f, 0.02f);
    EXPECT_EQ(box->m_Animator->CurrentStateName(), "Open");
    EXPECT_EQ(box->Owner().GetComponent<engine::Image>()->sprite(), box->m_OpenSprite);

    ShopSingleItemResultView* single = result->m_SingleItemResultView.Get();
    ASSERT_NE(single, nullptr);
    struct Case {
        int grade;
        bool shine, dust;
    } cases[] = {{0, false, false}, {2, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        auto item = InventoryDatabase::Instance().GotchaRandomWeapon(c.grade, true);
        ASSERT_TRUE(item);
        single->Show(item, MinionBefore{});
        StepFrames(2);
        EXPECT_EQ(single->m_ShineParticleSystem->Owner().ActiveInHierarchy(), c.shine);
        EXPECT_EQ(single->m_ShineParticleSystem->IsPlaying(), c.shine);
        EXPECT_EQ(single->m_DustParticleSystem->IsPlaying(), c.dust);
        if (c.shine) {
            EXPECT_GT(single->m_ShineParticleSystem->ParticleCount(), 0u);
        }
    }
}

// The reveal changes nothing the draw stored: the save after a skipped reveal (after 2 of 6)
// and after a full reveal holds exactly what it held right after the draw.
TEST_F(ShopTest, SkippedAndFullRevealsLeaveTheInventoryTheDrawStored) {
    OpenShop();
    Record("OPEN_LOOT_BOX");
    auto fileBytes = [] { return engine::Files::ReadBytes(engine::Files::DataPath("Inventory.dat")); };
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped after 2" : "full reveal");
        boxes->m_SilverBoxTimer->ActiveGemButton();
        SetGems(12);
        ASSERT_TRUE(boxes->ConfirmGemOpen(BoxType::SILVER));
        ASSERT_EQ(result->PickResults().size(), 6u);
        const auto drawn = fileBytes();
        ASSERT_TRUE(drawn);
        const int opened = Count("OPEN_LOOT_BOX");
        for (int i = 0; i < 400 && Count("OPEN_LOOT_BOX") == opened; ++i) Step(0.02f);
        ASSERT_EQ(Count("OPEN_LOOT_BOX"), opened + 1);
        // Tap through: 2 items then skip, or every item (minion gauges included) to the grid.
        for (int taps = 0; taps < 40 && !result->m_CloseButton->Owner().ActiveInHierarchy(); ++taps) {
            if (skip && result->RevealedCount() >= 2) result->SkipShowingResults();
            result->MoveToNext();
            StepSeconds(0.7f, 0.05f);
        }
        StepSeconds(3.f, 0.1f);
        ASSERT_TRUE(result->m_CloseButton->Owner().ActiveInHierarchy());
        result->Close();
        ASSERT_TRUE(InventoryDatabase::Instance().Save());
        EXPECT_EQ(fileBytes(), drawn);
    }
}

TEST_F(ShopTest, ATapDuringTheMinionGaugeDoesNothing) {
    OpenShop();
    ASSERT_NO_FATAL_FAILURE(OpenSilverBoxWithGems());
    StepSeconds(0.4f, 0.05f);
    ASSERT_EQ(result->RevealedCount(), 1);
    ShopSingleItemResultView* single = result->m_SingleItemResultView.Get();
    auto minion = InventoryDatabase::Instance().GotchaRandomWarrior(0, false);
    ASSERT_TRUE(minion);
    single->ShowWithGauge(minion, MinionBefore{true, true, minion->Level, minion->Exp});
    EXPECT_FALSE(single->canSkip);
    result->MoveToNext();
    StepSeconds(0.3f, 0.05f);
    EXPECT_EQ(result->RevealedCount(), 1);
    StepSeconds(0.4f, 0.05f);
    EXPECT_TRUE(single->canSkip);
    EXPECT_EQ(result->RevealedCount(), 1) << "the early tap was not kept for later";
    result->MoveToNext();
    StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(result->RevealedCount(), 2);
}

// A duplicate minion's bonus fills its gauge from the experience before the draw to the one the
// draw stored, the fill starting over at each level crossed and the level text following; a new
// minion's gauge does not move. The record and the file keep what the draw wrote.
TEST_F(ShopTest, TheMinionGaugeFillsByTheBonusAcrossLevels) {
    OpenShop();
    ASSERT_NO_FATAL_FAILURE(OpenSilverBoxWithGems());
    ShopSingleItemResultView* single = result->m_SingleItemResultView.Get();
    ASSERT_TRUE(single && single->m_EquipExpGauge && single->m_LevelText && single->m_BonusText);
    WeightedGauge* gauge = single->m_EquipExpGauge.Get();

    auto minion = InventoryDatabase::Instance().GotchaRandomWarrior(0, false);
    ASSERT_TRUE(minion);
    const std::vector<float>& t = minion->LevelUpTotalExp;
    ASSERT_GE(t.size(), 8u);
    struct Case {
        const char* name;
        int before, after;
        bool wasHaving;
        int levelsGained;
    } cases[] = {
        {"inside a level", int(t[2]) + 1, int(t[2]) + 5, true, 0},
        {"one level up", int(t[3]) - 10, int(t[3]) + 10, true, 1},
        {"several levels up", int(t[1]) + 3, int(t[6]) + 4, true, 5},
        {"a new minion", int(t[2]) + 1, int(t[2]) + 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        minion->Exp = c.after;
        minion->UpdateLevel();
        const int levelBefore = minion->LevelFromExp(c.before), levelAfter = minion->Level;
        ASSERT_EQ(levelAfter - levelBefore, c.levelsGained);
        ASSERT_TRUE(InventoryDatabase::Instance().Save());
        const auto stored = engine::Files::ReadBytes(engine::Files::DataPath("Inventory.dat"));

        single->Show(minion, MinionBefore{true, c.wasHaving, levelBefore, c.before});
        std::vector<std::string> levels{single->m_LevelText->text()};
        int rollovers = 0;
        float lastFill = gauge->GaugeScale();
        for (int frame = 0; frame < 360; ++frame) {
            Step(1.f / 120);
            if (levels.back() != single->m_LevelText->text()) levels.push_back(single->m_LevelText->text());
            if (gauge->GaugeScale() < lastFill - 0.05f) ++rollovers;
            lastFill = gauge->GaugeScale();
        }
        EXPECT_TRUE(single->canSkip);
        EXPECT_TRUE(gauge->Owner().ActiveInHierarchy());
        EXPECT_EQ(rollovers, c.levelsGained);
        std::vector<std::string> expected;
        for (int l = levelBefore; l <= levelAfter; ++l) expected.push_back("Lv. " + std::to_string(l));
        EXPECT_EQ(levels, expected);
        EXPECT_EQ(gauge->Level(), levelAfter);
        EXPECT_FLOAT_EQ(gauge->Value(), float(c.after));
        const float width = t[size_t(levelAfter)] - t[size_t(levelAfter - 1)];
        EXPECT_NEAR(gauge->GaugeScale(), (float(c.after) - t[size_t(levelAfter - 1)]) / width, 0.02f);
        EXPECT_EQ(single->m_BonusText->text(),
                  c.wasHaving ? "+" + std::to_string(c.after - c.before) + " EXP" : std::string());
        // The gauge only plays what was stored.
        EXPECT_EQ(minion->Exp, c.after);
        EXPECT_EQ(minion->Level, levelAfter);
        ASSERT_TRUE(InventoryDatabase::Instance().Save());
        EXPECT_EQ(engine::Files::ReadBytes(engine::Files::DataPath("Inventory.dat")), stored);
    }
}

TEST(BoxTimerText, ShowsDaysAndHoursOrHoursMinutesSeconds) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "0h 0m 0s"}, {86400 + 3 * 3600 + 20 * 60, "1d, 3h"}, {23 * 3600 + 59 * 60 + 59, "23h 59m 59s"}};
    for (const Case& c : cases) EXPECT_EQ(BoxTimer::FormatRemain(c.seconds), c.text);
}

// The shop, the opening box and its results drawn offscreen.
class ShopScreenshotTest : public testing_support::OffscreenShots<ShopTest> {
protected:
    void Shoot(const std::string& file) {
        ASSERT_TRUE(ShootNext(file)) << file;
        EXPECT_EQ(renderer->MissingPictures(), 0) << file;
    }
};

TEST_F(ShopScreenshotTest, ShopBoxesAndResults) {
    OpenShop();
    SetGems(300);
    UserInfoDatabase::Instance().AddCardPoint(6);
    StepSeconds(0.5f, 0.1f);
    Shoot("shop_free.png");
    ASSERT_TRUE(boxes->ConfirmGemOpen(BoxType::SILVER));
    boxes->m_WoodenBoxTimer->SaveFinishTime();
    boxes->m_WoodenBoxTimer->ActiveGemButton();
    boxes->m_WoodenBoxTimer->StartCountDown();
    StepSeconds(1.3f, 0.1f);
    Shoot("shop_box_falling.png");
    StepSeconds(2.0f, 0.1f);
    Shoot("shop_box_open.png");
    StepSeconds(1.0f, 0.1f);
    Shoot("shop_single_item.png");
    result->SkipShowingResults();
    StepSeconds(1.0f, 0.1f);
    Shoot("shop_grid.png");
    result->Close();
    StepSeconds(0.6f, 0.1f);
    Shoot("shop_counting.png");
    ASSERT_TRUE(cards->ConfirmCardBox(BoxType::CARD_5));
    // Landed about 2 s in, opened 2 s later, the cards' particles 1.5 s after that.
    StepSeconds(6.0f, 0.1f);
    Shoot("shop_five_cards.png");
    EXPECT_GT(result->m_ResultCardPss->ParticleCount(), 0u);
}

TEST_F(ShopScreenshotTest, AnUrItemWithShineAndDust) {
    OpenShop();
    SetGems(50);
    ASSERT_TRUE(boxes->ConfirmGemOpen(BoxType::GOLD));
    StepSeconds(4.6f, 0.1f);  // fallen, opened, the first item shown
    ShopSingleItemResultView* single = result->m_SingleItemResultView.Get();
    auto item = InventoryDatabase::Instance().GotchaRandomWeapon(3, true);
    ASSERT_TRUE(item);
    single->Show(item, MinionBefore{});
    StepSeconds(0.8f, 0.1f);
    Shoot("shop_ur_item.png");
    EXPECT_GT(single->m_DustParticleSystem->ParticleCount(), 0u);

    // A duplicate minion whose bonus carries it a level up.
    auto minion = InventoryDatabase::Instance().GotchaRandomWarrior(1, false);
    ASSERT_TRUE(minion);
    const int before = int(minion->LevelUpTotalExp[2]) - 40;
    minion->Exp = before + 160;
    minion->UpdateLevel();
    single->Show(minion, MinionBefore{true, true, minion->LevelFromExp(before), before});
    StepSeconds(1.5f, 0.05f);
    Shoot("shop_minion_gauge.png");
}

}  // namespace
