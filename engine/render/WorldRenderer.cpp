/*
 * Paints one frame of the world as seen from above: background, renderers in sorting order with
 * plain shapes for undrawn colliders slotted among them, then the optional debug overlay. Render
 * builds a single WorldView from the main camera, and the drawing that follows maps world points
 * to pixels through it. Collider outlines are fetched once per frame and serve both the plain
 * shapes and the overlay. The overlay flag and the named drawers are file-level state, not part of
 * an instance, so they can be set before the system is added.
 */
#include "engine/render/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeDraw.h"
#include "engine/render/WorldView.h"

namespace engine {
namespace {
bool g_DebugOverlay = false;
// Built on first use, so a drawer can be registered at any point of start-up. The map is ordered,
// so drawers run by name and a later name paints over an earlier one.
std::map<std::string, std::function<void(WorldView&)>>& Drawers() {
    static std::map<std::string, std::function<void(WorldView&)>> drawers;
    return drawers;
}
// A colour per layer, so unrendered colliders and the overlay read by what they are.
Color LayerColor(int layer, bool trigger) {
    // A layer name not listed below keeps the neutral grey.
    const std::string& name = Layers::LayerToName(layer);
    Color c(0.7f, 0.7f, 0.7f, 1.f);
    if (name == "Ally") c = Color(0.3f, 0.6f, 1.f, 1.f);
    else if (name == "Enemy") c = Color(1.f, 0.35f, 0.3f, 1.f);
    else if (name == "AllyAttack" || name == "AllyAttackNoCollision") c = Color(0.5f, 0.9f, 1.f, 1.f);
    else if (name == "EnemyAttack" || name == "EnemyAttackNoCollision" || name == "EnemyAttackArea") c = Color(1.f, 0.6f, 0.2f, 1.f);
    else if (name == "Obstacles") c = Color(0.55f, 0.6f, 0.7f, 1.f);
    else if (name == "Wall") c = Color(0.55f, 0.45f, 0.35f, 1.f);
    else if (name == "ToNextStage" || name == "GiveUp" || name == "Continue") c = Color(0.95f, 0.85f, 0.3f, 1.f);
    else if (name == "Trap") c = Color(0.8f, 0.3f, 0.9f, 1.f);
    if (trigger) c.a = 0.6f;
    return c;
}

void DrawOutline(WorldView& view, const ColliderOutline& o, const Color& fill, const Color& line, float width) {
    SDL_Renderer* r = view.Renderer();
    // Outline points are ground-plane pairs, so their y is passed on as world z.
    auto px = [&](glm::vec2 p) { return view.ToPixels({p.x, 0.f, p.y}); };
    if (o.shape == Collider::Shape::Circle) {
        glm::vec2 c = px(o.center);
        float radius = view.ToPixels(o.radius);
        draw::FillCircle(r, c, radius, fill);
        draw::Ring(r, c, radius, width, line);
    } else {
        std::vector<glm::vec2> pts;
        for (auto& k : o.corners) pts.push_back(px(k));
        draw::FillPolygon(r, pts, fill);
        draw::Polyline(r, pts, width, line, true);
    }
}

bool HasRenderer(const SceneObject& o) {
    return o.GetComponentInParent<Renderer>() != nullptr || o.GetComponentInChildren<Renderer>() != nullptr;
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
    return engine.EnsureSystem<WorldRenderer>();
}

void WorldRenderer::Render(Graphics& graphics) {
    SDL_Renderer* sdl = graphics.Renderer();
    // Without an SDL renderer nothing is drawn, and both counters keep the values of the last
    // drawn frame.
    if (!sdl) return;
    Camera* camera = Camera::Main();
    glm::vec2 center(0.f);
    // With no main camera the view is centred on the origin and shows 10 units above and below it.
    float size = 10.f;
    Color background(0.09f, 0.10f, 0.13f, 1.f);
    if (camera) {
        glm::vec3 p = camera->GetTransform().Position();
        center = {p.x, p.z};
        size = camera->OrthographicSize();
        background = camera->BackgroundColor();
    }
    int w = graphics.PixelWidth(), h = graphics.PixelHeight();
    // The size is half the visible height, so a surface 1080 pixels high at size 10 gets 1080 / 20
    // = 54 pixels per unit. The width shows as much as fits at that scale.
    WorldView view(sdl, w, h, center, float(h) / (2.f * size));
    // SDL's default mode ignores alpha, which would turn translucent fills solid.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    draw::FillRect(sdl, {0.f, 0.f}, {float(w), float(h)}, background);

    std::vector<Renderer*> renderers = Renderer::ActiveRenderers();
    // The sort is stable, so renderers with equal orders keep their place in the list and
    // overlapping ones do not swap because of the sort.
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Renderer* a, const Renderer* b) { return a->SortingOrder() < b->SortingOrder(); });
    // Colliders that nothing draws still show, as plain shapes in their layer's colour, among
    // the obstacles (sorting order kColliderOrder).
    std::vector<ColliderOutline> outlines;
    PhysicsSystem* physics = Engine::TryGet() ? Engine::Get().GetSystem<PhysicsSystem>() : nullptr;
    if (physics) outlines = physics->Outlines();
    m_LastFallbackCount = 0;
    auto drawUnrendered = [&] {
        for (const ColliderOutline& o : outlines) {
            Collider* c = o.collider.Get();
            // Skips an outline whose collider is gone, and one whose object is already represented
            // by a renderer.
            if (!c || HasRenderer(c->Owner())) continue;
            Color base = LayerColor(o.layer, o.isTrigger);
            // Triggers get a faint fill so that what lies beneath shows through; solid colliders
            // are nearly opaque. The edge is the same colour at half brightness.
            Color fill(base.r, base.g, base.b, o.isTrigger ? 0.2f : 0.85f);
            Color line(base.r * 0.5f, base.g * 0.5f, base.b * 0.5f, 1.f);
            DrawOutline(view, o, fill, line, 2.f);
            ++m_LastFallbackCount;
        }
    };
    bool fallbackDone = false;
    for (Renderer* r : renderers) {
        // The shapes go in just before the first renderer above kColliderOrder. With orders 0, 10
        // and 20 they are drawn after the 10 and before the 20, so a renderer at exactly 10 lies
        // under them.
        if (!fallbackDone && r->SortingOrder() > kColliderOrder) {
            drawUnrendered();
            fallbackDone = true;
        }
        r->DrawWorld(view);
    }
    // Covers a frame with no renderer above kColliderOrder, or with no renderers at all.
    if (!fallbackDone) drawUnrendered();
    m_LastDrawCount = renderers.size();

    if (g_DebugOverlay) {
        // The navigation mesh under the outlines: its triangles, then each walking agent's path.
        if (NavigationSystem* nav = Engine::Get().GetSystem<NavigationSystem>(); nav && nav->HasMesh()) {
            std::vector<glm::vec3> tris = nav->Triangles();
            Color fill(0.3f, 0.5f, 1.f, 0.18f), edge(0.45f, 0.65f, 1.f, 0.55f);
            // Three consecutive points make one triangle; the bound leaves out an incomplete group
            // at the end.
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                std::vector<glm::vec2> pts{view.ToPixels(tris[i]), view.ToPixels(tris[i + 1]), view.ToPixels(tris[i + 2])};
                draw::FillPolygon(sdl, pts, fill);
                draw::Polyline(sdl, pts, 1.f, edge, true);
            }
            for (NavAgent* agent : FindObjectsOfType<NavAgent>()) {
                if (!agent->IsActiveAndEnabled() || !agent->hasPath()) continue;
                // Starts at the agent itself, so the line joins it to the first point of its path.
                std::vector<glm::vec2> path{view.ToPixels(agent->GetTransform().Position())};
                for (const glm::vec3& c : agent->path()) path.push_back(view.ToPixels(c));
                draw::Polyline(sdl, path, 2.f, Color(1.f, 1.f, 1.f, 0.8f), false);
                // The dot marks the destination end, and is left out when the path gave no points
                // beyond the agent's position.
                if (path.size() > 1) draw::FillCircle(sdl, path.back(), 3.f, Color(1.f, 1.f, 1.f, 0.9f));
            }
        }
        // Every collider's outline in colours no sprite uses: static green, moving cyan,
        // triggers yellow.
        for (const ColliderOutline& o : outlines) {
            // The trigger test comes first, so a static trigger shows yellow, not green.
            Color line = o.isTrigger ? Color(1.f, 1.f, 0.2f, 1.f) : o.isStatic ? Color(0.2f, 1.f, 0.3f, 1.f) : Color(0.2f, 1.f, 1.f, 1.f);
            DrawOutline(view, o, Color(line.r, line.g, line.b, 0.1f), line, 2.f);
        }
        // Registered drawers come last and so paint over the mesh, paths and outlines.
        for (auto& [name, drawer] : Drawers()) drawer(view);
    }
}

}  // namespace engine
