// Calls by name as the game's timers use them: a countdown repeated every second that starts
// at once and cancels itself, a one-time delayed call guarded by IsInvoking, both in game time.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "tests/support/TestSupport.h"

using engine::Time;

namespace {

// A per-second countdown in the shape of the box and heart timers: StartCountDown repeats
// "CountDown" every second starting at once unless it already repeats; the tick cancels the
// repetition when the time is up.
class CountdownTimer : public engine::ComponentT<CountdownTimer> {
public:
    int remaining = 3;
    std::vector<std::pair<int, float>> ticks;  // (remaining shown, game time)
    int startUps = 0;

    void StartUp() override {
        ++startUps;
        StartCountDown();
    }
    void StartCountDown() {
        if (IsInvoking("CountDown")) return;
        InvokeRepeating("CountDown", 0.f, 1.f, [this] { CountDown(); });
    }
    void CountDown() {
        ticks.push_back({remaining, Time::time()});
        if (remaining <= 0) {
            CancelInvoke("CountDown");
            return;
        }
        --remaining;
    }
};

// A stage-clear step scheduled once: a second request in the window schedules nothing.
class ClearOnce : public engine::ComponentT<ClearOnce> {
public:
    int cleared = 0;
    void OnKill() {
        if (IsInvoking("OnPostKillAllEnemy")) return;
        Invoke("OnPostKillAllEnemy", 0.7f, [this] { ++cleared; });
    }
};

class DelayedCallsTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(DelayedCallsTest, RepeatingCallStartedAtStartUpRunsThatFrameThenEverySecond) {
    auto* timer = Scene().CreateObject("Timer").AddComponent<CountdownTimer>();
    Step();
    ASSERT_EQ(timer->ticks.size(), 1u) << "the first tick shows the text in the start frame";
    EXPECT_TRUE(timer->IsInvoking("CountDown"));
    // 60 frames a second: the ticks stay one second apart without drifting.
    StepSeconds(2.95f);
    ASSERT_EQ(timer->ticks.size(), 3u);
    StepSeconds(0.1f);
    ASSERT_EQ(timer->ticks.size(), 4u);
    for (size_t i = 1; i < timer->ticks.size(); ++i)
        EXPECT_NEAR(timer->ticks[i].second - timer->ticks[0].second, float(i), 1.5f / 60.f);
    EXPECT_EQ(timer->ticks.back().first, 0);
    EXPECT_FALSE(timer->IsInvoking("CountDown")) << "the tick cancelled its own repetition";
    StepSeconds(5);
    EXPECT_EQ(timer->ticks.size(), 4u);
}

TEST_F(DelayedCallsTest, RestartAfterCancelStartsANewRepetitionAtOnce) {
    auto* timer = Scene().CreateObject("Timer").AddComponent<CountdownTimer>();
    timer->remaining = 0;
    Step();
    ASSERT_EQ(timer->ticks.size(), 1u);
    EXPECT_FALSE(timer->IsInvoking("CountDown"));
    timer->remaining = 2;
    timer->StartCountDown();
    timer->StartCountDown();  // already repeating: nothing more
    Step();
    EXPECT_EQ(timer->ticks.size(), 2u) << "delay 0 runs in the frame it was asked for";
    StepSeconds(1.01f);
    EXPECT_EQ(timer->ticks.size(), 3u) << "one repetition, not two";
}

TEST_F(DelayedCallsTest, CancelAndRestartInsideTheTickKeepsOneRepetition) {
    auto& obj = Scene().CreateObject("Timer");
    auto* c = obj.AddComponent<CountdownTimer>();
    c->remaining = 100;
    Step();
    int calls = 0;
    // Inside its own call a repeating timer is stopped and started again (a stop then a restart).
    c->CancelInvoke("CountDown");
    c->InvokeRepeating("Restart", 0.f, 1.f, [c, &calls] {
        ++calls;
        c->CancelInvoke("Restart");
        c->InvokeRepeating("Restart", 1.f, 1.f, [&calls] { ++calls; });
    });
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(c->IsInvoking("Restart"));
    StepSeconds(3.01f);
    EXPECT_EQ(calls, 4) << "the restarted repetition runs once a second";
}

TEST_F(DelayedCallsTest, OneTimeCallGuardedByIsInvokingIsScheduledOnce) {
    auto* c = Scene().CreateObject("Manager").AddComponent<ClearOnce>();
    Step();
    c->OnKill();
    StepSeconds(0.3f);
    c->OnKill();  // inside the window: no second call
    StepSeconds(0.5f);
    EXPECT_EQ(c->cleared, 1);
    EXPECT_FALSE(c->IsInvoking("OnPostKillAllEnemy"));
    c->OnKill();  // after it ran a new one may be scheduled
    StepSeconds(0.71f);
    EXPECT_EQ(c->cleared, 2);
}

TEST_F(DelayedCallsTest, CancelByNameLeavesOtherNamesAndComponents) {
    auto* a = Scene().CreateObject("A").AddComponent<ClearOnce>();
    auto* b = Scene().CreateObject("B").AddComponent<ClearOnce>();
    int aOther = 0, aMain = 0, bMain = 0;
    a->Invoke("HideEventArea", 0.1f, [&] { ++aOther; });
    a->Invoke("Main", 0.1f, [&] { ++aMain; });
    b->Invoke("Main", 0.1f, [&] { ++bMain; });
    a->CancelInvoke("Main");
    EXPECT_FALSE(a->IsInvoking("Main"));
    EXPECT_TRUE(a->IsInvoking());
    EXPECT_TRUE(b->IsInvoking("Main"));
    StepSeconds(0.2f);
    EXPECT_EQ(aOther, 1);
    EXPECT_EQ(aMain, 0);
    EXPECT_EQ(bMain, 1);
    a->InvokeRepeating("X", 0, 1, [] {});
    a->Invoke("Y", 1, [] {});
    a->CancelInvoke();
    EXPECT_FALSE(a->IsInvoking());
}

TEST_F(DelayedCallsTest, CallsRunOnAnInactiveObjectAndStopWhenItIsDestroyed) {
    auto& obj = Scene().CreateObject("Timer");
    auto* c = obj.AddComponent<ClearOnce>();
    int repeats = 0;
    c->InvokeRepeating("CastPeriodically", 1.f, 1.f, [&] { ++repeats; });
    obj.SetActive(false);
    StepSeconds(2.01f);
    EXPECT_EQ(repeats, 2) << "only a destroy or a cancel stops a call by name";
    EXPECT_TRUE(c->IsInvoking("CastPeriodically"));
    engine->Destroy(&obj);
    Step();
    StepSeconds(3);
    EXPECT_EQ(repeats, 2);
}

TEST_F(DelayedCallsTest, TimeScaleZeroHoldsCallsAndTheirPhase) {
    auto* c = Scene().CreateObject("Timer").AddComponent<ClearOnce>();
    int once = 0;
    c->Invoke("Later", 0.5f, [&] { ++once; });
    StepSeconds(0.4f);
    Time::SetTimeScale(0);
    StepSeconds(10);
    EXPECT_EQ(once, 0);
    Time::SetTimeScale(1);
    StepSeconds(0.05f);
    EXPECT_EQ(once, 0) << "0.1 s of game time was still left";
    StepSeconds(0.1f);
    EXPECT_EQ(once, 1);
}

TEST_F(DelayedCallsTest, AFailingCallIsLoggedAndOtherCallsGoOn) {
    auto* c = Scene().CreateObject("Timer").AddComponent<ClearOnce>();
    int failures = 0, others = 0;
    c->InvokeRepeating("Bad", 0.f, 1.f, [&] {
        ++failures;
        throw std::runtime_error("broken");
    });
    c->InvokeRepeating("Good", 0.f, 1.f, [&] { ++others; });
    StepSeconds(2.01f);
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(others, 3);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Delayed call Bad failed: broken"));
    int later = 0;
    c->Invoke("Later", 0.1f, [&] { ++later; });
    StepSeconds(0.2f);
    EXPECT_EQ(later, 1) << "the call list is not left stuck after a failure";
}
