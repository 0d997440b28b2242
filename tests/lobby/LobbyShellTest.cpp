/*
 * Checks the lobby as a frame around its tabs: which view is shown, what opening the settings
 * stores, the offer to resume a saved run, and when the save file is written. The helpers look the
 * controller up on each call, so they still work after the scene is loaded again. OpenLobby has to
 * come first, because View and TabButton use the controller without checking it.
 */
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "foundation/views/PopupView.h"
#include "lobby/LobbyController.h"
#include "lobby/SettingView.h"
#include "tables/E_PlayData.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

using lobby_testing::LobbyTest;

class LobbyShellTest : public LobbyTest {
protected:
    LobbyController* Lobby() { return Scene().FindObjectOfType<LobbyController>(); }
    // Indices run from 0 to 4 as shop, equipment, battle, card, setting. They are not checked, and
    // TabButton and the tests rely on the same order.
    VoView* View(int i) {
        LobbyController* l = Lobby();
        VoView* views[] = {l->m_ShopView.Get(), l->m_EquipView.Get(), l->m_BattleView.Get(), l->m_CardView.Get(),
                           l->m_SettingView.Get()};
        return views[i];
    }
    engine::Button* TabButton(int i) {
        LobbyController* l = Lobby();
        engine::Button* buttons[] = {l->m_ShopButton.Get(), l->m_EquipButton.Get(), l->m_BattleButton.Get(),
                                     l->m_CardButton.Get(), l->m_SettingButton.Get()};
        return buttons[i];
    }
    // Which tab views are on screen, and which tab buttons can be pressed.
    void ExpectShown(int shown, const std::string& context) {
        // The view at the given index must be visible with its button disabled, and the other four
        // the reverse. An index of -1 matches none, so it demands that all views are hidden and
        // all buttons can be pressed.
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(View(i), nullptr);
            EXPECT_EQ(View(i)->Owner().ActiveInHierarchy(), i == shown) << context << ", view " << i;
            EXPECT_EQ(TabButton(i)->interactable(), i != shown) << context << ", button " << i;
        }
        EXPECT_FALSE(Lobby()->m_EquipPopupView->Owner().ActiveInHierarchy()) << context;
    }
    PopupView* Dialog() { return PopupView::Instance(); }
    // The dialog may not exist yet, so the null check has to come first.
    bool DialogShowing() { return Dialog() && Dialog()->Owner().ActiveInHierarchy() && Dialog()->isShowing(); }
};

TEST_F(LobbyShellTest, TheLobbyOpensOnTheBattleTabWithoutErrors) {
    OpenLobby();
    StepFrames(3);
    ExpectShown(2, "at start");
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
    // The fallback is false, so true can come only from a value the lobby has stored.
    EXPECT_TRUE(StaticParams::GetValue("VIBRATION", false).AsBool());
    EXPECT_FALSE(DialogShowing()) << "no saved run, no resume offer";
    // Goes well past the half second after which a saved run would be offered.
    StepSeconds(1);
    EXPECT_FALSE(DialogShowing());
    EXPECT_FALSE(ErrorLogged()) << "the lobby logs no error on a fresh start";
}

TEST_F(LobbyShellTest, ShowViewShowsOneTabAndDisablesItsButton) {
    OpenLobby();
    const char* names[] = {"SHOP", "EQUIP", "BATTLE", "CARD", "SETTING"};
    // Jumps between tabs that are not neighbours and comes back to 4, so a view left on from an
    // earlier step would be noticed.
    for (int i : {4, 0, 1, 3, 2, 4}) {
        Lobby()->ShowView(names[i]);
        Step();
        ExpectShown(i, names[i]);
    }
    // Names must match exactly: a lower-case name or a number hides every tab instead of choosing
    // one.
    for (const char* bad : {"NONE", "7", "battle", ""}) {
        Lobby()->ShowView(bad);
        Step();
        ExpectShown(-1, std::string("'") + bad + "'");
    }
    TabButton(1)->Press();  // the tab buttons are bound to ShowView
    Step();
    ExpectShown(1, "equipment button");
}

TEST_F(LobbyShellTest, OpeningTheSettingsWritesEveryStoredValueBackUnchanged) {
    using engine::Settings;
    Settings::SetInt("SFX_ON", 0);
    Settings::SetInt("VIBRATION", 0);
    // Goes through the converter, so the test does not depend on how the language is spelled.
    Settings::SetString("LANGUAGE", LocalizationManager::ConvertIntToString(3));
    Settings::SetInt("QUALITY", 1);
    Settings::DeleteKey("BGM_ON");  // never stored: its default is written
    OpenLobby();
    // The second opening reads what the first one wrote, so a value that shifts on each pass would
    // show up.
    for (int round = 0; round < 2; ++round) {
        Lobby()->ShowView("SETTING");
        StepFrames(2);
        // The fallback of -1 tells a key that was not written from one that holds 0 or 1.
        EXPECT_EQ(Settings::GetInt("BGM_ON", -1), 1) << round;
        EXPECT_EQ(Settings::GetInt("SFX_ON", -1), 0) << round;
        EXPECT_EQ(Settings::GetInt("VIBRATION", -1), 0) << round;
        EXPECT_EQ(Settings::GetString("LANGUAGE"), LocalizationManager::ConvertIntToString(3)) << round;
        EXPECT_EQ(Settings::GetInt("QUALITY", -1), 1) << round;
        // Here the fallback is true, the opposite of what is expected, so a missing value would
        // fail.
        EXPECT_FALSE(StaticParams::GetValue("VIBRATION", true).AsBool()) << round;
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1) << round;
        EXPECT_EQ(engine::Screen::currentResolution(), (engine::Resolution{800, 1422})) << round;
        // Leaves the settings, so that the next round really opens them again.
        Lobby()->ShowView("BATTLE");
        Step();
    }
}

TEST_F(LobbyShellTest, ASavedRunIsOfferedHalfASecondAfterTheStart) {
    struct Case {
        bool ok;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        // Each answer starts from a clean state: memory, save file and templates are all set up
        // again before the row is added.
        Forget();
        std::filesystem::remove(Database::DefaultSaveFilePath());
        RegisterTemplates();
        // The row has to exist before the lobby opens, since the lobby looks for a saved run as it
        // starts.
        E_PlayData::NewEntity();
        ASSERT_EQ(E_PlayData::CountEntities(), 1);
        OpenLobby();
        // 0.45 s and then 0.1 s more make 0.55 s, so the two checks lie on either side of the half
        // second.
        StepSeconds(0.45f);
        EXPECT_FALSE(DialogShowing()) << "not before 0.5 s";
        StepSeconds(0.1f);
        ASSERT_TRUE(DialogShowing());
        EXPECT_EQ(Dialog()->m_Title->text(), LocalizationManager::Instance().LocalizedText("UI_MAIN_RESUME_PLAY_DATA"));
        (c.ok ? Dialog()->m_OkButton : Dialog()->m_CancelButton)->Press();
        Step();
        // The dialog may be gone altogether after the press, which counts as closed.
        EXPECT_FALSE(Dialog() && Dialog()->isShowing());
        if (c.ok) {
            EXPECT_TRUE(StaticParams::GetValue("loadFromPlayData", false).AsBool());
            // Runs until the scene changes, for at most 300 frames, so a change that does not come
            // fails the check below instead of hanging.
            for (int i = 0; i < 300 && engine->Scenes().ActiveSceneName() == "1.Main"; ++i) Step();
            EXPECT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
            // The battle starts in its first frame; let it, so it does not meet the next round's row.
            Step();
        } else {
            // Cancelling must leave the key unset, not merely false.
            EXPECT_FALSE(StaticParams::HasValue("loadFromPlayData"));
            // The row is deleted as well, so the same run is not offered at the next start.
            EXPECT_EQ(E_PlayData::CountEntities(), 0);
            EXPECT_TRUE(std::filesystem::exists(Database::DefaultSaveFilePath())) << "the file was written";
            // A full second shows that no scene change follows late.
            StepSeconds(1);
            EXPECT_EQ(engine->Scenes().ActiveSceneName(), "1.Main");
        }
    }
}

TEST_F(LobbyShellTest, GoingToTheBackgroundWritesTheSaveAndComingBackDoesNot) {
    OpenLobby();
    const std::string file = Database::DefaultSaveFilePath();
    // Removed after the lobby has opened, so a file found later can come only from the calls
    // below.
    std::filesystem::remove(file);
    // The return is tried first, while there is no file; after a pause the file would exist and
    // prove nothing.
    engine->ApplicationPause(false);
    Step();
    EXPECT_FALSE(std::filesystem::exists(file)) << "a return writes nothing";
    engine->ApplicationPause(true);
    Step();
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
