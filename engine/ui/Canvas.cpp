/*
 * Turns the object tree under a root canvas into a flat list of graphics in drawing order, and
 * keeps the list of active canvases. Activation puts a canvas in a static registry and
 * deactivation takes it out; ActiveCanvases sorts that registry. Collect then picks the root's
 * matrix by render mode and hands it to Walk, which goes down the tree parent first, carrying
 * matrix, alpha, raycast blocking and clip rectangle. The world projection is static too, so it is
 * shared by all canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
struct Registered {
    Ref<Canvas> canvas;
    // Comes from g_Serial, which only counts up, so a canvas activated later has the higher number
    // and draws above its equals.
    uint64_t serial;
};
std::vector<Registered>& Registry() {
    static std::vector<Registered> list;
    return list;
}
uint64_t g_Serial = 0;
Canvas::Projection& ProjectionSlot() {
    static Canvas::Projection p;
    return p;
}

// `parent` times the child's local translation, rotation and scale. Applied to the parent's
// matrix column by column (a turn only when there is one), which gives the very numbers of the
// full products at a fraction of their cost: the walk does this for every object on a canvas.
glm::mat4 ChildMatrix(const glm::mat4& parent, const Transform& t, bool withRotation) {
    glm::mat4 m = glm::translate(parent, t.LocalPosition());
    const glm::quat& q = t.LocalRotation();
    if (withRotation && !(q.w == 1.f && q.x == 0.f && q.y == 0.f && q.z == 0.f)) m *= glm::mat4_cast(q);
    return glm::scale(m, t.LocalScale());
}

// The upright box around the rectangle's four transformed corners. A turned rectangle gets a
// larger or differently shaped box: 100 x 50 turned by 90 degrees gives 50 x 100.
UiRect ScreenBounds(const glm::mat4& m, const UiRect& r) {
    glm::vec2 pts[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (auto& p : pts) {
        glm::vec4 s = m * glm::vec4(p, 0, 1);
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that do not meet give a zero size rather than a negative one: x spans 0 to 100 and
// 150 to 200 give x0 = 150, x1 = 100, width 0.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// What an object inherits from those above it. Walk takes it by value, so what one child changes
// never reaches its siblings. `clip` has a meaning while `clipped` is true.
struct WalkState {
    glm::mat4 m;
    float alpha;
    bool blocks;
    bool clipped;
    UiRect clip;
};

// `size` is the size of the object's rectangle, when it has one.
void Walk(SceneObject& obj, WalkState st, bool world, std::vector<UiNode>& out, glm::vec2 size) {
    // One look at the components for the groups, the rectangle and the mask (this runs for
    // every object of every canvas, for each raycast and each drawn frame).
    RectTransform* rt = nullptr;
    RectMask* mask = nullptr;
    for (auto& c : obj.Components()) {
        if (auto* g = CachedCast<CanvasGroup>(c.get())) {
            // A disabled group counts as absent, so the inherited values pass through unchanged.
            if (!g->Enabled()) continue;
            // An inherited 0.5 and a group of 0.5 give 0.25; with ignoreParentGroups the result is
            // the group's own 0.5. Raycast blocking follows the same pattern, with "and" in place
            // of the product.
            st.alpha = g->ignoreParentGroups() ? g->alpha() : st.alpha * g->alpha();
            st.blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : st.blocks && g->blocksRaycasts();
        } else if (!rt && (rt = CachedCast<RectTransform>(c.get()))) {
        } else if (!mask) {
            mask = CachedCast<RectMask>(c.get());
        }
    }
    const UiRect rect = rt ? rt->RectOfSize(size) : UiRect{};
    // Comes before the graphics are listed, so the mask also clips graphics on its own object.
    // Nested masks can only narrow the clip. Without a rectangle the mask has no effect.
    if (mask && mask->Enabled() && rt) {
        UiRect r = ScreenBounds(st.m, rect);
        st.clip = st.clipped ? Intersect(st.clip, r) : r;
        st.clipped = true;
    }
    // The object's own graphics go out before the recursion below, which puts parents under their
    // children.
    for (auto& c : obj.Components()) {
        auto* g = CachedCast<Graphic>(c.get());
        if (!g || !g->Enabled()) continue;
        UiNode n;
        n.graphic = g;
        n.toScreen = st.m;
        n.alpha = st.alpha;
        n.blocksRaycasts = st.blocks;
        n.clipped = st.clipped;
        n.clip = st.clip;
        n.hasRect = rt != nullptr;
        n.rect = rect;
        out.push_back(n);
    }
    // The children's rectangles hang on this one (or on the screen when it has none).
    const glm::vec2 parentSize = rt ? size : Canvas::ScreenSize();
    for (auto& child : obj.Children()) {
        // Skips the whole subtree, not just this child.
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        glm::vec2 childSize(0.f);
        if (auto* crt = child->GetComponent<RectTransform>()) {
            // Has to run before ChildMatrix reads the child's transform, and after the parent's
            // own sync, which the top-down walk ensures.
            crt->SyncUnder(rt, parentSize);
            childSize = crt->SizeUnder(parentSize);
        }
        WalkState cs = st;
        // World canvases leave out the children's rotation and so stay upright to the screen.
        cs.m = ChildMatrix(st.m, child->GetTransform(), !world);
        Walk(*child, cs, world, out, childSize);
    }
}
}  // namespace

// Looks at the parents alone, up to the top. Any canvas component found there counts, even one
// that is disabled.
bool Canvas::IsRootCanvas() const {
    for (SceneObject* p = Owner().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

bool Canvas::IsRootScreenCanvas() const { return m_RenderMode == RenderMode::ScreenSpace && IsRootCanvas(); }

glm::vec2 Canvas::ScreenSize() { return {Graphics::kReferenceWidth, Camera::CanvasHeight()}; }

// An empty function brings back the default, the main camera.
void Canvas::SetWorldProjection(Projection projection) { ProjectionSlot() = std::move(projection); }

std::optional<glm::vec2> Canvas::ProjectWorldPoint(const glm::vec3& world) {
    // An installed projection has the last word: when it returns nothing, the camera is not asked.
    if (ProjectionSlot()) return ProjectionSlot()(world);
    if (Camera* cam = Camera::Main()) return cam->WorldToScreenPoint(world);
    return std::nullopt;
}

void Canvas::Collect(std::vector<UiNode>& out) {
    // A nested canvas adds nothing here, because the walk from its root already lists its
    // graphics; otherwise they would be drawn twice.
    if (!IsRootCanvas()) return;
    SceneObject& root = Owner();
    WalkState st{glm::mat4(1.f), 1.f, true, false, {}};
    bool world = m_RenderMode == RenderMode::WorldSpace;
    // Synced first, since the position, matrix and size read below depend on the root's rectangle.
    if (auto* rt = root.GetComponent<RectTransform>()) rt->Sync();
    if (world) {
        auto p = ProjectWorldPoint(root.GetTransform().Position());
        if (!p) return;
        // Scale applies before the move, so the canvas grows around the projected point. The
        // root's own rotation and scale play no part.
        st.m = glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(*p, 0.f)), glm::vec3(m_WorldScale, m_WorldScale, 1.f));
    } else {
        st.m = root.GetTransform().LocalToWorld();
    }
    RectTransform* rootRect = root.GetComponent<RectTransform>();
    Walk(root, st, world, out, rootRect ? rootRect->Size() : glm::vec2(0.f));
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    auto& list = Registry();
    // Dropping dead references first is what lets the loop below use Get() without a null check.
    std::erase_if(list, [](const Registered& r) { return !r.canvas; });
    // Points into the registry, which must not change until the sort is done.
    std::vector<std::pair<Registered*, Canvas*>> live;
    for (auto& r : list) {
        Canvas* c = r.canvas.Get();
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) live.push_back({&r, c});
    }
    // Compares kind, then sorting order, then serial. A world canvas of order 10 still comes
    // before a screen canvas of order 0.
    std::stable_sort(live.begin(), live.end(), [](auto& a, auto& b) {
        bool wa = a.second->m_RenderMode == RenderMode::WorldSpace, wb = b.second->m_RenderMode == RenderMode::WorldSpace;
        if (wa != wb) return wa;  // world canvases under screen ones
        if (a.second->m_SortingOrder != b.second->m_SortingOrder) return a.second->m_SortingOrder < b.second->m_SortingOrder;
        return a.first->serial < b.first->serial;
    });
    std::vector<Canvas*> out;
    for (auto& p : live) out.push_back(p.second);
    return out;
}

void Canvas::SetRenderMode(RenderMode m) {
    // Read before the mode is overwritten, because the answer depends on the old mode.
    bool wasScreenRoot = IsRootScreenCanvas();
    m_RenderMode = m;
    if (wasScreenRoot && m == RenderMode::WorldSpace)
        if (auto* rt = GetComponent<RectTransform>()) {
            glm::vec3 lp = GetTransform().LocalPosition();
            // Depth is kept; x and y go back to the origin. A nested canvas, or one that was in
            // world mode already, keeps its place.
            GetTransform().SetLocalPosition({0.f, 0.f, lp.z});
            rt->SetAnchoredPosition({0.f, 0.f});
        }
}

void Canvas::OnCreated() {
    if (auto* rt = GetComponent<RectTransform>()) rt->Sync();
}

void Canvas::OnActivated() {
    if (Engine* e = Engine::TryGet()) UiSystem::Ensure(*e);
    auto& list = Registry();
    // A canvas already listed keeps its serial, and with it its place among canvases of equal
    // order. One that was deactivated in between gets a new serial and moves to the top of them.
    for (auto& r : list)
        if (r.canvas.Get() == this) return;
    m_ActivationSerial = ++g_Serial;
    list.push_back({Ref<Canvas>(this), m_ActivationSerial});
}

void Canvas::OnDeactivated() {
    auto& list = Registry();
    std::erase_if(list, [this](const Registered& r) { return r.canvas.Get() == this || !r.canvas; });
}

// Harmless after an earlier deactivation, as the erase then finds no entry for this canvas.
void Canvas::OnRemoved() { OnDeactivated(); }

// Climbs from the object to the top and stops with "no" at the first enabled group that is not
// interactable. A group that ignores its parents ends the climb, but after all groups on its
// object were asked, so its own refusal still counts.
bool GroupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!g->interactable()) return false;
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) break;
    }
    return true;
}

}  // namespace engine
