/*
 * Checks how coroutine routines started on a component are run: the part before the first wait
 * runs inside StartRoutine, and stepping the engine resumes the rest. The small routines at the
 * top report through pointers into the test's locals, and the tests compare that record between
 * steps. Those locals have to outlive the routine, because it writes to them after it has been
 * suspended.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

Routine Steps(std::vector<int>* out) {
    out->push_back(1);
    co_await NextFrame{};
    out->push_back(2);
    co_await NextFrame{};
    out->push_back(3);
}

Routine Wait(float seconds, bool* done) {
    co_await WaitSeconds{seconds};
    *done = true;
}

Routine WaitRealtime(float seconds, bool* done) {
    co_await WaitSecondsRealtime{seconds};
    *done = true;
}

Routine Until(const bool* flag, bool* done) {
    // The predicate reads through the pointer, so it sees the test's flag as it is at the time of
    // the check, not as it was at the start.
    auto pred = [flag] { return *flag; };
    co_await WaitUntil{pred};
    *done = true;
}

Routine Child(std::vector<int>* out) {
    out->push_back(10);
    co_await NextFrame{};
    out->push_back(11);
}
Routine Parent(std::vector<int>* out) {
    out->push_back(0);
    co_await Child(out);
    out->push_back(1);
}
Routine Instant(std::vector<int>* out) {
    out->push_back(20);
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}
Routine ParentOfInstant(std::vector<int>* out) {
    co_await Instant(out);
    out->push_back(21);
}

// The name is taken by value so that the coroutine frame holds its own copy; a reference to the
// caller's temporary would dangle after the first wait. Waiting before the push means that
// starting the routine records nothing.
Routine Tagged(std::vector<std::string>* out, std::string name) {
    for (;;) {
        co_await NextFrame{};
        out->push_back(name);
    }
}

Routine StopsItself(Component* self, RoutineHandle* handle, int* after) {
    // The handle is assigned only when StartRoutine returns, so the routine must give up control
    // once before it reads it.
    co_await NextFrame{};
    self->StopRoutine(*handle);
    co_await NextFrame{};
    ++*after;
}

Routine Throws(int* reached) {
    co_await NextFrame{};
    ++*reached;
    throw std::runtime_error("bad data");
}

class RoutineTest : public testing_support::EngineTest {
protected:
    Recorder* owner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        owner = Scene().CreateObject("Owner").AddComponent<Recorder>();
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOnePerFrame) {
    std::vector<int> out;
    owner->StartRoutine(Steps(&out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    Step();
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    Step();
    Step();
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, TimedWaitsUseGameTimeAndFreezeAtScaleZero) {
    bool scaled = false, real = false;
    owner->StartRoutine(Wait(0.5f, &scaled));
    owner->StartRoutine(WaitRealtime(0.5f, &real));
    Time::SetTimeScale(0);
    StepSeconds(1);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    // At scale 2, 0.2 s counts as 0.4 s of game time, short of 0.5; the next 0.06 s brings it to
    // 0.52.
    Time::SetTimeScale(2);
    StepSeconds(0.2f);
    EXPECT_FALSE(scaled);
    StepSeconds(0.06f);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    bool flag = true, done = false;
    owner->StartRoutine(Until(&flag, &done));
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, NestedRoutineRunsInPlace) {
    std::vector<int> out;
    owner->StartRoutine(Parent(&out));
    EXPECT_EQ(out, (std::vector<int>{0, 10}));
    Step();
    // The child's end and the parent's next line fall in the same step: no extra frame is spent on
    // returning from a nested routine.
    EXPECT_EQ(out, (std::vector<int>{0, 10, 11, 1}));
    std::vector<int> out2;
    owner->StartRoutine(ParentOfInstant(&out2));
    EXPECT_EQ(out2, (std::vector<int>{20, 21}));
}

TEST_F(RoutineTest, ResumeInStartOrder) {
    std::vector<std::string> out;
    owner->StartRoutine(Tagged(&out, "a"));
    owner->StartRoutine(Tagged(&out, "b"));
    owner->StartRoutine(Tagged(&out, "c"));
    Step();
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RoutineTest, StopOneStopAllAndStopOnDeactivateOrDestroy) {
    std::vector<std::string> out;
    RoutineHandle a = owner->StartRoutine(Tagged(&out, "a"));
    owner->StartRoutine(Tagged(&out, "b"));
    owner->StopRoutine(a);
    Step();
    EXPECT_EQ(out, (std::vector<std::string>{"b"}));
    owner->StopAllRoutines();
    Step();
    EXPECT_EQ(out.size(), 1u);

    owner->StartRoutine(Tagged(&out, "c"));
    owner->Owner().SetActive(false);
    Step();
    EXPECT_EQ(out.size(), 1u) << "deactivation stops routines";
    owner->Owner().SetActive(true);
    Step();
    EXPECT_EQ(out.size(), 1u) << "and they do not come back";
    EXPECT_FALSE(owner->StartRoutine(Tagged(&out, "x")) == RoutineHandle{}) ;
    engine->Destroy(&owner->Owner());
    Step();  // "x" runs this frame; the destroy lands at its end
    // The count is taken after the last step in which "x" may run, so the three further steps must
    // add nothing to it.
    size_t n = out.size();
    StepFrames(3);
    EXPECT_EQ(out.size(), n);
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    std::vector<int> out;
    owner->Owner().SetActive(false);
    EXPECT_FALSE(owner->StartRoutine(Steps(&out)));
    // Steps pushes 1 before its first wait, so an empty list shows that the body was never
    // entered.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, RoutineMayStopItselfAndAThrowEndsOnlyThatRoutine) {
    RoutineHandle h;
    int after = 0;
    h = owner->StartRoutine(StopsItself(owner, &h, &after));
    StepFrames(3);
    EXPECT_EQ(after, 0);
    int reached = 0;
    owner->StartRoutine(Throws(&reached));
    StepFrames(3);
    // The routine throws one frame after its start, so the exception is raised inside a step; a
    // count of 1 shows it was not resumed again.
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "bad data"));
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

}  // namespace
