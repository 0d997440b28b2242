// The lobby: building and starting "1.Main", rebuilding a mission list of 40 rows, and one
// second of the heart countdown (which must not allocate).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/StandardSystems.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/services/ServiceSystems.h"
#include "foundation/EventManager.h"
#include "lobby/GameScenes.h"
#include "lobby/StageSelectController.h"
#include "lobby/missions/MissionPopupView.h"

using namespace engine;

namespace {

void UseLobbyDataDir() {
    static std::string dir = [] {
        std::string pattern = "/tmp/stagewalker-lobby-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        return std::string(made ? made : "/tmp");
    }();
    Files::OverrideDirs(dir, dir + "/config");
    Files::EnsureDir(Files::DataDir());
    Files::EnsureDir(Files::ConfigDir());
    Settings::Reload();
}

// The engine as the game sets it up, in the lobby after its first two frames.
void StartLobby(Engine& engine) {
    AddStandardSystems(engine);
    AddServiceSystems(engine);
    RegisterGameScenes(engine);
    engine.Scenes().LoadScene("1.Main");
    engine.Step(1.f / 60.f);
    engine.Step(1.f / 60.f);
}

void BM_LoadMainScene(benchmark::State& state) {
    Log::SetConsole(false);
    UseLobbyDataDir();
    EventManager::ResetForTests();
    {
        Engine engine;
        StartLobby(engine);
        for (auto _ : state) {
            engine.Scenes().LoadScene("1.Main");
            engine.Step(1.f / 60.f);  // built and activated at the end of this frame
            engine.Step(1.f / 60.f);  // its start-ups
        }
        engine.Scenes().UnloadAll(engine);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

void BM_RebuildMissionRows(benchmark::State& state) {
    Log::SetConsole(false);
    UseLobbyDataDir();
    EventManager::ResetForTests();
    {
        Engine engine;
        StartLobby(engine);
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
        engine.Scenes().UnloadAll(engine);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_RebuildMissionRows)->Unit(benchmark::kMicrosecond);

void BM_HeartCountdownTick(benchmark::State& state) {
    Log::SetConsole(false);
    UseLobbyDataDir();
    EventManager::ResetForTests();
    {
        Engine engine;
        StartLobby(engine);
        auto* stages = engine.ActiveScene().FindObjectOfType<StageSelectController>(true);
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
        engine.Scenes().UnloadAll(engine);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_HeartCountdownTick)->Unit(benchmark::kNanosecond);

}  // namespace
