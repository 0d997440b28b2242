#pragma once
// The offscreen surface a drawing test renders on: a software surface (540 x 960 unless told)
// set on the engine, with the canvas renderer in its loop. None (and the reason in `error`)
// where no software renderer can be made; the test then skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"

namespace testing_support {

inline engine::CanvasRenderer* OpenOffscreenCanvas(engine::Engine& engine, engine::Graphics& graphics, std::string& error,
                                                   int width = 540, int height = 960) {
    engine::GraphicsOptions go;
    go.offscreen = true;
    go.windowWidth = width;
    go.windowHeight = height;
    if (!graphics.Open(go, error)) return nullptr;
    engine.SetGraphics(&graphics);
    return &engine::CanvasRenderer::Ensure(engine);
}

// Draws the next frame (one step of `dt`) into `path`, also where the test draws only its
// shots; true when the PNG was written. With STAGEWALKER_SCREENSHOT_DIR set, a copy goes there
// for a look.
inline bool ShootNextFrame(engine::Engine& engine, engine::Graphics& graphics, const std::string& path,
                           float dt = 1.f / 60.f) {
    bool saved = false;
    const bool drawing = engine.renderEnabled;
    engine.renderEnabled = true;
    engine.afterRender = [&] { saved = graphics.SaveScreenshot(path); };
    engine.Step(dt);
    engine.afterRender = nullptr;
    engine.renderEnabled = drawing;
    if (const char* keep = std::getenv("STAGEWALKER_SCREENSHOT_DIR"); keep && saved)
        std::filesystem::copy_file(path, std::string(keep) + "/" + std::filesystem::path(path).filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    return saved;
}

// Frames between shots are not drawn: nothing in the game reads what was drawn, and the
// software renderer under the sanitizers takes most of a drawing test's time. A frame that
// ShootNextFrame draws is drawn.
inline void DrawOnlyShots(engine::Engine& engine) { engine.renderEnabled = false; }

// A test fixture `Base` (an EngineTest) with the offscreen canvas open on its engine, drawing
// every frame, or with `onlyShots` only the frames it shoots; the test skips where no software
// renderer can be made.
template <class Base, bool onlyShots = false>
class WithOffscreenCanvas : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        std::string error;
        renderer = OpenOffscreenCanvas(*this->engine, graphics, error);
        if (!renderer) GTEST_SKIP() << "no offscreen renderer: " << error;
        if (onlyShots) DrawOnlyShots(*this->engine);
    }
    void TearDown() override {
        if (this->engine) {
            this->engine->renderEnabled = true;
            this->engine->afterRender = nullptr;
            this->engine->SetGraphics(nullptr);
        }
        Base::TearDown();
    }
    // Draws the next frame into `file` in the test's folder; true when it was written.
    bool ShootNext(const std::string& file) { return ShootNextFrame(*this->engine, graphics, this->dir->File(file)); }

    engine::Graphics graphics;
    engine::CanvasRenderer* renderer = nullptr;
};

// A screenshot test's fixture: the offscreen canvas, drawing only the frames it shoots.
template <class Base>
using OffscreenShots = WithOffscreenCanvas<Base, true>;

}  // namespace testing_support
