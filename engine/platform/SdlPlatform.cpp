#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include "engine/platform/Input.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {
// Window pixels to canvas units, origin bottom-left.
glm::vec2 ToCanvas(Graphics* g, int x, int y) {
    if (!g || !g->Window()) return {float(x), float(y)};
    int ww = 1, wh = 1;
    SDL_GetWindowSize(g->Window(), &ww, &wh);
    float sx = float(g->PixelWidth()) / float(ww), sy = float(g->PixelHeight()) / float(wh);
    float scale = g->CanvasScale();
    return {x * sx / scale, g->CanvasHeight() - y * sy / scale};
}
}  // namespace

void SdlPlatform::SetPaused(Engine& engine, bool paused) {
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
