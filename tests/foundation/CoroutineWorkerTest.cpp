// The scene's task runner: found by type, cached, found again after a scene change; without
// one a routine never runs.
#include <gtest/gtest.h>

#include "foundation/CoroutineWorker.h"
#include "tests/support/TestSupport.h"

namespace {

// The count shows how far the routine got: 1 after its first step, 2 once it is resumed a frame
// later. The routine keeps the raw pointer, so the counter must outlive it.
engine::Routine CountTwice(int* steps) {
    ++*steps;
    co_await engine::NextFrame{};
    ++*steps;
}

// It never finishes by itself, so a count that stands still means the routine was stopped from
// outside.
engine::Routine CountEveryFrame(int* steps) {
    for (;;) {
        ++*steps;
        co_await engine::NextFrame{};
    }
}

class CoroutineWorkerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The found worker is cached statically. Clearing it before and after each test keeps a
        // pointer into a finished test's scene from being used by the next.
        CoroutineWorker::SetInstance(nullptr);
    }
    void TearDown() override {
        CoroutineWorker::SetInstance(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(CoroutineWorkerTest, RunWithoutAWorkerLogsAndNeverRuns) {
    int steps = 0;
    engine::RoutineHandle h = CoroutineWorker::Run(CountTwice(&steps));
    EXPECT_FALSE(h);
    // Two frames are enough for CountTwice to finish had it been queued. A count of 0 also shows
    // that creating the routine runs none of its body.
    StepFrames(2);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "현재 Scene에 CoroutineWorker가 없음"));
}

TEST_F(CoroutineWorkerTest, RunStartsOnTheScenesWorker) {
    auto* worker = Scene().CreateObject("Worker").AddComponent<CoroutineWorker>();
    int steps = 0;
    engine::RoutineHandle h = CoroutineWorker::Run(CountTwice(&steps));
    EXPECT_TRUE(h);
    EXPECT_EQ(steps, 1);  // the first step runs inside Run
    EXPECT_EQ(CoroutineWorker::Instance(), worker);
    Step();
    EXPECT_EQ(steps, 2);
}

TEST_F(CoroutineWorkerTest, InactiveWorkerIsNotFound) {
    auto& obj = Scene().CreateObject("Worker");
    obj.AddComponent<CoroutineWorker>();
    // The worker is switched off before the first lookup, so nothing has been cached yet and the
    // search itself must pass over it.
    obj.SetActive(false);
    EXPECT_EQ(CoroutineWorker::Instance(), nullptr);
}

TEST_F(CoroutineWorkerTest, NextSceneFindsItsOwnWorkerAndOldRoutinesDie) {
    auto* first = Scene().CreateObject("Worker").AddComponent<CoroutineWorker>();
    int steps = 0;
    CoroutineWorker::Run(CountEveryFrame(&steps));
    ASSERT_EQ(CoroutineWorker::Instance(), first);

    engine->Scenes().Register("2.InGame", [](engine::Scene& s) { s.CreateObject("Worker").AddComponent<CoroutineWorker>(); });
    engine->Scenes().LoadScene("2.InGame");
    Step();  // the scene changes at the end of this frame
    // Taken after the change, because the old routine may still advance during its scene's last
    // frame. From here on, any increase would mean it outlived its worker.
    const int stepsAtChange = steps;
    StepFrames(2);
    EXPECT_EQ(steps, stepsAtChange);

    // The cached first worker went with its scene, so this call has to search again and must
    // arrive at the object in the new scene.
    CoroutineWorker* second = CoroutineWorker::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->Owner(), Scene().Find("Worker"));

    // And a scene without any worker gives none again.
    engine->Scenes().Register("1.Main", [](engine::Scene&) {});
    engine->Scenes().LoadScene("1.Main");
    Step();
    EXPECT_EQ(CoroutineWorker::Instance(), nullptr);
}

}  // namespace
