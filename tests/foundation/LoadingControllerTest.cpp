#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "foundation/EventManager.h"
#include "foundation/LoadingController.h"
#include "foundation/LoadingParts.h"
#include "foundation/LocalizationManager.h"
#include "foundation/StaticParams.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

struct FakeView : ComponentT<FakeView>, ILoadingView {
    void ShowWithFade(bool show, float duration) override { fades.push_back({show, duration}), fadeFrame = Time::FrameCount(); }
    std::vector<std::pair<bool, float>> fades;
    // Lets a test compare the frame of the fade with the frame of the call.
    uint64_t fadeFrame = 0;
};
struct FakeBar : ComponentT<FakeBar>, ILoadingBar {
    void SetMaxValue(float m) override { maxValue = m; }
    void SetValue(float v) override { value = v; }
    void UpdateValueWithNoAnimation(float v) override { shown.push_back(v); }
    // -1 means never set, which keeps a missing call apart from a real 0.
    float maxValue = -1, value = -1;
    std::vector<float> shown;
};
struct FakeText : ComponentT<FakeText>, ILoadingText {
    void SetText(const std::string& t) override { text = t, ++changes; }
    // Stands for text already in place. If it is still "loading" with `changes` at 0, the
    // controller did not write to it at all.
    std::string text = "loading";
    int changes = 0;
};

class LoadingControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventManager::ResetForTests();
        StaticParams::ClearForTests();
        for (const char* name : {"0.Splash", "1.Main", "2.InGame"})
            engine->Scenes().Register(name, [](engine::Scene& s) { s.CreateObject("Content"); });
        auto& obj = Scene().CreateObject("Loader");
        controller = obj.AddComponent<LoadingController>();
        bar = obj.CreateChild("Bar").AddComponent<FakeBar>();
        text = obj.CreateChild("Message").AddComponent<FakeText>();
        // The parts must be assigned before the step below, because start-up already sets the
        // bar's maximum to 1 and its value to 0.
        controller->m_LoadingProgressBar = bar;
        controller->m_LoadingMessage = text;
        Step();  // StartUp
    }
    void TearDown() override {
        EventManager::ResetForTests();
        StaticParams::ClearForTests();
        EngineTest::TearDown();
    }
    // Frames until the scene changed (at most 10).
    int FramesUntilActive(const std::string& name) {
        // Watches for a change of scene object, then checks the name. The result is the number of
        // frames taken, -1 if nothing changed in time, or -2 if a different scene came up.
        engine::Scene* before = engine->Scenes().ActiveScene();
        for (int i = 1; i <= 10; ++i) {
            Step();
            if (engine->Scenes().ActiveScene() != before) return engine->Scenes().ActiveSceneName() == name ? i : -2;
        }
        return -1;
    }
    std::string Text(const char* key) { return LocalizationManager::Instance().LocalizedText(key); }
    LoadingController* controller = nullptr;
    FakeBar* bar = nullptr;
    FakeText* text = nullptr;
};

TEST_F(LoadingControllerTest, StartUpResetsTheBar) {
    EXPECT_FLOAT_EQ(bar->maxValue, 1.f);
    EXPECT_FLOAT_EQ(bar->value, 0.f);
    // The scale is about 10/9, so a raw 0.9 fills the bar.
    EXPECT_FLOAT_EQ(0.45f * LoadingController::kProgressScale, 0.5f) << "a raw 0.45 shows the bar at 0.5";
}

TEST_F(LoadingControllerTest, ProgressIsRawOverNineTenthsAndTheCallbackComesAtOne) {
    std::vector<float> progress;
    int finished = 0;
    std::vector<float> progressAtFinish, barAtFinish;
    controller->LoadScene("1.Main", [&](float p) { progress.push_back(p); },
                          [&] { ++finished, progressAtFinish = progress, barAtFinish = bar->shown; });
    EXPECT_TRUE(engine->Scenes().Loading()) << "no loading view: the load starts in the same frame";
    // One poll in the call and one per frame; the engine starts the load at the end of the first frame.
    int frames = FramesUntilActive("1.Main");
    EXPECT_EQ(frames, 3);
    // One poll in the call plus one in each of the 3 frames. The first two read 0 because the load
    // has not begun; the third reads a raw 0.3, shown as about 0.333.
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress[0], 0.f);
    EXPECT_FLOAT_EQ(progress[1], 0.f);
    EXPECT_NEAR(progress[2], 0.3f * 1.1111112f, 1e-6f);
    // Not compared for equality: 0.9 times the rounded scale may land slightly above 1.
    EXPECT_GE(progress[3], 1.f);
    EXPECT_EQ(barAtFinish, progress) << "the bar is gone with its scene afterwards";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(progressAtFinish.size(), 4u) << "the callback runs at the poll that reaches 1, before the new scene is live";
}

TEST_F(LoadingControllerTest, FinalMessageByScene) {
    struct Case { const char* scene; int majorStage; const char* key; };
    // A null key means the message must stay untouched. For "2.InGame" the stage decides: 0 gives
    // the tutorial text, 3 gives none.
    const Case cases[] = {
        {"1.Main", 0, "UI_LOADING_MESSAGE_COMPLETE"},
        {"2.InGame", 0, "UI_LOADING_MESSAGE_TUTORIAL"},
        {"2.InGame", 3, nullptr},
        {"0.Splash", 0, nullptr},
    };
    for (auto& c : cases) {
        // Each scene has its own loader; the previous one went with its scene.
        auto& obj = Scene().CreateObject("Loader");
        auto* loader = obj.AddComponent<LoadingController>();
        auto* message = obj.AddComponent<FakeText>();
        loader->m_LoadingMessage = message;
        Step();
        // Static parameters survive scene changes, so each row sets its own stage instead of
        // inheriting the previous row's.
        StaticParams::SetValue("majorStage", c.majorStage);
        std::string atFinish;
        // -1 would remain if the finish callback never ran, so that failure cannot pass for "no
        // change", which is 0.
        int changes = -1;
        loader->LoadScene(c.scene, nullptr, [&] { atFinish = message->text, changes = message->changes; });
        ASSERT_EQ(FramesUntilActive(c.scene), 3) << c.scene;
        EXPECT_EQ(atFinish, c.key ? Text(c.key) : std::string("loading")) << c.scene << " " << c.majorStage;
        EXPECT_EQ(changes, c.key ? 1 : 0);
    }
}

TEST_F(LoadingControllerTest, AViewIsShownAndFadedBeforeTheLoadStarts) {
    auto& viewObj = Scene().CreateObject("LoadingView");
    // The view starts switched off. The call itself must activate it, while the fade follows one
    // frame later.
    viewObj.SetActive(false);
    auto* view = viewObj.AddComponent<FakeView>();
    controller->m_LoadingView = view;
    uint64_t called = Time::FrameCount();
    controller->LoadScene("2.InGame");
    EXPECT_TRUE(viewObj.ActiveSelf());
    EXPECT_FALSE(engine->Scenes().Loading());
    Step();
    ASSERT_EQ(view->fades.size(), 1u);
    EXPECT_EQ(view->fadeFrame, called + 1) << "one frame after the call";
    EXPECT_TRUE(view->fades[0].first);
    EXPECT_FLOAT_EQ(view->fades[0].second, 0.33f);
    // The load waits for the 0.33 s fade: after 0.3 s it must not have begun, and 0.05 s more
    // takes the time past the end of the fade.
    StepSeconds(0.3f);
    EXPECT_FALSE(engine->Scenes().Loading());
    StepSeconds(0.05f);
    EXPECT_TRUE(engine->Scenes().Loading());
}

TEST_F(LoadingControllerTest, LoadSceneOnTheBusAndAnUnknownNameLoadsNothing) {
    EventManager::Instance().Broadcast("LOAD_SCENE", BoxedValue(std::string("No.Such.Scene")));
    EXPECT_FALSE(engine->Scenes().Loading());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No.Such.Scene"));
    // Three frames is what a successful load takes in these tests, so a load that had started
    // after all would show up here.
    StepFrames(3);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), Scene().Name());

    // The same controller must still answer after the failed request; an unknown name does not
    // leave it stuck in a loading state.
    EventManager::Instance().Broadcast("LOAD_SCENE", BoxedValue(std::string("1.Main")));
    EXPECT_EQ(FramesUntilActive("1.Main"), 3);
    EXPECT_EQ(EventManager::Instance().ListenerCount("LOAD_SCENE"), 0u) << "the old controller stopped listening";
}

}  // namespace
