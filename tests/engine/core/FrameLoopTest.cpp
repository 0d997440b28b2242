/*
 * Drives a real engine frame by frame and checks when each kind of callback runs. Components, a
 * probe system, coroutines and delayed calls append names to one shared Journal, and the tests
 * compare its lines with an expected sequence or count. Time moves on through the fixture's step
 * calls, so a test sets up its objects, clears the setup lines, steps, and then reads the journal.
 * The later tests use the same pattern to follow a scene change through its loading and
 * activation.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Adds its own entries between those of the components, which shows where system hooks fall within
// a frame. It borrows the journal pointer, so the journal has to live as long as the engine.
class ProbeSystem : public EngineSystem {
public:
    explicit ProbeSystem(Journal* j) : j(j) {}
    Journal* j;
    int Order() const override { return SystemOrder::Tweens; }
    const char* SystemName() const override { return "probe"; }
    void BeginFrame() override { j->Add("sys.BeginFrame"); }
    void FixedStep(float) override { j->Add("sys.FixedStep"); }
    void AfterTick() override { j->Add("sys.AfterTick"); }
};

// Suspends before it writes, so each resume after a wait gives one entry. The loop has no exit;
// the routine lasts until its owner or the engine drops it.
Routine EveryFrame(Journal* j) {
    for (;;) {
        co_await NextFrame{};
        j->Add("routine");
    }
}
Routine AtEndOfFrame(Journal* j) {
    for (;;) {
        co_await EndOfFrame{};
        j->Add("endOfFrame");
    }
}

// The journal outlives the engine: teardown still runs hooks that write to it.
class FrameLoopTest : public testing_support::EngineTest {
protected:
    Journal j;
};

TEST_F(FrameLoopTest, OneFrameRunsInTheDocumentedOrder) {

    engine->AddSystem<ProbeSystem>(&j);
    auto* rec = Scene().CreateObject("A").AddComponent<Recorder>(&j, "a");
    rec->StartRoutine(EveryFrame(&j));
    rec->StartRoutine(AtEndOfFrame(&j));
    // A delay of 0 does not run inside this call: the entry would be lost in the clear below, yet
    // the test expects it within the frame.
    rec->Invoke("call", 0, [&] { j.Add("invoke"); });
    // Drops the OnCreated and OnActivated lines that adding the recorder has already written.
    j.lines.clear();
    // 0.02 s exactly: one fixed step in this frame.
    Step(0.02f);
    // The whole list is compared, so an extra, missing or repeated hook fails as well as a wrong
    // order.
    std::vector<std::string> expected = {"sys.BeginFrame", "a.StartUp",      "a.PhysicsTick", "sys.FixedStep",
                                         "a.Tick",         "routine",        "invoke",        "sys.AfterTick",
                                         "a.LateTick",     "endOfFrame"};
    EXPECT_EQ(j.lines, expected);
}

// The frame loops walk only the components with frame hooks of their own, and in the order the
// components were made, not the order they started in: a pooled object made first and used
// later still ticks first.
TEST_F(FrameLoopTest, HooksRunInTheOrderTheComponentsWereMadeWhateverTheOrderOfTheirStarts) {
    // "PhysicsTick", "LateTick" and "Tick" share the ending "Tick", so one test catches all three.
    // Activation and removal lines are left out, and starts are kept on request.
    auto hooks = [this](bool withStarts) {
        std::vector<std::string> out;
        for (const std::string& l : j.lines)
            if (l.ends_with("Tick") || (withStarts && l.ends_with("StartUp"))) out.push_back(l);
        return out;
    };
    // Made first but inactive, so "b" and "c" start a frame before "a" does. Ordering by start
    // would put "a" last.
    SceneObject& late = Scene().CreateObject("Late");
    late.SetActive(false);
    late.AddComponent<Recorder>(&j, "a");
    SceneObject& b = Scene().CreateObject("B");
    b.AddComponent<Recorder>(&j, "b");
    Scene().CreateObject("C").AddComponent<Recorder>(&j, "c");
    Step(0.02f);
    late.SetActive(true);
    j.lines.clear();
    Step(0.02f);
    std::vector<std::string> expected = {"a.StartUp", "a.PhysicsTick", "b.PhysicsTick", "c.PhysicsTick", "a.Tick",
                                         "b.Tick",    "c.Tick",        "a.LateTick",    "b.LateTick",    "c.LateTick"};
    EXPECT_EQ(hooks(true), expected);

    // Removing "b" and switching "a" off and on must neither leave a gap nor move "a" to the end.
    engine->Destroy(&b);
    late.SetActive(false);
    Step(0.02f);
    late.SetActive(true);
    j.lines.clear();
    Step(0.02f);
    expected = {"a.PhysicsTick", "c.PhysicsTick", "a.Tick", "c.Tick", "a.LateTick", "c.LateTick"};
    EXPECT_EQ(hooks(false), expected);
}

TEST_F(FrameLoopTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {

    Scene().CreateObject("A").AddComponent<Recorder>(&j, "a");
    // Gets the start out of the way with a step far shorter than the fixed 0.02 s.
    Step(0.001f);  // start
    j.lines.clear();
    StepFrames(60, 1.f / 60.f);  // one second: 50 fixed steps of 0.02
    // The total is 1.001 s, or 50.05 fixed steps; the margin of one allows for rounding in the sum
    // of 1/60 s frames.
    EXPECT_NEAR(j.Count("a.PhysicsTick"), 50, 1);
    EXPECT_EQ(j.Count("a.Tick"), 60);
    j.lines.clear();
    Time::SetTimeScale(0);
    StepFrames(30);
    EXPECT_EQ(j.Count("a.PhysicsTick"), 0);
    EXPECT_EQ(j.Count("a.Tick"), 30) << "frames still tick at time scale 0";
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.f);
}

TEST_F(FrameLoopTest, DelayedAndRepeatingCallsRunInGameTime) {
    auto* rec = Scene().CreateObject("A").AddComponent<Recorder>();
    int once = 0, repeats = 0;
    // Running total of game time: 0.45 s is before the 0.5 s call, 0.55 s is after it, and 3.6 s
    // has passed the repeats due at 1, 2 and 3 s.
    rec->Invoke("once", 0.5f, [&] { ++once; });
    rec->InvokeRepeating("tick", 1.f, 1.f, [&] { ++repeats; });
    EXPECT_TRUE(rec->IsInvoking("once"));
    StepSeconds(0.45f);
    EXPECT_EQ(once, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(rec->IsInvoking("once"));
    StepSeconds(3.05f);
    EXPECT_EQ(repeats, 3);
    Time::SetTimeScale(0);
    StepSeconds(5);
    EXPECT_EQ(repeats, 3);
    Time::SetTimeScale(1);
    rec->CancelInvoke("tick");
    StepSeconds(3);
    EXPECT_EQ(repeats, 3);
}

TEST_F(FrameLoopTest, DelayedCallOfDestroyedComponentIsDropped) {
    SceneObject& obj = Scene().CreateObject("A");
    auto* rec = obj.AddComponent<Recorder>();
    bool called = false;
    rec->Invoke("late", 0.1f, [&] { called = true; });
    engine->Destroy(&obj);
    StepSeconds(1);
    EXPECT_FALSE(called);
}

// ---- scenes ----

TEST_F(FrameLoopTest, AsyncSceneLoadReportsProgressThenActivates) {

    engine->Scenes().Register("1.Main", [&](engine::Scene& s) {
        s.CreateObject("Lobby").AddComponent<Recorder>(&j, "new")->recordTicks = false;
    });
    Scene().CreateObject("Old").AddComponent<Recorder>(&j, "old")->recordTicks = false;
    Step();
    j.lines.clear();

    auto op = engine->Scenes().LoadSceneAsync("1.Main");
    ASSERT_TRUE(op);
    // Holds the load at 0.9, so the test can see the loaded but inactive state for several frames.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.f);
    Step();
    EXPECT_FLOAT_EQ(op->progress, 0.3f);
    Step();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    StepFrames(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f) << "waits for activation";
    EXPECT_TRUE(j.lines.empty()) << "the new scene is not live yet";
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "1.Main");
    // The old scene is torn down completely before the first hook of the new one. StartUp is
    // absent here because it waits for the next frame.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"old.OnDeactivated", "old.OnRemoved", "new.OnCreated",
                                                 "new.OnActivated"}));
    Step();
    EXPECT_TRUE(j.Has("new.StartUp"));
}

TEST_F(FrameLoopTest, UnknownSceneIsALoggedErrorAndNoLoad) {
    // The two forms report failure differently, null for the asynchronous load and false for the
    // direct one, and neither leaves a load pending.
    EXPECT_EQ(engine->Scenes().LoadSceneAsync("9.Nowhere"), nullptr);
    EXPECT_FALSE(engine->Scenes().LoadScene("9.Nowhere"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "9.Nowhere"));
    EXPECT_FALSE(engine->Scenes().Loading());
}

TEST_F(FrameLoopTest, FindByTypeSearchesTheActiveScene) {
    engine->Scenes().Register("2.InGame", [](engine::Scene& s) { s.CreateObject("X").AddComponent<Recorder>(); });
    Scene().CreateObject("Old").AddComponent<Recorder>();
    Recorder* old = FindObjectOfType<Recorder>();
    ASSERT_NE(old, nullptr);
    engine->Scenes().LoadScene("2.InGame");
    Step();
    // Searches again after the swap, because the earlier pointer belongs to the replaced scene and
    // must not be used.
    Recorder* now = FindObjectOfType<Recorder>();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Owner().Name(), "X");
}

}  // namespace
