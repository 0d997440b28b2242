// Every text a player reads on the main screens fits its box, in each of the six languages: the
// lobby's tabs and popups and the battle's HUD, popups, stage hints and tutorial captions are
// drawn offscreen and held to their boxes (tests/lobby/TextFitFixture.h). The guided overlays,
// dialogs, toasts, equipment and box screens are in TextFitPopupsTest.
#include "battle/GameManager.h"
#include "battle/PauseView.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/hud/LevelUpView.h"
#include "battle/hud/ResultPopupView.h"
#include "battle/tutorial/TutorialOverlayView.h"
#include "battle/tutorial/TutorialText.h"
#include "lobby/LobbyController.h"
#include "lobby/StageSelectController.h"
#include "lobby/equipment/EquipPopupView.h"
#include "lobby/missions/MissionPopupView.h"
#include "lobby/shop/ShopLootBoxController.h"
#include "lobby/shop/ShopLootBoxResultView.h"
#include "tests/lobby/TextFitFixture.h"

namespace {

// Lobby() and Battle() walk through the screens, and the test body gives its verdict after both. A
// failed ASSERT inside a helper returns from that helper alone, so Battle() still runs when
// Lobby() stops early.
class TextFitTest : public text_fit::TextFitFixture {
protected:
    // The pattern is to open a view, wait for it to settle, Check it under a label, close it and
    // wait again, so that one popup does not lie over the next screen checked.
    void Lobby() {
        OpenLobby();
        Wait(0.8f);
        auto* lobby = Scene().FindObjectOfType<LobbyController>();
        ASSERT_NE(lobby, nullptr);
        Check("lobby battle tab");
        auto* stages = Scene().FindObjectOfType<StageSelectController>(true);
        ASSERT_NE(stages, nullptr);
        stages->NextStage();
        Wait(0.3f);
        Check("lobby stage still to come");
        // Goes back to the stage the tab opened on before the hearts popup is shown.
        stages->PrevStage();
        stages->m_HeartPopupView->Show(true);
        Wait(0.5f);
        Check("lobby hearts popup");
        stages->m_HeartPopupView->Show(false);
        Wait(0.5f);

        auto* missions = Scene().FindObjectOfType<MissionButton>();
        ASSERT_NE(missions, nullptr);
        missions->ShowMissionView();
        Wait(0.5f);
        Check("lobby missions");
        // The button holds its popup under a more general type, and ShowAchievement needs the
        // concrete one. The ASSERT stops here if the cast fails, before the null pointer would be
        // used.
        auto* popup = dynamic_cast<MissionPopupView*>(missions->m_MissionPopupView.Get());
        ASSERT_NE(popup, nullptr);
        // Achievements replace the missions inside the popup that is already open, so it is closed
        // once, after both checks.
        popup->ShowAchievement();
        Wait(0.2f);
        Check("lobby achievements");
        popup->Show(false);
        Wait(0.5f);

        for (const char* tab : {"SETTING", "CARD", "EQUIP"}) {
            lobby->ShowView(tab);
            Wait(0.3f);
            // The label takes the tab key in lower case: "SETTING" is reported as "lobby setting
            // tab".
            Check(std::string("lobby ") + engine::ToLowerAscii(tab) + " tab");
        }
        auto* equip = dynamic_cast<EquipPopupView*>(lobby->m_EquipPopupView.Get());
        ASSERT_NE(equip, nullptr);
        // Both kinds reuse one popup, so it must be closed and given time to go before the next
        // pass.
        for (const char* kind : {"weapon", "warrior"}) {
            equip->ShowWithType(kind);
            Wait(0.5f);
            Check(std::string("lobby equipment popup ") + kind);
            equip->Close();
            Wait(0.5f);
        }

        lobby->ShowView("SHOP");
        Wait(0.3f);
        Check("lobby shop tab");
        auto* boxes = Scene().FindObjectOfType<Shop::ShopLootBoxController>(true);
        auto* result = Scene().FindObjectOfType<ShopLootBoxResultView>(true);
        ASSERT_TRUE(boxes && result);
        UserInfoDatabase& account = UserInfoDatabase::Instance();
        // The amount is the difference to 300: an account with 120 rubies gets 180, one with 500
        // gets -200. The purchase below then does not depend on the balance the account began
        // with.
        account.AddRuby(300 - account.GetRuby());
        ASSERT_TRUE(boxes->ConfirmGemOpen(Shop::BoxType::SILVER));
        Wait(4.3f);
        Check("lobby box single item");
        // The opened item is checked first. Skipping ahead then brings up the result list, which
        // has texts of its own.
        result->SkipShowingResults();
        Wait(1.f);
        Check("lobby box result");
        result->Close();
        Wait(0.6f);
    }

    void Battle() {
        // The stage must be chosen before the scene is loaded, because the battle starts during
        // the wait that follows.
        SetInGameStageTest(1, 1, false);
        engine->Scenes().LoadScene("2.InGame");
        Wait(2.5f);
        // The lookups below search the active scene, so a load that did not happen has to stop the
        // walk here.
        ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
        Check("battle start");
        auto* choice = Scene().FindObjectOfType<CardSelectionViewController>(true);
        ASSERT_NE(choice, nullptr);
        // The choice may already be up when the battle starts. It is hidden first so that Show()
        // begins from the closed state.
        if (choice->IsShowing()) choice->HideAll();
        choice->Show();
        Wait(1.f);
        Check("battle card choice");
        choice->HideAll();
        Wait(0.5f);
        Check("battle in play");

        auto* game = Scene().FindObjectOfType<GameManager>(true);
        ASSERT_NE(game, nullptr);
        game->m_PauseView->Show(true);
        Wait(0.3f);
        Check("battle pause");
        game->m_PauseView->Show(false);
        Wait(0.3f);

        auto* level = Scene().FindObjectOfType<LevelUpView>(true);
        // Unlike the other views, this one may be absent from the scene; its check is then skipped
        // and the walk goes on.
        if (level) {
            level->ShowWithLevel(2, 1);
            Wait(3.5f);
            Check("battle level up");
            level->Close();
            Wait(0.5f);
        }

        // The stage hints of major stage 1, each in its box over the control it names.
        auto* hints = Scene().FindObjectOfType<TutorialOverlayView>(true);
        ASSERT_NE(hints, nullptr);
        // The keys come from the overlay's own list, so a hint added there is checked without a
        // change here.
        for (const std::string& key : hints->m_TutorialKeys) {
            hints->ShowTutorial(key);
            Wait(0.2f);
            Check("battle hint " + key);
            hints->Reset();
        }
        // The tutorial stage's captions, in this scene's caption over the field.
        auto* caption = Scene().FindObjectOfType<TutorialText>(true);
        ASSERT_NE(caption, nullptr);
        // Remembers whether the caption was on, so that it can be put back after the loop and the
        // result popups are checked with the caption as it was found.
        const bool captionShown = caption->Owner().ActiveSelf();
        caption->Owner().SetActive(true);
        for (const char* key : {"TUTORIAL_STAGE_01", "TUTORIAL_STAGE_02", "TUTORIAL_STAGE_03", "TUTORIAL_STAGE_04",
                                "TUTORIAL_STAGE_05", "TUTORIAL_STAGE_06", "TUTORIAL_STAGE_07", "TUTORIAL_STAGE_08",
                                "TUTORIAL_STAGE_DODGE", "TUTORIAL_PRESS_DODGE"}) {
            caption->text(LocalizationManager::Instance().LocalizedText(key));
            Wait(0.1f);
            // Switching on the owner is not enough when one of its parents is off. The caption is
            // then not on screen, and no check is made for that key.
            if (caption->Owner().ActiveInHierarchy()) Check(std::string("battle caption ") + key);
        }
        caption->text("");
        caption->Owner().SetActive(captionShown);

        auto* run = Scene().FindObjectOfType<ResultPopupView>(true);
        ASSERT_NE(run, nullptr);
        // The revive offer is reached through the game's own event, while the two results after it
        // are called up directly on the view.
        EventManager::Instance().Broadcast("PLAYER_DEAD");
        Wait(4.2f);
        Check("battle revive offer");
        run->ShowFail(false);
        Wait(3.f);
        Check("battle failure result");
        run->ShowComplete();
        Wait(3.f);
        Check("battle clear result");
    }
};

// The language has to be set before the first screen opens, and the verdict comes last, once both
// walks have made their checks.
TEST_P(TextFitTest, EveryLobbyAndBattleTextFitsItsBox) {
    StartInLanguage();
    Lobby();
    Battle();
    ExpectAllFit(30);
}

// Makes one separate test per language, with LanguageName supplying the end of the test's name, so
// a failure shows which language it belongs to.
INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, text_fit::AllLanguages(), text_fit::LanguageName);

}  // namespace
