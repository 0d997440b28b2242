#include "engine/ui/HoleOverlay.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

UiRect WorldRect(RectTransform& rt) {
    auto c = rt.WorldCorners();  // lower-left, upper-left, upper-right, lower-right
    float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Places a piece (anchored and pivoted at the layer's lower-left corner) over `r`, given in
// the layer's world space relative to that corner.
void Place(Image* piece, float x0, float y0, float x1, float y1) {
    if (!piece) return;
    RectTransform* rt = piece->rectTransform();
    if (!rt) return;
    rt->SetAnchoredPosition({x0, y0});
    rt->SetSizeDelta({std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)});
}

}  // namespace

void HoleOverlay::SetPieces(Image* top, Image* bottom, Image* left, Image* right) {
    m_Top.Reset(top);
    m_Bottom.Reset(bottom);
    m_Left.Reset(left);
    m_Right.Reset(right);
    for (Image* piece : {top, bottom, left, right}) {
        if (!piece) continue;
        if (RectTransform* rt = piece->rectTransform()) {
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetPivot({0, 0});
        }
    }
}

void HoleOverlay::Layout() {
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    UiRect layer = WorldRect(*own);
    RectTransform* hole = m_Hole.Get();
    if (!m_HoleShown || !hole || !hole->Owner().ActiveInHierarchy()) {
        Place(m_Top.Get(), 0, 0, layer.width, layer.height);
        for (Image* piece : {m_Bottom.Get(), m_Left.Get(), m_Right.Get()}) Place(piece, 0, 0, 0, 0);
        return;
    }
    UiRect h = WorldRect(*hole);
    // The hole in the layer's corner space, kept inside the layer.
    float x0 = std::clamp(h.x - layer.x, 0.f, layer.width), x1 = std::clamp(h.xMax() - layer.x, 0.f, layer.width);
    float y0 = std::clamp(h.y - layer.y, 0.f, layer.height), y1 = std::clamp(h.yMax() - layer.y, 0.f, layer.height);
    Place(m_Top.Get(), 0, y1, layer.width, layer.height);
    Place(m_Bottom.Get(), 0, 0, layer.width, y0);
    Place(m_Left.Get(), 0, y0, x0, y1);
    Place(m_Right.Get(), x1, y0, layer.width, y1);
}

}  // namespace engine
