/*
 * Measures two per-frame costs of a crowded arena: updating 200 animators, and a whole frame
 * simulated and drawn. The animator benchmark calls the animation update directly, which keeps
 * other systems out of its time, while the arena one steps the full engine. Both build their scene
 * before the timed loop and skip with an error when the controller or the surface cannot be had.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/fx/FxSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"
#include "tests/engine/render/ArenaFixture.h"

namespace {

// One animation update of 200 animators playing the shipped minion controller, with parameter
// writes as the actors make them every frame.
void BM_AnimatorUpdate200(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine engine;
    auto& scene = engine.ActiveScene();
    auto controller = engine::AnimatorController::Load("animators/minion_warrior");
    if (!controller) {
        state.SkipWithError("no controller");
        return;
    }
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 200; ++i) {
        auto* a = scene.CreateObject("Unit").AddComponent<engine::Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    static const int speed = engine::Animator::StringToHash("Speed");
    static const int attack = engine::Animator::StringToHash("Attack");
    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < animators.size(); ++i) {
            // Speed flips between 0 and 1 every 40 frames, shifted by the unit's index: unit 0
            // first changes at frame 40, unit 10 at frame 30.
            animators[i]->SetFloat(speed, ((frame + int(i)) / 40) % 2 ? 1.f : 0.f);
            // Each unit attacks once in 90 frames, so two or three start together in a frame: at
            // frame 0 these are units 0, 90 and 180.
            if ((frame + int(i)) % 90 == 0) animators[i]->SetTrigger(attack);
        }
        engine::AnimationSystem::UpdateAll(1.f / 60.f);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_AnimatorUpdate200);

// World view of the arena (11 x 19 cells, 30 units with bars, particles, lines) into a 540 x 960
// software surface: one full frame, simulation included.
void BM_WorldRenderArena(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine engine;
    engine::FxSystem::Ensure(engine);
    engine::WorldRenderer::Ensure(engine);
    engine::Graphics graphics;
    engine::GraphicsOptions go;
    go.offscreen = true;
    go.windowWidth = 540;
    go.windowHeight = 960;
    std::string error;
    if (!graphics.Open(go, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    arena_fixture::Build(engine.ActiveScene());
    engine.StepFrames(30);
    engine.SetGraphics(&graphics);
    for (auto _ : state) engine.Step(1.f / 60.f);
    // Detached here because the surface, declared after the engine, is destroyed before it.
    engine.SetGraphics(nullptr);
}
BENCHMARK(BM_WorldRenderArena)->Unit(benchmark::kMillisecond);

}  // namespace
