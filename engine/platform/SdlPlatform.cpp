/*
 * Drains SDL's event queue once per frame and passes each event on to Input, the engine or the
 * graphics. Poll clears Input's per-frame marks before reading events, so a press stays visible to
 * game code until the next Poll. Pointer positions go through ToCanvas first, and pause changes go
 * through SetPaused.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include "engine/platform/Input.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {
// Window points to canvas units, origin bottom-left: to output pixels (a high-density display
// has more pixels than points), then into the letterboxed drawing area.
glm::vec2 ToCanvas(Graphics* g, int x, int y) {
    if (!g || !g->Window()) return {float(x), float(y)};
    int ww = 1, wh = 1;
    SDL_GetWindowSize(g->Window(), &ww, &wh);
    float sx = float(g->OutputWidth()) / float(ww), sy = float(g->OutputHeight()) / float(wh);
    float px = x * sx - float(g->AreaX()), py = y * sy - float(g->AreaY());
    float scale = g->CanvasScale();
    // SDL counts y downwards, so it is flipped here. With a 540 x 960 window, 1080 x 1920 output,
    // no letterbox and scale 1, a click at (100, 200) becomes pixel (200, 400) and canvas (200,
    // 1520). A click on a letterbox bar gives a position outside the canvas.
    return {px / scale, g->CanvasHeight() - py / scale};
}
}  // namespace

void SdlPlatform::SetPaused(Engine& engine, bool paused) {
    // Minimizing can send both a minimize and a focus loss event; only the first reaches the
    // engine. Likewise, quitting while already paused does not pause twice.
    if (paused == m_Paused) return;
    m_Paused = paused;
    engine.ApplicationPause(paused);
}

void SdlPlatform::Poll(Engine& engine) {
    Input::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                SetPaused(engine, true);
                engine.RequestQuit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) Input::PointerDown(ToCanvas(m_Graphics, e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) Input::PointerUp(ToCanvas(m_Graphics, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                Input::PointerMove(ToCanvas(m_Graphics, e.motion.x, e.motion.y));
                break;
            case SDL_KEYDOWN:
                // SDL repeats key-down events while a key is held, and each would otherwise count
                // as a new press.
                if (!e.key.repeat) Input::KeyDown(e.key.keysym.sym);
                break;
            case SDL_KEYUP:
                Input::KeyUp(e.key.keysym.sym);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPaused(engine, true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetPaused(engine, false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (m_Graphics) m_Graphics->OnResize(e.window.data1, e.window.data2);
                        break;
                }
                break;
        }
    }
}

}  // namespace engine
