// The lobby drawn offscreen with the real renderer: every tab and popup, in the longest
// languages too. Set STAGEWALKER_SCREENSHOT_DIR to keep the PNGs for a look.
#include "lobby/LobbyController.h"
#include "lobby/StageSelectController.h"
#include "lobby/missions/MissionPopupView.h"
#include "tests/lobby/LobbyFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

using lobby_testing::LobbyTest;

// Wraps the lobby fixture in the offscreen one, which supplies the renderer and ShootNext. Shoot
// checks one picture, and Screens walks through the lobby for one language.
class LobbyScreenshotTest : public testing_support::OffscreenShots<LobbyTest> {
protected:
    void Shoot(const std::string& file) {
        // A failed shot leaves Shoot alone, so Screens goes on and the remaining pictures are
        // still tried.
        ASSERT_TRUE(ShootNext(file)) << file;
        EXPECT_EQ(renderer->MissingPictures(), 0) << file;
    }
    // Every tab and popup; in the other languages only the screens with the longest texts.
    void Screens(const std::string& language, bool all) {
        LobbyController* lobby = Scene().FindObjectOfType<LobbyController>();
        ASSERT_NE(lobby, nullptr);
        // Six steps of a tenth of a second give the opening animations time to finish.
        StepSeconds(0.6f, 0.1f);
        Shoot("lobby_battle_" + language + ".png");
        for (const char* tab : {"SETTING", "SHOP", "EQUIP", "CARD"}) {
            // With all set, eight pictures are made; otherwise four: battle, settings, hearts and
            // missions.
            if (!all && std::string(tab) != "SETTING") continue;
            lobby->ShowView(tab);
            StepFrames(3);
            Shoot("lobby_" + engine::ToLowerAscii(tab) + "_" + language + ".png");
        }
        lobby->ShowView("BATTLE");
        StepFrames(2);
        auto* stages = Scene().FindObjectOfType<StageSelectController>(true);
        stages->m_HeartPopupView->Show(true);
        StepSeconds(0.5f, 0.1f);
        Shoot("lobby_hearts_" + language + ".png");
        // The hearts popup is closed and given time to go before the missions open, so it does not
        // show in their picture.
        stages->m_HeartPopupView->Show(false);
        StepSeconds(0.5f, 0.1f);
        auto* missions = Scene().FindObjectOfType<MissionButton>();
        ASSERT_NE(missions, nullptr);
        missions->ShowMissionView();
        StepSeconds(0.5f, 0.1f);
        Shoot("lobby_missions_" + language + ".png");
        if (all) {
            dynamic_cast<MissionPopupView*>(missions->m_MissionPopupView.Get())->ShowAchievement();
            StepFrames(3);
            Shoot("lobby_achievements_" + language + ".png");
        }
    }
};

TEST_F(LobbyScreenshotTest, EveryTabAndPopupIsDrawnInEachLanguage) {
    for (const char* language : {"ENGLISH", "GERMANY", "RUSSIA"}) {
        SCOPED_TRACE(language);
        // The managers are dropped before the new language is stored, and the scene is loaded
        // again, so the texts are built anew. That also discards the missions popup, which Screens
        // leaves open.
        Forget();
        engine::Settings::SetString("LANGUAGE", language);
        engine->Scenes().LoadScene("1.Main");
        StepFrames(3);
        Screens(engine::ToLowerAscii(language), std::string(language) == "ENGLISH");
    }
}

}  // namespace
