/*
 * Runs the start-up scene "0.Splash" in a test engine and checks where it leads, what it shows
 * while loading and which looks its objects end up with. The fixture resets the static parameters,
 * the load state and the localization first, then registers systems, templates and scenes, so a
 * test can load the splash straight away. From there each test advances with Step and reads the
 * active scene, StaticParams or the log. The loading test adds a probe system, because the bar
 * belongs to the scene that is being replaced.
 */
#include <gtest/gtest.h>

#include "engine/StandardSystems.h"
#include "engine/platform/Settings.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/StaticParams.h"
#include "foundation/views/ProgressBar.h"
#include "lobby/GameScenes.h"
#include "playerdata/Database.h"
#include "tests/lobby/StandInTemplates.h"
#include "tests/support/TestSupport.h"

namespace {

// Reads the loading bar after every frame's routines (the loader moves it there), so the frame
// in which the new scene replaces the splash is seen too.
class BarProbe : public engine::EngineSystem {
public:
    engine::Ref<Lumbra::ProgressBar> bar;
    // Stays at -1 until a bar has been read, so a probe that never saw one fails the final check.
    // Afterwards it keeps the last reading, even when the reference yields null.
    float lastGauge = -1;
    int Order() const override { return engine::SystemOrder::Overlay; }
    const char* SystemName() const override { return "bar probe"; }
    void AfterTick() override {
        if (Lumbra::ProgressBar* b = bar.Get()) lastGauge = b->m_Gauge->Owner().GetTransform().LocalScale().x;
    }
};

class SplashSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StaticParams::ClearForTests();
        Database::ResetLoadStateForTests();
        // The language is fixed before the localization reset, so text lookups do not depend on
        // what an earlier test stored.
        engine::Settings::SetString("LANGUAGE", "English");
        LocalizationManager::ResetForTests();
        engine::AddStandardSystems(*engine);
        lobby_testing::RegisterStandInTemplates();
        RegisterGameScenes(*engine);
    }
    // Clearing the parameters after the base teardown also drops whatever was stored while the
    // engine shut down.
    void TearDown() override {
        EngineTest::TearDown();
        StaticParams::ClearForTests();
        // Templates hold objects; they go before the process's object table does.
        engine::TemplateRegistry::Instance().Clear();
    }
    // Runs from the start-up scene until another scene is active (or gives up after 10 s).
    std::string RunStartUp() {
        engine->Scenes().LoadScene("0.Splash");
        // The loop below needs the splash to be active already: with any other scene name it would
        // stop at once and return that name.
        Step();
        EXPECT_EQ(engine->Scenes().ActiveSceneName(), "0.Splash");
        // 600 steps make the 10 seconds, at 60 steps per second. On a timeout the result is still
        // "0.Splash", so the caller's comparison fails instead of the test hanging.
        for (int i = 0; i < 600 && engine->Scenes().ActiveSceneName() == "0.Splash"; ++i) Step();
        return engine->Scenes().ActiveSceneName();
    }
};

TEST_F(SplashSceneTest, TheTutorialSettingPicksTheFirstScene) {
    struct Case {
        int clearTutorial;  // -1: never written
        const char* scene;
        bool setsMajorStage;
    } cases[] = {{-1, "2.InGame", true}, {0, "2.InGame", true}, {2, "2.InGame", true}, {1, "1.Main", false}};
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so without this the majorStage left by the third
        // case would make the last one, which expects none, fail.
        StaticParams::ClearForTests();
        if (c.clearTutorial >= 0)
            engine::Settings::SetInt("CLEAR_TUTORIAL", c.clearTutorial);
        else
            engine::Settings::DeleteKey("CLEAR_TUTORIAL");
        EXPECT_EQ(RunStartUp(), c.scene) << "CLEAR_TUTORIAL " << c.clearTutorial;
        EXPECT_EQ(StaticParams::HasValue("majorStage"), c.setsMajorStage) << "CLEAR_TUTORIAL " << c.clearTutorial;
        // The fallback 0 differs from the expected 1, so a missing value cannot pass.
        if (c.setsMajorStage) { EXPECT_EQ(StaticParams::GetValue("majorStage", 0).AsInt(), 1); }
    }
}

TEST_F(SplashSceneTest, LoadingViewShowsTheMessageAndFillsTheBar) {
    engine->Scenes().LoadScene("0.Splash");
    Step();
    engine::Scene* splash = engine->Scenes().ActiveScene();
    ASSERT_NE(splash, nullptr);
    engine::SceneObject* view = splash->Find("LoadingCanvas/LoadingView");
    ASSERT_NE(view, nullptr);
    auto* message = splash->Find("LoadingCanvas/LoadingView/LoadingMessage")->GetComponent<engine::Text>();
    auto* bar = splash->Find("LoadingCanvas/LoadingView/LoadingBar")->GetComponent<Lumbra::ProgressBar>();
    ASSERT_NE(message, nullptr);
    ASSERT_NE(bar, nullptr);
    // The bar can only be found once the scene is loaded, so the probe joins after the first Step
    // and starts reading with the next one.
    auto& probe = engine->AddSystem<BarProbe>();
    probe.bar = bar;
    Step();
    EXPECT_TRUE(view->ActiveInHierarchy()) << "the loader shows its view";
    EXPECT_EQ(message->text(), LocalizationManager::Instance().LocalizedText("UI_LOADING_MESSAGE"));
    // If the lookup gave an empty string, both sides above would still be equal; this rules that
    // out.
    EXPECT_FALSE(message->text().empty());
    // Up to 120 steps, 2 seconds. The pointers into the splash scene are not used after this loop,
    // only the probe's copied number is.
    for (int i = 0; i < 120 && engine->Scenes().ActiveSceneName() == "0.Splash"; ++i) Step();
    EXPECT_NE(engine->Scenes().ActiveSceneName(), "0.Splash");
    EXPECT_GE(probe.lastGauge, 0.99f) << "the bar reached the end before the scene changed";
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "")) << "no error on a fresh start";
}

TEST_F(SplashSceneTest, TheStartUpScreenTakesItsLooksFromItsDataFile) {
    engine->Scenes().LoadScene("0.Splash");
    Step();
    engine::Scene* splash = engine->Scenes().ActiveScene();
    ASSERT_NE(splash, nullptr);
    auto* background = splash->Find("Canvas/Background")->GetComponent<engine::Image>();
    auto* title = splash->Find("Canvas/Title")->GetComponent<engine::Text>();
    auto* titleRect = splash->Find("Canvas/Title")->GetComponent<engine::RectTransform>();
    // The expected numbers repeat the looks set for the scene, so a change of colour, size or
    // position there has to be made here too.
    EXPECT_EQ(background->color(), engine::Color::FromRGBA8(22, 30, 46));
    EXPECT_EQ(title->fontSize(), 120);
    EXPECT_EQ(title->color(), engine::Color::FromRGBA8(244, 214, 120));
    EXPECT_EQ(titleRect->AnchorMin(), glm::vec2(0.5f, 0.62f));
    EXPECT_EQ(titleRect->SizeDelta(), glm::vec2(1000, 200));
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "FieldJson")) << "every value found its field";
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "SceneValues"));
}

}  // namespace
