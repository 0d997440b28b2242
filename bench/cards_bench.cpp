// The card game's costs: opening a card choice (three candidates made and filled from the draw
// pool), writing a full saved run, and a frame of the card HUD with a full hand, a running dodge
// cooldown and a fever drain (its heap allocations counted).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/cards/CardDatabase.h"
#include "battle/cards/CardHud.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/cards/CardView.h"
#include "battle/hud/DodgeButton.h"
#include "battle/hud/FeverGauge.h"
#include "battle/savedrun/PlayDataDatabase.h"
#include "bench/AllocCounter.h"
#include "engine/StandardSystems.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "foundation/EventManager.h"
#include "foundation/views/UiBuild.h"
#include "playerdata/Database.h"

namespace {

using namespace engine;

void UseTempData() {
    // The static runs its lambda once, so the benchmarks here share one folder per process.
    // mkdtemp rewrites the name in place, hence the writable, null-terminated copy.
    static std::string dir = [] {
        std::string pattern = "/tmp/stagewalker-cards-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        return std::string(made ? made : "/tmp");
    }();
    Files::OverrideDirs(dir, dir + "/config");
    Settings::Reload();
}

// Holds an engine with the card HUD built in its active scene. Members are destroyed in reverse
// order, so hud goes before the engine; the benchmarks reset the event bus only after this object
// has left its scope.
struct HudScene {
    Engine engine;
    CardHud hud;
    HudScene() {
        Log::SetConsole(false);
        UseTempData();
        EventManager::ResetForTests();
        AddStandardSystems(engine);
        SceneObject& canvas = UiBuild::Canvas(engine.ActiveScene(), "Canvas", 10);
        hud = BuildCardHud(engine.ActiveScene(), canvas);
        engine.StepFrames(2);
        // Sent after two frames so that HUD parts which register while starting up are already
        // listening.
        EventManager::Instance().Broadcast("MANA_GAUGE_INIT", BoxedValue(10));
    }
    // This body runs before the members are destroyed, so the templates are cleared while the
    // engine still exists.
    ~HudScene() { TemplateRegistry::Instance().Clear(); }
};

void BM_OpenCardChoice(benchmark::State& state) {
    {
        HudScene scene;
        // Fetched here so that any first-use set-up stays out of the first timed Show.
        CardDatabase::Instance();
        // Show is repeated with no frame between calls, so the figure leaves out per-frame work;
        // one untimed step follows the loop.
        for (auto _ : state) scene.hud.choice->Show();
        scene.engine.Step(1.f / 60.f);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_OpenCardChoice)->Unit(benchmark::kMicrosecond);

void BM_SaveFullRun(benchmark::State& state) {
    UseTempData();
    Log::SetConsole(false);
    PlayDataDatabase& run = PlayDataDatabase::Instance();
    // The run object is shared, so it is emptied before filling and again at the end, leaving
    // nothing for later users.
    run.Clear();
    for (int i = 0; i < 30; ++i) run.AddUsedCardName("kdEqLrBM0YN7FVm3XTyIKg");
    // The remainder cycles through 0 to 3, which gives five items of each value.
    for (int i = 0; i < 20; ++i) run.AddLootItemUniqueness(i % 4);
    run.SetLastClearStage(3, 14);
    run.SetLootCoin(12345);
    run.SetLootExp(678);
    run.SetMana(7);
    run.SetLegendMode(true);
    for (auto _ : state) benchmark::DoNotOptimize(run.Save());
    run.Clear();
}
BENCHMARK(BM_SaveFullRun)->Unit(benchmark::kMicrosecond);

void BM_CardHudFrame(benchmark::State& state) {
    {
        HudScene scene;
        CardHud& hud = scene.hud;
        hud.hand->RestoreMyCardsFromId({"kdEqLrBM0YN7FVm3XTyIKg", "+11ngUdPElZYXPt0PDNi/g", "yiC64T5FAki5z0Dr/CzMbw"});
        hud.deckWrapper->Activate(true);
        hud.fever->Initialize(nullptr, nullptr);
        for (int i = 0; i < 15; ++i) EventManager::Instance().Broadcast("KILL_ENEMY_PLAYER", BoxedValue(1));
        scene.engine.StepFrames(90);  // the deck slides up, the fever drain begins
        // Triggered after the 90 settling frames, so only one frame, 1/60 s, of the cooldown has
        // gone when timing starts.
        if (auto* dodge = FindObjectOfType<DodgeButton>()) dodge->DodgeAllMinion();
        scene.engine.Step(1.f / 60.f);
        long allocations = 0;
        {
            bench_alloc::Scope counting;
            // The 400 timed frames simulate about 6.7 s; with the 91 stepped since the kills that
            // makes about 8.2 s, still inside the drain.
            for (auto _ : state) scene.engine.Step(1.f / 60.f);
            allocations = bench_alloc::count;
        }
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    }
    EventManager::ResetForTests();
}
// Fewer frames than the 12 s drain and the 10 s cooldown, so both run throughout.
BENCHMARK(BM_CardHudFrame)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
