#include "engine/render/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeDraw.h"
#include "engine/render/WorldView.h"

namespace engine {
namespace {
bool g_DebugOverlay = false;
std::map<std::string, std::function<void(WorldView&)>>& Drawers() {
    static std::map<std::string, std::function<void(WorldView&)>> drawers;
    return drawers;
}
}  // namespace

void WorldRenderer::SetDebugOverlay(bool on) { g_DebugOverlay = on; }
bool WorldRenderer::DebugOverlay() { return g_DebugOverlay; }

void WorldRenderer::SetDebugDrawer(const std::string& name, std::function<void(WorldView&)> draw) {
    if (draw)
        Drawers()[name] = std::move(draw);
    else
        Drawers().erase(name);
}

WorldRenderer& WorldRenderer::Ensure(Engine& engine) {
    if (auto* s = engine.GetSystem<WorldRenderer>()) return *s;
    return engine.AddSystem<WorldRenderer>();
}

void WorldRenderer::Render(Graphics& graphics) {
    SDL_Renderer* sdl = graphics.Renderer();
    if (!sdl) return;
    Camera* camera = Camera::Main();
    glm::vec2 center(0.f);
    float size = 10.f;
    Color background(0.09f, 0.10f, 0.13f, 1.f);
    if (camera) {
        glm::vec3 p = camera->GetTransform().Position();
        center = {p.x, p.z};
        size = camera->OrthographicSize();
        background = camera->BackgroundColor();
    }
    int w = graphics.PixelWidth(), h = graphics.PixelHeight();
    WorldView view(sdl, w, h, center, float(h) / (2.f * size));
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    draw::FillRect(sdl, {0.f, 0.f}, {float(w), float(h)}, background);

    std::vector<Renderer*> renderers = Renderer::ActiveRenderers();
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Renderer* a, const Renderer* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (Renderer* r : renderers) r->DrawWorld(view);
    m_LastDrawCount = renderers.size();

    if (g_DebugOverlay)
        for (auto& [name, drawer] : Drawers()) drawer(view);
}

}  // namespace engine
