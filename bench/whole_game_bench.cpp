// The whole game's goals: the binary from its start to the first frame drawn, the scene loads
// between the lobby and the battle, a battle frame drawn by SDL's software renderer at the
// window's size, and a scripted play-through of all of major stage 1 (its speed against real
// time and the peak memory of the processes playing it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/InGameScene.h"
#include "bench/GameBench.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Graphics.h"
#include "foundation/BoxedValue.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"

using namespace engine;

namespace {

// The scenario that plays major stage 1 from a first start to its result and back to the lobby.
constexpr const char* kWholeStageScenario = "new_player_road";

// The real binary on a fresh data folder, in a window (SDL's dummy video driver), until the
// log says its first frame was drawn. A fresh folder is a first start: the heaviest one.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::string folder = bench_game::MakeTempFolder();
        bench_game::ChildRun run = bench_game::RunGameBinary({"--data-dir", folder, "--frames", "2"}, "First frame drawn");
        bench_game::RemoveFolder(folder);
        if (run.exitCode != 0 || run.markSeconds < 0) {
            state.SkipWithError("the game did not draw a first frame");
            return;
        }
        state.SetIterationTime(run.markSeconds);
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The lobby as a returning player sees it, ready to start a run of major stage 1.
void EnterLobby(Engine& engine) {
    Settings::SetInt("CLEAR_TUTORIAL", 1);
    bench_game::LoadAndRunFirstFrame(engine, "1.Main");
    for (int i = 0; i < 30; ++i) engine.Step(1.f / 60.f);
    StaticParams::SetValue("legendMode", BoxedValue(false));
    StaticParams::SetValue("majorStage", BoxedValue(1));
}

// From the load call to the end of the new scene's first frame (the loading screen's fades are
// the interface's time, not the load's). `before` brings the game, untimed, to where the load starts.
template <class Before>
void TimeSceneLoads(benchmark::State& state, const char* scene, Before before) {
    Log::SetConsole(false);
    bench_game::UseTempDataDir("scene-loads");
    EventManager::ResetForTests();
    {
        Engine engine;
        bench_game::StartGame(engine, "0.Splash", 1);
        for (auto _ : state) {
            state.PauseTiming();
            before(engine);
            state.ResumeTiming();
            bench_game::LoadAndRunFirstFrame(engine, scene);
        }
        engine.Scenes().UnloadAll(engine);
        TemplateRegistry::Instance().Clear();
    }
    EventManager::ResetForTests();
}

void BM_LobbyToBattleLoad(benchmark::State& state) {
    TimeSceneLoads(state, "2.InGame", [](Engine& engine) { EnterLobby(engine); });
}
BENCHMARK(BM_LobbyToBattleLoad)->Unit(benchmark::kMillisecond);

void BM_BattleToLobbyLoad(benchmark::State& state) {
    TimeSceneLoads(state, "1.Main", [](Engine& engine) {
        EnterLobby(engine);
        bench_game::LoadAndRunFirstFrame(engine, "2.InGame");
        for (int i = 0; i < 60; ++i) engine.Step(1.f / 60.f);
    });
}
BENCHMARK(BM_BattleToLobbyLoad)->Unit(benchmark::kMillisecond);

// A fight of major stage 1 on an offscreen software surface of the window's size: the whole
// frame, its simulation and its drawing (world, interface, text), as a machine without a GPU
// runs it. Ten seconds of the fight, past its fade-in.
void BM_SoftwareDrawnBattleFrame(benchmark::State& state) {
    Log::SetConsole(false);
    bench_game::UseTempDataDir("software-frame");
    EventManager::ResetForTests();
    {
        Engine engine;
        Graphics graphics;
        GraphicsOptions options;
        options.offscreen = true;
        options.windowWidth = 540;
        options.windowHeight = 960;
        std::string error;
        if (!graphics.Open(options, error)) {
            state.SkipWithError(("no software renderer: " + error).c_str());
            return;
        }
        engine.SetGraphics(&graphics);
        Settings::SetInt("CLEAR_TUTORIAL", 1);
        SetInGameStageTest(1, 4, false);
        bench_game::StartGame(engine, "2.InGame", 120);
        for (auto _ : state) engine.Step(1.f / 60.f);
        ClearInGameStageTest();
        engine.Scenes().UnloadAll(engine);
        TemplateRegistry::Instance().Clear();
        engine.SetGraphics(nullptr);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_SoftwareDrawnBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// The scenario played by the real binary, as CTest plays it: frames simulated against the
// wall time of the whole play-through (its process starts and scene loads included), and the
// largest resident set of its processes. Played three times; the speed is the fastest play's,
// so that other work on a shared machine counts as little as it can.
void BM_MajorStageScenario(benchmark::State& state) {
    double best = 0;
    long long frames = 0;
    long peakKb = 0;
    for (auto _ : state) {
        bench_game::ChildRun run = bench_game::RunGameBinary({"--test", kWholeStageScenario});
        if (run.exitCode != 0) {
            std::string why = std::string(kWholeStageScenario) + " failed";
            if (!run.lines.empty()) why += ": " + run.lines.back();
            state.SkipWithError(why.c_str());
            return;
        }
        long long played = 0;
        // The game's own peak from its pass line: the rusage of a process started from this
        // one counts this one's size as the child's peak.
        long reportedKb = -1;
        for (const std::string& line : run.lines) {
            size_t at = line.find(" steps passed, ");
            if (at != std::string::npos) played += std::atoll(line.c_str() + at + 15);
            size_t peak = line.find("peak memory ");
            if (at != std::string::npos && peak != std::string::npos)
                reportedKb = std::max(reportedKb, static_cast<long>(std::atof(line.c_str() + peak + 12) * 1024.0));
        }
        frames = played;
        if (run.seconds > 0) best = std::max(best, static_cast<double>(played) / 60.0 / run.seconds);
        peakKb = std::max(peakKb, reportedKb >= 0 ? reportedKb : run.peakResidentKb);
        state.SetIterationTime(run.seconds);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["x_real_time"] = best;
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_MajorStageScenario)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

}  // namespace
