// Tweens and the interface canvas: 500 running tweens (the battle's reservation), and laying
// out, hit-testing and drawing a canvas of 200 elements offscreen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace {
using namespace engine;

void BM_500RunningTweens(benchmark::State& state) {
    Log::SetConsoleMinimum(LogLevel::Error);
    Engine engine;
    TweenSystem::Ensure(engine);
    // Room for all 500 is reserved up front, so the tween storage need not grow while the loop
    // below fills it.
    Tweens::SetCapacity(500, 312);
    // Static because the tweens keep raw pointers into it through their getters and setters; a
    // stack array would leave them dangling if they outlived this call.
    static float values[500];
    for (int i = 0; i < 500; ++i) {
        float* v = &values[i];
        // Durations run from 1 to 7 seconds (tween 6 takes 7, tween 7 takes 1 again), so the
        // tweens do not all turn round together. Endless loops keep all 500 running however many
        // iterations are made.
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f + i % 7).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutCubic);
    }
    for (auto _ : state) {
        engine.Step(1.f / 60.f);
        benchmark::DoNotOptimize(values[0]);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_500RunningTweens);

SceneObject& Rect(SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    SceneObject& o = parent.CreateChild(name);
    auto* rt = o.AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

// 40 rows of a panel, a picture, a label and a filled bar, under one scrolling parent.
void Build200(Engine& engine) {
    Scene& scene = engine.ActiveScene();
    SceneObject& root = scene.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    SceneObject& content = Rect(root, "Content", {0, 0}, {1080, 1920});
    for (int i = 0; i < 40; ++i) {
        // Rows are 44 high and step down by 48, leaving a gap of 4: row 0 sits at 900, row 1 at
        // 852 and row 39 at -972.
        float y = 900 - i * 48.f;
        SceneObject& row = Rect(content, "Row" + std::to_string(i), {0, y}, {1000, 44});
        row.AddComponent<Image>()->SetSprite("panel");
        Rect(row, "Icon", {-460, 0}, {40, 40}).AddComponent<Image>()->SetSprite(i % 2 ? "coin" : "gem");
        auto* t = Rect(row, "Label", {-100, 0}, {500, 44}).AddComponent<Text>();
        // Every third row has a Korean label with a colour tag, the others a bold tag: row 3 shows
        // the amount 30, row 4 shows Item 4.
        t->SetText(i % 3 ? "Item <b>" + std::to_string(i) + "</b>" : "보상 <color=#FFD84A>" + std::to_string(i * 10) + "</color>");
        t->SetFontSize(30);
        auto* bar = Rect(row, "Bar", {300, 0}, {300, 20}).AddComponent<Image>();
        bar->SetSprite("gauge_fill");
        bar->SetType(ImageType::Filled);
        bar->SetFillAmount((i % 10) / 10.f);
        Rect(row, "Mark", {470, 0}, {30, 30}).AddComponent<Image>();
    }
}

// Calls the UI system directly, with no step and no drawing surface, so just the collecting of
// nodes and one hit test are timed.
void BM_CanvasLayout200(benchmark::State& state) {
    Log::SetConsoleMinimum(LogLevel::Error);
    Engine engine;
    Build200(engine);
    std::vector<UiNode> nodes;
    for (auto _ : state) {
        UiSystem::CollectAll(nodes);
        benchmark::DoNotOptimize(UiSystem::Raycast({540, 960}));
    }
    state.counters["graphics"] = double(nodes.size());
}
BENCHMARK(BM_CanvasLayout200);

void BM_CanvasDraw200(benchmark::State& state) {
    Log::SetConsoleMinimum(LogLevel::Error);
    Engine engine;
    Graphics graphics;
    GraphicsOptions go;
    go.offscreen = true;
    std::string error;
    if (!graphics.Open(go, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.SetGraphics(&graphics);
    auto& renderer = CanvasRenderer::Ensure(engine);
    Build200(engine);
    engine.Step(1.f / 60.f);  // pictures and glyphs load once
    for (auto _ : state) engine.Render();
    state.counters["drawn"] = renderer.DrawnGraphics();
    // The surface is declared after the engine and so is destroyed first; detaching it here keeps
    // the engine from holding a dead pointer.
    engine.SetGraphics(nullptr);
}
BENCHMARK(BM_CanvasDraw200)->Unit(benchmark::kMillisecond);

}  // namespace
