/*
 * Builds interface objects in code. Rect does the placing, and Fill and Centered are choices of
 * its anchors; AddImage and AddLabel put a graphic on an object that already exists. AddBar
 * combines Rect and AddImage into three stacked layers and wires them into a ProgressBar.
 */
#include "foundation/views/UiBuild.h"

#include "foundation/views/ProgressBar.h"

using namespace engine;

namespace UiBuild {

SceneObject& Canvas(Scene& scene, const std::string& name, int sortingOrder) {
    SceneObject& o = scene.CreateObject(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return o;
}

SceneObject& Rect(SceneObject& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                  glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
    SceneObject& o = parent.CreateChild(name);
    auto* rt = o.AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(position);
    return o;
}

SceneObject& Fill(SceneObject& parent, const std::string& name) {
    // Anchors on opposite corners with a zero size delta make the rectangle follow the parent's
    // size.
    return Rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

SceneObject& Centered(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    // Both anchors share one point, so `size` is the real size. Anchor {1, 1} with offset {-50,
    // -50} puts the centre 50 units in from the top right corner.
    return Rect(parent, name, anchor, anchor, {0.5f, 0.5f}, offset, size);
}

Image& AddImage(SceneObject& obj, const Color& color, const std::string& sprite) {
    auto* img = obj.AddComponent<Image>();
    img->SetColor(color);
    if (!sprite.empty()) img->SetSprite(sprite);
    return *img;
}

Text& AddLabel(SceneObject& obj, const std::string& text, int fontSize, const Color& color, TextAnchor alignment) {
    auto* t = obj.AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(alignment);
    // The label ignores pointer rays, so it does not block a control beneath it.
    t->SetRaycastTarget(false);
    return *t;
}

Lumbra::ProgressBar& AddBar(SceneObject& obj, glm::vec2 size, const Color& gauge, const Color& trace,
                            const Color& background) {
    // Background, trace and gauge share one rectangle anchored at the left edge, so a horizontal
    // scale of the trace or the gauge reads as the shown ratio.
    auto layer = [&](const char* name, const Color& c) -> RectTransform& {
        SceneObject& o = Rect(obj, name, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, size);
        AddImage(o, c).SetRaycastTarget(false);
        return *o.GetComponent<RectTransform>();
    };
    // Later siblings draw over earlier ones: the gauge covers the trace, which shows only where it
    // reaches further, and both cover the background.
    RectTransform& back = layer("Background", background);
    RectTransform& tr = layer("Trace", trace);
    RectTransform& g = layer("Gauge", gauge);
    auto* bar = obj.AddComponent<Lumbra::ProgressBar>();
    // These must be set before the bar's StartUp, which reads the background's width and scales
    // the trace. The maximum is still 0 here, so the caller has to set one before overflow moves
    // can wrap.
    bar->m_Background = &back;
    bar->m_Trace = &tr;
    bar->m_Gauge = &g;
    // Left on, LateTick would turn the parent's rectangle to the camera's rotation.
    bar->m_IsUnitGauge = false;
    return *bar;
}

}  // namespace UiBuild
