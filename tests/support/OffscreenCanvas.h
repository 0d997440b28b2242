#pragma once
// The offscreen surface a drawing test renders on: a software surface (540 x 960 unless told)
// set on the engine, with the canvas renderer in its loop. None (and the reason in `error`)
// where no software renderer can be made; the test then skips.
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

}  // namespace testing_support
