#pragma once
// A canvas is the root of an interface tree. A screen canvas covers the screen (1080 canvas
// units wide, the height following the window; 1920 for the portrait reference) and draws over
// the world; a world canvas hangs on a world object (a bar over a unit) and is drawn, facing
// the camera, at the screen point of that object. Canvases draw in sorting order (world ones
// first); inside a canvas, parents before children and siblings in order, so the last drawn is
// the topmost and the first to be hit by the pointer.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

// Alpha multiplied down the tree; `interactable` false makes every selectable below it
// refuse input; `blocksRaycasts` false lets the pointer pass through everything below it.
class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    float alpha() const { return m_Alpha; }
    void SetAlpha(float a) { m_Alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool v) { m_Interactable = v; }
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool v) { m_BlocksRaycasts = v; }
    bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { m_IgnoreParentGroups = v; }

    template <class V>
    void Fields(V& v) {
        v("m_Alpha", m_Alpha);
        v("m_Interactable", m_Interactable);
        v("m_BlocksRaycasts", m_BlocksRaycasts);
        v("m_IgnoreParentGroups", m_IgnoreParentGroups);
    }

private:
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

// Clips everything below it to its rectangle (scroll views' viewports).
class RectMask : public ComponentT<RectMask> {};

enum class RenderMode { ScreenSpace, WorldSpace };

// One graphic as the canvas lays it out for a frame.
struct UiNode {
    Graphic* graphic = nullptr;
    glm::mat4 toScreen{1.f};  // graphic's local space to canvas points (origin lower-left)
    float alpha = 1;          // canvas groups multiplied down
    bool blocksRaycasts = true;
    bool clipped = false;
    UiRect clip;  // in canvas points
    bool hasRect = false;  // the graphic's object has a rectangle: `rect`, in its local space
    UiRect rect;
};

class Canvas : public ComponentT<Canvas> {
public:
    RenderMode renderMode() const { return m_RenderMode; }
    // A canvas turned into a world canvas sits at its object's origin again.
    void SetRenderMode(RenderMode m);
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    // World canvases: canvas units drawn per screen canvas unit (1 = the sizes as given).
    float worldScale() const { return m_WorldScale; }
    void SetWorldScale(float s) { m_WorldScale = s; }

    // The root of a screen canvas (not nested in another canvas).
    bool IsRootScreenCanvas() const;
    bool IsRootCanvas() const;

    // Screen size in canvas units: 1080 x the drawing surface's canvas height (1920 headless).
    static glm::vec2 ScreenSize();
    // How world points reach the screen for world canvases; by default the main camera's
    // WorldToScreenPoint. None: the point is not on screen (nothing is drawn).
    using Projection = std::function<std::optional<glm::vec2>(const glm::vec3&)>;
    static void SetWorldProjection(Projection projection);
    static std::optional<glm::vec2> ProjectWorldPoint(const glm::vec3& world);

    // Lays the canvas out: syncs every rectangle and lists its visible graphics in drawing
    // order (inactive objects, disabled graphics and fully transparent groups are left out).
    void Collect(std::vector<UiNode>& out);

    // Active root canvases in drawing order.
    static std::vector<Canvas*> ActiveCanvases();

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        v("m_RenderMode", m_RenderMode);
        v("m_SortingOrder", m_SortingOrder);
        v("m_WorldScale", m_WorldScale);
    }

private:
    RenderMode m_RenderMode = RenderMode::ScreenSpace;
    int m_SortingOrder = 0;
    float m_WorldScale = 1.f;
    uint64_t m_ActivationSerial = 0;
};

// Whether everything from `object` up allows input (interactable canvas groups).
bool GroupsAllowInteraction(const SceneObject& object);

}  // namespace engine
