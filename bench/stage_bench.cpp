// The stage flow's costs: the first step of a minor-stage load (grid, 40 props and 20 enemies
// on an 11 x 19 map), the navigation rebuild a frame later, "2.InGame" to its first frame, and
// the allocations of a steady battle frame and of a cleared stage's steady frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/InGameScene.h"
#include "battle/map/MapGrid.h"
#include "battle/map/StagePixelLoader.h"
#include "bench/AllocCounter.h"
#include "bench/GameBench.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/StandardSystems.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "foundation/EventManager.h"
#include "lobby/GameScenes.h"

namespace {

using namespace engine;

// Makes enemies as the game's creator does: a copy of a kind's template at the cell.
struct TemplateCreator : Kelvane::IActorGenerator {
    SceneObject* original = nullptr;
    SceneObject* root = nullptr;
    SceneObject* Instantiate(Kelvane::MapCell::EType, const glm::vec3& p, const glm::quat&) override {
        SceneObject* o = engine::Instantiate(*original, root);
        o->GetTransform().SetPosition(p);
        return o;
    }
};

struct MapArena {
    std::unique_ptr<SceneObject> wall, enemy;
    std::shared_ptr<Texture2D> map, enemies;
    Kelvane::StagePixelLoader* loader = nullptr;
    NavMeshSurface* surface = nullptr;
    TemplateCreator creator;
};

void BuildArena(Engine& engine, MapArena& a) {
    Scene& scene = engine.ActiveScene();
    a.wall = std::make_unique<SceneObject>("Wall");
    a.wall->SetLayer(Layers::NameToLayer("Obstacles"));
    a.wall->AddComponent<BoxCollider>()->SetSize({0.96f, 1, 0.96f});
    a.wall->AddComponent<SpriteRenderer>();
    a.enemy = std::make_unique<SceneObject>("Enemy");
    a.enemy->AddComponent<CircleCollider>()->SetRadius(0.4f);
    a.enemy->AddComponent<SpriteRenderer>();

    auto& ground = scene.CreateObject("Ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0, 0, 9});
    ground.AddComponent<BoxCollider>()->SetSize({11, 0.1f, 20});
    auto& obj = scene.CreateObject("Map");
    auto* grid = obj.AddComponent<Kelvane::MapGrid>();
    a.surface = obj.AddComponent<NavMeshSurface>();
    a.loader = obj.AddComponent<Kelvane::StagePixelLoader>();
    a.loader->m_MapGrid.Reset(grid);
    a.loader->m_EnvRoot.Reset(&scene.CreateObject("EnvRoot"));
    a.loader->m_Top.Reset(&scene.CreateObject("Top"));
    a.loader->m_CubeSize = {1, 1};
    for (int i = 0; i < 5; ++i) a.loader->m_ProbPrefabs.emplace_back(a.wall.get());
    a.creator.original = a.enemy.get();
    a.creator.root = &scene.CreateObject("Enemies");
    a.loader->enemyActorGenerator = &a.creator;
    a.loader->m_SpawnRatio = 1;
    a.loader->m_MinSpawnCount = 20;

    // 40 obstacle cells and 30 marked cells (2 x 30 div 3 = 20 enemies).
    a.map = std::make_shared<Texture2D>(11, 19);
    a.enemies = std::make_shared<Texture2D>(11, 19);
    int placed = 0;
    for (int r = 2; r < 18 && placed < 40; r += 2)
        for (int c = 0; c < 11 && placed < 40; c += 2, ++placed) a.map->SetPixel(c, r, Color(0, 1, 1, 1));
    int marked = 0;
    for (int r = 1; r < 19 && marked < 30; r += 2)
        for (int c = 1; c < 11 && marked < 30; c += 2, ++marked) a.enemies->SetPixel(c, r, Color(1, 0, 0, 1));
}

void BM_MinorStageLoadFirstStep(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    engine.Scenes().Register("bench", [](Scene&) {});
    engine.Scenes().LoadScene("bench");
    engine.Step(1.f / 60.f);
    MapArena a;
    BuildArena(engine, a);
    engine.Step(1.f / 60.f);
    for (auto _ : state) {
        a.loader->LoadFixedMap(Kelvane::MapGrid::SizeType::_11x19, a.map, a.enemies);
        state.PauseTiming();
        // The replaced props and enemies go at the end of a frame.
        for (auto& e : a.creator.root->Children()) Destroy(e.get());
        engine.Step(1.f / 60.f);
        state.ResumeTiming();
    }
    state.counters["props"] = static_cast<double>(a.loader->m_EnvRoot->ChildCount());
    engine.Scenes().UnloadAll(engine);
}
BENCHMARK(BM_MinorStageLoadFirstStep)->Unit(benchmark::kMicrosecond);

void BM_NavigationRebuild(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    engine.Scenes().Register("bench", [](Scene&) {});
    engine.Scenes().LoadScene("bench");
    engine.Step(1.f / 60.f);
    MapArena a;
    BuildArena(engine, a);
    a.loader->LoadFixedMap(Kelvane::MapGrid::SizeType::_11x19, a.map, a.enemies);
    engine.Step(1.f / 60.f);
    for (auto _ : state) benchmark::DoNotOptimize(a.surface->BuildNavMesh());
    engine.Scenes().UnloadAll(engine);
}
BENCHMARK(BM_NavigationRebuild)->Unit(benchmark::kMillisecond);

// "2.InGame" from the load call to the end of its first frame, in its stage test at a fight.
void BM_InGameToFirstFrame(benchmark::State& state) {
    bench_game::GameSession game("stage");
    game.clearTemplates = true;
    SetInGameStageTest(2, 4, false);
    game.Start("2.InGame", 1);
    Engine& engine = game.Engine();
    for (auto _ : state) {
        // Built and made live at the end of the first step; the second is its first frame.
        engine.Scenes().LoadScene("2.InGame");
        engine.Step(1.f / 60.f);
        engine.Step(1.f / 60.f);
    }
    // A steady frame of the fight once the fade is over.
    for (int i = 0; i < 120; ++i) engine.Step(1.f / 60.f);
    long allocations = 0;
    {
        bench_alloc::Scope scope;
        for (int i = 0; i < 60; ++i) engine.Step(1.f / 60.f);
        allocations = bench_alloc::count;
    }
    state.counters["steady_allocs_per_frame"] = static_cast<double>(allocations) / 60.0;
    ClearInGameStageTest();
}
BENCHMARK(BM_InGameToFirstFrame)->Unit(benchmark::kMillisecond);

// A rest stage of major 1 once it stands open: the door open, both torches burning, the header
// and the progress bar showing the stage. Nothing fights there, so what a frame allocates is
// what the stage driver, its bars, the door and the torches cost (the target is none).
void BM_OpenStageSteadyFrame(benchmark::State& state) {
    bench_game::GameSession game("stage");
    game.clearTemplates = true;
    SetInGameStageTest(1, 3, false);
    // Past the fade-in and the torches' first burst, so their particle lists are full size.
    game.Start("2.InGame", 600);
    Engine& engine = game.Engine();
    long allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        bench_alloc::Scope scope;
        engine.Step(1.f / 60.f);
        allocations += bench_alloc::count;
        ++frames;
    }
    state.counters["steady_allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    ClearInGameStageTest();
}
BENCHMARK(BM_OpenStageSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
