/*
 * Checks that an exception thrown by game code is caught, logged and counted without stopping the
 * rest of the frame. One component throws from a chosen hook while counting components around it
 * show which hooks still ran; tween callbacks and click handlers get the same treatment. The
 * fixture's log supplies the error lines, and HookFaults keeps the memory of faults already
 * reported, which has to be forgotten between cases. The last tests cover components without an
 * owner, the order of the standard systems and the engine options.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/StandardSystems.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/HookFaults.h"
#include "engine/fx/FxSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Throws from the one hook it is told to, every time that hook runs.
class Thrower : public ComponentT<Thrower> {
public:
    std::string hook;
    int calls = 0;
    void Fail(const char* name) {
        if (hook != name) return;
        // Counted before the throw, so the number equals the faults raised and can be compared
        // with HookFaults::Count().
        ++calls;
        throw std::invalid_argument("bad mission argument");
    }
    void StartUp() override { Fail("StartUp"); }
    void Tick() override { Fail("Tick"); }
    void LateTick() override { Fail("LateTick"); }
    void PhysicsTick() override { Fail("PhysicsTick"); }
    void OnAppPause(bool) override { Fail("OnAppPause"); }
};

// Counts the hooks that must still run around a failing one.
class Counter : public ComponentT<Counter> {
public:
    int starts = 0, ticks = 0, lateTicks = 0, physicsTicks = 0, pauses = 0;
    void StartUp() override { ++starts; }
    void Tick() override { ++ticks; }
    void LateTick() override { ++lateTicks; }
    void PhysicsTick() override { ++physicsTicks; }
    void OnAppPause(bool) override { ++pauses; }
};

class HookFaultTest : public testing_support::EngineTest {};

TEST_F(HookFaultTest, AThrowingHookIsLoggedOnceAndTheRestOfTheFrameRuns) {
    for (const char* hook : {"StartUp", "Tick", "LateTick", "PhysicsTick", "OnAppPause"}) {
        SCOPED_TRACE(hook);
        // Fault memory and log carry over from the previous hook name. Without both resets the
        // one-line check and the count comparison below would include earlier rounds.
        HookFaults::Forget();
        log->Clear();
        engine::Scene& scene = engine->Scenes().CreateEmptyScene(hook);
        // Counters on both sides of the thrower: the one after it is the one a missed catch skips.
        auto* before = scene.CreateObject("Before").AddComponent<Counter>();
        SceneObject& parent = scene.CreateObject("Stage");
        auto* thrower = parent.CreateChild("Enemy").AddComponent<Thrower>();
        thrower->hook = hook;
        auto* after = scene.CreateObject("After").AddComponent<Counter>();

        for (int i = 0; i < 5; ++i) {
            // A frame of exactly one fixed step makes physicsTicks match ticks, five each.
            Step(Time::fixedDeltaTime());
            // Passes true for i = 0, 2, 4 and false for 1 and 3, so OnAppPause runs five times.
            // The Step after a pause still has to tick.
            engine->ApplicationPause(i % 2 == 0);
        }

        // Proves that the chosen hook was reached; how often it ran is left open here and compared
        // with the fault count below.
        EXPECT_GT(thrower->calls, 0);
        for (Counter* c : {before, after}) {
            EXPECT_EQ(c->starts, 1);
            EXPECT_EQ(c->ticks, 5);
            EXPECT_EQ(c->lateTicks, 5);
            EXPECT_EQ(c->physicsTicks, 5);
            EXPECT_EQ(c->pauses, 5);
        }
        // One log line for a fault however often it repeats, naming type, object path and hook.
        EXPECT_EQ(log->Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log->Contains(LogLevel::Error, std::string("Thrower on 'Stage/Enemy' failed in ") + hook +
                                                       ": bad mission argument"));
        // Repeats are counted even though they are not logged again.
        EXPECT_EQ(HookFaults::Count(), static_cast<size_t>(thrower->calls));
    }
}

// Two faults over three frames give two lines, not six. Object and hook both differ here, so the
// test does not show which of them makes a fault distinct.
TEST_F(HookFaultTest, DistinctFaultsAreEachLoggedOnce) {
    engine::Scene& scene = Scene();
    auto* a = scene.CreateObject("A").AddComponent<Thrower>();
    a->hook = "Tick";
    auto* b = scene.CreateObject("B").AddComponent<Thrower>();
    b->hook = "LateTick";
    StepFrames(3);
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains("Thrower on 'A' failed in Tick"));
    EXPECT_TRUE(log->Contains("Thrower on 'B' failed in LateTick"));
}

TEST_F(HookFaultTest, ATweenCallbackOrAClickHandlerThatThrowsLeavesTheFrameGoing) {
    // The tween system has to be in the engine before the tweens below can advance.
    TweenSystem::Ensure(*engine);
    int completed = 0;
    float a = 0, b = 0;
    // Created before the tween that counts, so an exception that escaped here could keep the
    // second callback from running. Both last 0.1 s and end well within the 0.3 s stepped.
    Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.f, 0.1f).OnComplete([] { throw std::runtime_error("tween"); });
    Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.f, 0.1f).OnComplete([&] { ++completed; });
    auto* counter = Scene().CreateObject("Counter").AddComponent<Counter>();
    StepSeconds(0.3f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "failed in tween OnComplete: tween"));

    SceneObject& canvas = ui_test::MakeCanvas(Scene());
    auto* button = ui_test::MakeRect(canvas, "Buy", {0, 0}, {300, 120}).AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([] { throw std::runtime_error("purchase refused"); });
    button->onClick.AddListener([&] { ++clicks; });
    ui_test::Pointer pointer(*engine);
    // The counter has been ticking since the tween part, so the taps are measured from this value:
    // two taps of two frames add 4.
    int ticks = counter->ticks;
    pointer.Tap({540, 960});
    pointer.Tap({540, 960});
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Button on 'Canvas/Buy' failed in OnPointerClick: purchase refused"));
    EXPECT_EQ(counter->ticks, ticks + 4);  // two frames a tap
    // The press state must be released even though a handler threw during the click.
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(HookFaultTest, ADetachedComponentHasNoOwner) {
    SceneObject& o = Scene().CreateObject("Holder");
    auto* counter = o.AddComponent<Counter>();
    // A clone belongs to the caller and is attached to no object. OwnerOrNull and HasOwner can be
    // asked at any time, while Owner and GetTransform throw std::logic_error instead of returning
    // a bad reference.
    std::unique_ptr<Component> copy = counter->Clone();
    EXPECT_EQ(copy->OwnerOrNull(), nullptr);
    EXPECT_FALSE(copy->HasOwner());
    EXPECT_EQ(copy->Name(), "");
    EXPECT_THROW(copy->Owner(), std::logic_error);
    EXPECT_THROW(copy->GetTransform(), std::logic_error);
    EXPECT_EQ(counter->OwnerOrNull(), &o);
    EXPECT_EQ(&counter->Owner(), &o);
}

TEST_F(HookFaultTest, StandardSystemsJoinBeforeTheFirstFrameInTheirOrder) {
    AddStandardSystems(*engine);
    AddStandardSystems(*engine);  // a second call adds nothing
    ASSERT_NE(engine->GetSystem<PhysicsSystem>(), nullptr);
    ASSERT_NE(engine->GetSystem<NavigationSystem>(), nullptr);
    ASSERT_NE(engine->GetSystem<TweenSystem>(), nullptr);
    ASSERT_NE(engine->GetSystem<AnimationSystem>(), nullptr);
    ASSERT_NE(engine->GetSystem<FxSystem>(), nullptr);
    ASSERT_NE(engine->GetSystem<AudioSystem>(), nullptr);
    ASSERT_NE(engine->GetSystem<UiSystem>(), nullptr);
    // In the loop already (none waits for the next frame), in frame order.
    EXPECT_EQ(engine->SystemNames(), (std::vector<std::string>{"UI", "Physics", "Tweens", "Animation", "Effects",
                                                                "Navigation", "Audio"}));
}

TEST(EngineOptionsTest, TheDataFolderAndTheSeedComeFromTheOptions) {
    testing_support::TempDir dir;
    EngineOptions options;
    options.dataDir = dir.Path();
    options.seed = 77;
    {
        // Scoped so that the engine is gone before the random stream is examined; its constructor
        // has applied the folder and the seed.
        Engine e(options);
        EXPECT_EQ(Files::DataDir(), dir.Path());
        EXPECT_EQ(Files::ConfigDir(), dir.Path() + "/config");
        EXPECT_EQ(e.Options().seed, 77u);
    }
    // The first draw after the engine matches the first draw after InitState(77), so the engine's
    // own start and end took no number from the stream. The range of 2^30 values makes a chance
    // match very unlikely.
    int first = Random::Range(0, 1 << 30);
    Random::InitState(77);
    EXPECT_EQ(first, Random::Range(0, 1 << 30));
}

}  // namespace
