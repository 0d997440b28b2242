// The lobby: building and starting "1.Main", rebuilding a mission list of 40 rows, and one
// second of the heart countdown (which must not allocate).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/GameBench.h"
#include "engine/core/Engine.h"
#include "foundation/EventManager.h"
#include "lobby/StageSelectController.h"
#include "lobby/missions/MissionPopupView.h"

using namespace engine;

namespace {

void BM_LoadMainScene(benchmark::State& state) {
    bench_game::GameSession game("lobby");
    game.Start("1.Main", 2);  // the lobby after its first two frames
    Engine& engine = game.Engine();
    for (auto _ : state) {
        engine.Scenes().LoadScene("1.Main");
        engine.Step(1.f / 60.f);  // built and activated at the end of this frame
        engine.Step(1.f / 60.f);  // its start-ups
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

void BM_RebuildMissionRows(benchmark::State& state) {
    bench_game::GameSession game("lobby");
    game.Start("1.Main", 2);
    Engine& engine = game.Engine();
    auto* button = engine.ActiveScene().FindObjectOfType<MissionButton>();
    button->ShowMissionView();
    engine.Step(1.f / 60.f);
    auto* popup = dynamic_cast<MissionPopupView*>(button->m_MissionPopupView.Get());
    ListViewMission* list = popup->m_ListViewMission.Get();
    std::vector<MissionRecord> records(40);
    for (int i = 0; i < 40; ++i) {
        MissionRecord& r = records[size_t(i)];
        r.name = "mission_" + std::to_string(i);
        r.type = i % 2 ? "START_BATTLE" : "KILL_ENEMY_COUNT";
        r.titleKey = "MISSION_START_BATTLE";
        r.value = (i * 7) % 11;
        r.max = 10;
        r.isComplete = r.value >= r.max;
        r.isReceived = i % 9 == 0;
        r.reward = {"gold_500", "gem_3"};
    }
    for (auto _ : state) {
        std::vector<MissionRecord> copy = records;
        list->InitWithDatabase(copy, MissionData::Type::ACHIEVEMENT);
        list->UpdateView();
    }
}
BENCHMARK(BM_RebuildMissionRows)->Unit(benchmark::kMicrosecond);

void BM_HeartCountdownTick(benchmark::State& state) {
    bench_game::GameSession game("lobby");
    game.Start("1.Main", 2);
    auto* stages = game.Engine().ActiveScene().FindObjectOfType<StageSelectController>(true);
    GameTimer* timer = stages->m_HeartCounter->m_Timer.Get();
    long allocations = 0;
    for (auto _ : state) {
        // A long period keeps every tick an ordinary second of the countdown.
        timer->m_RemainSeconds = 899;
        timer->m_RemainRewardCount = 1;
        bench_alloc::Scope scope;
        timer->CountDown();
        allocations += bench_alloc::count;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HeartCountdownTick)->Unit(benchmark::kNanosecond);

}  // namespace
