/*
 * Checks the automatic graphics quality against a scripted device, and the splash scene's start-up
 * work and terms popup. The quality level travels from the device's numbers through
 * SettingViewController into the engine's quality level, the screen resolution and the stored
 * "QUALITY" key, so tests read the result back from those shared places. Device values and the key
 * therefore have to be set before the call or scene load that uses them.
 */
#include "engine/platform/Device.h"
#include "lobby/SettingViewController.h"
#include "lobby/SplashController.h"
#include "playerdata/CloudDataSynchronizer.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

using lobby_testing::LobbyTest;

class StartUpAndSettingsTest : public LobbyTest {
protected:
    SettingViewController& Settings() {
        // Made at the first call and then kept for the rest of the test. The tests that use it
        // load no scene of their own, so the pointer stays with the scene it was made in.
        if (!m_Settings) m_Settings = Scene().CreateObject("Settings").AddComponent<SettingViewController>();
        return *m_Settings;
    }
    SettingViewController* m_Settings = nullptr;
};

TEST_F(StartUpAndSettingsTest, TheAutomaticQualityScoresTheDevice) {
    struct Case {
        int shader, cpus, memory;
        int level;
        const char* score;
    } cases[] = {
        {35, 8, 2048, 1, "18000"},  // 3000 x 3 x 2
        {5, 2, 128, 0, "500"},      // 1000 x 0.5
        {30, 4, 1024, 0, "12000"},  // just under 200 x 65.808
        {25, 6, 1024, 0, "12000"},
        {29, 3, 512, 0, "4000"},
        {19, 6, 2048, 0, "7800"},
    };
    // The level follows from score against need: 18000 / 65.808 is about 274, past the 200 mark,
    // which gives level 1, while 12000 / 65.808 is about 182 and stays at level 0.
    for (const Case& c : cases) {
        device->shaderLevel = c.shader;
        device->processors = c.cpus;
        device->videoMemory = c.memory;
        // Two neighbouring cases expect the same "12000 = 0 level" line, so without clearing, the
        // second could pass on the first one's log.
        log->Clear();
        EXPECT_EQ(SettingViewController::AutoChooseQualityLevel(), c.level) << c.shader << "/" << c.cpus << "/" << c.memory;
        EXPECT_TRUE(log->Contains("shaderLevel " + std::to_string(c.shader) + ", VRAM " + std::to_string(c.memory) +
                                  ", CPUS " + std::to_string(c.cpus)));
        EXPECT_TRUE(log->Contains(std::string("1920x1080 need 65.808 has ") + c.score + " = " + std::to_string(c.level) +
                                  " level"))
            << c.score;
    }
    // Without a window the desktop answers, whatever this machine has.
    engine::Device::Set(nullptr);
    const int level = SettingViewController::AutoChooseQualityLevel();
    EXPECT_GE(level, 0);
    EXPECT_LE(level, 2);
}

TEST_F(StartUpAndSettingsTest, EachQualityLevelHasItsScreenWidth) {
    struct Case {
        int level;
        engine::Resolution resolution;
        int applied;
    } cases[] = {{0, {520, 924}, 0}, {1, {800, 1422}, 1}, {2, {1080, 1920}, 2}, {7, {900, 1600}, 2}};
    // Level 7 covers a value outside the table: the screen becomes 900x1600 and the engine runs at
    // 2, yet the key keeps the 7 that was asked for.
    for (const Case& c : cases) {
        Settings().ToggleGraphicQuality(c.level);
        EXPECT_EQ(engine::Screen::currentResolution(), c.resolution) << c.level;
        EXPECT_TRUE(engine::Screen::fullScreen());
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.applied) << c.level;
        EXPECT_EQ(engine::Settings::GetInt("QUALITY", -1), c.level);
    }
}

TEST_F(StartUpAndSettingsTest, AStoredQualityWinsElseTheAutomaticOneIsStored) {
    // The automatic level differs from the stored 2, so the result shows which of the two was
    // used.
    device->shaderLevel = 35;  // automatic: 1
    engine::Settings::SetInt("QUALITY", 2);
    Settings().LoadDefaultQualitySetting();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(engine::Settings::GetInt("QUALITY", -1), 2);
    engine::Settings::DeleteKey("QUALITY");
    Settings().LoadDefaultQualitySetting();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(engine::Settings::GetInt("QUALITY", -1), 1);
    EXPECT_EQ(engine::Screen::currentResolution().width, 800);
}

TEST_F(StartUpAndSettingsTest, TheStartUpAppliesTheGraphicsDefaultBeforeTheLoad) {
    device->shaderLevel = 35;
    engine::Settings::DeleteKey("QUALITY");
    engine->Scenes().LoadScene("0.Splash");
    StepFrames(2);
    EXPECT_EQ(engine::Settings::GetInt("QUALITY", -1), 1);
    EXPECT_EQ(engine::Screen::currentResolution().width, 800);
    EXPECT_FALSE(Scene().Find("Canvas/TermsPopup")->ActiveSelf()) << "the terms popup starts hidden";
}

TEST_F(StartUpAndSettingsTest, TheTermsPopupOpensBothAddressesAndRemembersTheAcceptance) {
    engine->Scenes().LoadScene("0.Splash");
    StepFrames(2);
    auto* splash = Scene().FindObjectOfType<SplashController>();
    ASSERT_NE(splash, nullptr);
    splash->CheckPolicyAcception();  // not accepted yet: the popup shows
    Step();
    engine::SceneObject* panel = Scene().Find("Canvas/TermsPopup/Panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ActiveInHierarchy());
    panel->Find("Terms")->GetComponent<engine::Button>()->Press();
    panel->Find("Privacy")->GetComponent<engine::Button>()->Press();
    ASSERT_EQ(browser->opened.size(), 2u);
    EXPECT_EQ(browser->opened[0], "https://stagewalker.example/terms");
    EXPECT_EQ(browser->opened[1], "https://stagewalker.example/privacy");

    panel->Find("Accept")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(CloudDataSynchronizer::Instance()->GetPolicyAcception());
    EXPECT_FALSE(splash->m_PolicyPopupView->isShowing());
    // Moving the clock gives the second reminder a different time from the first. A single entry
    // counted from the later moment then shows that the first was replaced, not joined by another.
    clock->Advance(100);
    splash->AcceptPolicy();  // a second acceptance moves the reminder
    ASSERT_EQ(notifications->scheduled.size(), 1u);
    EXPECT_DOUBLE_EQ(notifications->scheduled[0].fireTimeUtc, kNow + 100 + 604800);
    // The analytics event is sent for each acceptance, the repeated one included, unlike the
    // reminder, which stays single.
    int accepted = 0;
    for (const std::string& name : analytics->Names()) accepted += name == "accept_term_of_service";
    EXPECT_EQ(accepted, 2);
}

}  // namespace
