// The screens a player meets now and then, held to their boxes in each of the six languages like
// the main screens (tests/lobby/TextFitFixture.h): the guided overlays of the lobby and the
// battle, every message dialog and toast, a boss stage, the first screen's notice of a damaged file, the
// hearts popup in its states, the missions with rewards waiting and taken, the equipment popup
// of every kind at its longest item name with the level-up and fuse screens, every kind of box
// opened, and the shop scrolled through to its last row.
#include <cstdlib>

#include "battle/cards/CardSelectionViewController.h"
#include "battle/stage/StageManager.h"
#include "battle/tutorial/TutorialView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/ScreenNotices.h"
#include "foundation/TimeUtil.h"
#include "foundation/views/PopupView.h"
#include "foundation/views/ToastMessage.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbyTutorial.h"
#include "lobby/StageSelectController.h"
#include "lobby/equipment/EquipPopupView.h"
#include "lobby/missions/MissionPopupView.h"
#include "lobby/shop/ShopCardBoxController.h"
#include "lobby/shop/ShopLootBoxController.h"
#include "lobby/shop/ShopLootBoxResultView.h"
#include "lobby/shop/ShopView.h"
#include "playerdata/MissionDatabase.h"
#include "tables/E_Mission.h"
#include "tests/lobby/TextFitFixture.h"

namespace {

// The questions the game asks in the lobby and in battle, each shown in the scene's one dialog.
const char* const kLobbyDialogs[] = {
    "UI_MAIN_RESUME_PLAY_DATA",           "UI_MAIN_SHOP_SELECT_LOOT_BOX_FREE",  "UI_MAIN_SHOP_SELECT_LOOT_BOX_RARE",
    "UI_MAIN_SHOP_SELECT_LOOT_BOX_GOLD",  "UI_MAIN_SHOP_SELECT_LOOT_BOX_CARD",  "UI_MAIN_SHOP_SELECT_LOOT_BOX_CARD5",
    "UI_MAIN_SHOP_SELECT_CARDPOINT_1",    "UI_MAIN_SHOP_SELECT_CARDPOINT_2",    "UI_MAIN_SHOP_SELECT_GOLD_1",
    "UI_MAIN_SHOP_SELECT_GOLD_2",         "UI_MAIN_SHOP_SELECT_GOLD_3",         "UI_MAIN_SETTING_CLOUD_SAVE_CONFIRM",
    "UI_MAIN_SETTING_CLOUD_LOAD_CONFIRM",
};
const char* const kBattleDialogs[] = {"INGAME_PAUSE_GO_LOBBY", "INGAME_SHOW_ADS_REVIVE_ALL"};
// What the strip at the bottom of a scene may tell.
const char* const kLobbyToasts[] = {
    "UI_NOTICE_SAVE_FAILED",          "NETWORK_CANT_ACCESS",           "UI_MAIN_EQUIP_ERROR",
    "UI_MAIN_SETTING_CLOUD_FAILED",   "UI_MAIN_SETTING_CLOUD_SAVE_SUCCESS", "UI_MAIN_SETTING_CLOUD_LOAD_SUCCESS",
    "UI_MAIN_SETTING_CLOUD_LOAD_EMPTY", "UI_MAIN_SETTING_RESTORE_MESSAGE",
};
const char* const kBattleToasts[] = {"INGAME_CARD_NOT_ENOUGH_MANA", "UI_NOTICE_SAVE_FAILED", "NETWORK_CANT_ACCESS"};

// A data folder as deep as a player's may be, with a damaged file kept aside in it.
constexpr const char* kKeptSave =
    "/home/a-player-with-a-long-name/.local/share/stagewalker/saves/Inventory.dat.damaged-1798286400";
constexpr const char* kKeptSettings =
    "/home/a-player-with-a-long-name/.local/share/stagewalker/saves/settings.json.damaged-1798286400";

class TextFitPopupsTest : public text_fit::TextFitFixture {
protected:
    LobbyController& Lobby() {
        OpenLobby();
        Wait(0.8f);
        auto* lobby = Scene().FindObjectOfType<LobbyController>();
        EXPECT_NE(lobby, nullptr);
        return *lobby;
    }

    template <class Keys>
    void Dialogs(const char* where, const Keys& titles) {
        PopupView* dialog = PopupView::Instance();
        ASSERT_NE(dialog, nullptr) << where;
        for (const char* key : titles) {
            dialog->Initialize(LocalizationManager::Instance().LocalizedText(key), [] {}).Show();
            Wait(0.5f);
            Check(std::string(where) + " dialog " + key);
            dialog->Hide();
            Wait(0.4f);
        }
    }
    template <class Keys>
    void Toasts(const char* where, const Keys& keys) {
        ToastMessage* toast = ToastMessage::Instance();
        ASSERT_NE(toast, nullptr) << where;
        for (const char* key : keys) {
            toast->ShowWithLocalizedKey(key, 0.5f);
            Wait(0.5f);
            Check(std::string(where) + " toast " + key);
            Wait(0.8f);
        }
    }

    // The guided overlay's steps one after the other.
    void Guide(const char* where, TutorialView& view) {
        for (int i = 0; i < int(view.m_Tutorials.size()); ++i) {
            view.StartTutorialAtIndex(i);
            Wait(1.2f);
            Check(std::string(where) + " guide step " + std::to_string(i + 1));
        }
        view.Hide();
        Wait(0.5f);
    }

    // The listed item whose name is the longest in the tested language (the highest grade
    // among equals), clicked as a player would.
    void SelectLongestName(EquipPopupView& popup) {
        auto& list = *popup.m_EquipTileView;
        const auto& items = *list.DataSource();
        int best = -1;
        size_t bestLength = 0;
        for (int i = 0; i < int(items.Count()); ++i) {
            const EquipTileItem& item = *items[size_t(i)];
            const size_t length = LocalizationManager::Instance().LocalizedText(item.Name).size();
            if (best < 0 || length > bestLength ||
                (length == bestLength && item.Uniqueness > items[size_t(best)]->Uniqueness)) {
                best = i;
                bestLength = length;
            }
        }
        ASSERT_GE(best, 0);
        list.ScrollTo(best);
        list.UpdateView();
        engine::ListViewTile* tile = list.GetTile(best);
        ASSERT_NE(tile, nullptr);
        engine::PointerEventData data;
        tile->OnPointerClick(data);
    }
};

TEST_P(TextFitPopupsTest, GuidedLobbyDialogsToastsHeartsAndMissions) {
    StartInLanguage();
    // Both damaged files of a start, told on the first screen with their long folder.
    ScreenNotices::TellOnFirstScreen("UI_NOTICE_SAVE_DAMAGED", kKeptSave);
    ScreenNotices::TellOnFirstScreen("UI_NOTICE_SETTINGS_DAMAGED", kKeptSettings);
    OpenLobby();
    Wait(0.6f);
    Check("lobby first screen notice");
    Wait(ToastMessage::kFirstScreenNoticeSeconds + 1.f);

    auto* tutorial = Scene().FindObjectOfType<LobbyTutorial>(true);
    ASSERT_TRUE(tutorial && tutorial->m_TutorialView.Get());
    Guide("lobby", *tutorial->m_TutorialView);
    auto* lobby = Scene().FindObjectOfType<LobbyController>();
    ASSERT_NE(lobby, nullptr);
    lobby->ShowView("BATTLE");
    Wait(0.5f);

    Dialogs("lobby", kLobbyDialogs);
    Toasts("lobby", kLobbyToasts);

    // The hearts popup with every heart spent (the timer runs) and with the day's adverts used up.
    auto* stages = Scene().FindObjectOfType<StageSelectController>(true);
    ASSERT_TRUE(stages && stages->m_HeartPopupView.Get());
    ASSERT_NE(stages->m_HeartCounter.Get(), nullptr);
    while (!stages->m_HeartCounter->IsEmpty()) stages->m_HeartCounter->UseHeart();
    Wait(0.2f);
    stages->m_HeartPopupView->Show(true);
    Wait(0.6f);
    Check("lobby hearts popup none left");
    stages->m_HeartPopupView->Show(false);
    Wait(0.5f);
    engine::Settings::SetInt(stages->m_HeartPopupView->m_PrevTodayKey, TimeUtil::Today());
    engine::Settings::SetInt(stages->m_HeartPopupView->m_AvailableAdsCountKey, 0);
    stages->m_HeartPopupView->Show(true);
    Wait(0.6f);
    Check("lobby hearts popup no adverts left");
    stages->m_HeartPopupView->Show(false);
    Wait(0.5f);

    // Missions with a reward waiting, one taken and one far from done.
    MissionDatabase& missions = MissionDatabase::Instance();
    std::vector<MissionRecord> daily = missions.DailyMissionParsedList();
    ASSERT_GE(daily.size(), 3u);
    missions.MarkDailyMissionComplete(daily[0].name);
    missions.MarkDailyMissionComplete(daily[1].name);
    missions.MarkDailyMissionReceived(daily[1].name);
    for (E_Mission* row : missions.AllAchievementList())
        if (row) missions.UpdateAchievement(MissionDatabase::ToRecord(*row).name, 987654);
    auto* button = Scene().FindObjectOfType<MissionButton>();
    ASSERT_NE(button, nullptr);
    button->ShowMissionView();
    Wait(0.5f);
    Check("lobby missions to take and taken");
    auto* popup = dynamic_cast<MissionPopupView*>(button->m_MissionPopupView.Get());
    ASSERT_NE(popup, nullptr);
    popup->ShowAchievement();
    Wait(0.3f);
    Check("lobby achievements far along");
    popup->Show(false);
    Wait(0.5f);
    ExpectAllFit(30);
}

TEST_P(TextFitPopupsTest, EquipmentOfEveryKindAtItsLongestNameWithItsLevelUpAndFuse) {
    StartInLanguage();
    LobbyController& lobby = Lobby();
    // Items of the best grade, whose special properties are the most and the longest lines.
    InventoryDatabase& inventory = InventoryDatabase::Instance();
    for (int i = 0; i < 12; ++i) {
        inventory.GotchaRandomWeapon(3, true);
        inventory.GotchaRandomArmor(3, true);
        inventory.GotchaRandomHelmet(3, true);
        inventory.GotchaRandomOrb(3, true);
    }
    lobby.ShowView("EQUIP");
    Wait(0.5f);
    auto* popup = dynamic_cast<EquipPopupView*>(lobby.m_EquipPopupView.Get());
    ASSERT_NE(popup, nullptr);
    for (const char* kind : {"weapon", "armor", "helmet", "orb", "warrior", "archer"}) {
        const std::string screen = std::string("equipment ") + kind;
        popup->ShowWithType(kind);
        Wait(0.6f);
        SelectLongestName(*popup);
        Wait(0.3f);
        Check(screen + " longest name");
        std::shared_ptr<EquipTileItem> longest = popup->SelectedItem();
        ASSERT_NE(longest, nullptr) << kind;
        if (!popup->IsMinion()) {
            popup->ShowLevelUp();
            Wait(0.3f);
            Check(screen + " level-up mode");
            popup->ShowIdle();
            popup->ShowUpgrade();
            Wait(0.3f);
            Check(screen + " fuse mode");
            popup->ShowIdle();
            Wait(0.2f);
        }
        // The level-up and fuse screens with this kind's before and after panel.
        EquipLevelUpScene& levelUp = *popup->m_LevelUpScene;
        levelUp.Show(true);
        levelUp.Init(longest, longest->Exp);
        levelUp.PlayLevelUpAniamtion(80, [] {});
        Wait(EquipLevelUpScene::kFlashGoneAt + 0.3f);
        Check(screen + " level-up result");
        levelUp.Close();
        Wait(0.4f);
        if (!popup->IsMinion()) {
            std::shared_ptr<EquipTileItem> fused = popup->DataSource()->GetUsingItem();
            ASSERT_NE(fused, nullptr) << kind;
            EquipUpgradeView& fuse = *popup->m_UpgradeView;
            fuse.Show(true);
            fuse.Init(fused, popup->DataSource()->GetUsingItem());
            fuse.PlayUpgradeAnimation([] {});
            Wait(EquipUpgradeView::kFlashGoneAt + 0.2f);
            Check(screen + " fuse result");
            fuse.Close();
            Wait(0.4f);
        }
        popup->Close();
        Wait(0.5f);
    }
    ExpectAllFit(20);
}

TEST_P(TextFitPopupsTest, EveryBoxOpenedAndTheShopToItsLastRow) {
    StartInLanguage();
    LobbyController& lobby = Lobby();
    lobby.ShowView("SHOP");
    Wait(0.4f);
    auto* scroll = Scene().FindObjectOfType<ShopView>(true)->Owner().GetComponentInChildren<engine::ScrollRect>(true);
    ASSERT_NE(scroll, nullptr);
    for (float at : {0.75f, 0.5f, 0.25f, 0.f}) {
        scroll->SetVerticalNormalizedPosition(at);
        Wait(0.2f);
        Check("shop scrolled to " + std::to_string(int(100 * (1 - at))) + "%");
    }
    scroll->SetVerticalNormalizedPosition(1.f);

    auto* boxes = Scene().FindObjectOfType<Shop::ShopLootBoxController>(true);
    auto* cards = Scene().FindObjectOfType<ShopCardBoxController>(true);
    auto* result = Scene().FindObjectOfType<ShopLootBoxResultView>(true);
    ASSERT_TRUE(boxes && cards && result);
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    for (Shop::BoxType type : {Shop::BoxType::FREE, Shop::BoxType::SILVER, Shop::BoxType::GOLD}) {
        const std::string screen = "box " + std::to_string(int(type));
        account.AddRuby(5000 - account.GetRuby());
        ASSERT_TRUE(boxes->ConfirmGemOpen(type)) << screen;
        Wait(4.3f);
        Check(screen + " first item");
        result->SkipShowingResults();
        Wait(1.2f);
        Check(screen + " all items");
        result->Close();
        Wait(0.6f);
    }
    for (Shop::BoxType type : {Shop::BoxType::CARD, Shop::BoxType::CARD_5}) {
        const std::string screen = "box " + std::to_string(int(type));
        account.AddCardPoint(5000 - account.GetCardPoint());
        ASSERT_TRUE(cards->ConfirmCardBox(type)) << screen;
        Wait(4.3f);
        Check(screen + " cards");
        result->SkipShowingResults();
        Wait(1.2f);
        Check(screen + " all cards");
        result->Close();
        Wait(0.6f);
    }
    ExpectAllFit(14);
}

TEST_P(TextFitPopupsTest, BattleGuideDialogsAndToasts) {
    StartInLanguage();
    SetInGameStageTest(1, 1, false);
    engine->Scenes().LoadScene("2.InGame");
    Wait(2.5f);
    ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
    auto* guide = Scene().FindObjectOfType<TutorialView>(true);
    ASSERT_NE(guide, nullptr);
    Guide("battle", *guide);
    Dialogs("battle", kBattleDialogs);
    Toasts("battle", kBattleToasts);

    // A boss stage: the boss's bar with its name over the field.
    SetInGameStageTest(1, 5, false);
    engine->Scenes().LoadScene("2.InGame");
    Wait(2.5f);
    if (auto* choice = Scene().FindObjectOfType<CardSelectionViewController>(true); choice && choice->IsShowing())
        choice->HideAll();
    Wait(1.f);
    auto* stage = Scene().FindObjectOfType<StageManager>(true);
    ASSERT_TRUE(stage && stage->GetBossHealthBar());
    EXPECT_TRUE(stage->GetBossHealthBar()->Owner().ActiveInHierarchy());
    Check("battle boss stage");
    ExpectAllFit(9);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitPopupsTest, text_fit::AllLanguages(), text_fit::LanguageName);

}  // namespace
