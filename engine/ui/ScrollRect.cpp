#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_Viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Content edges in the viewport's space (the content is a child of the viewport).
namespace {
struct Edges {
    float left, right, bottom, top;
};
Edges ContentEdges(RectTransform& content) {
    UiRect r = content.Rect();
    glm::vec3 p = content.Owner().GetTransform().LocalPosition();
    glm::vec3 s = content.Owner().GetTransform().LocalScale();
    return {p.x + r.x * s.x, p.x + r.xMax() * s.x, p.y + r.y * s.y, p.y + r.yMax() * s.y};
}
}  // namespace

glm::vec2 ScrollRect::Overflow() {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return glm::vec2(0.f);
    c->Sync();
    Edges e = ContentEdges(*c);
    UiRect vr = v->Rect();
    return {std::max(0.f, (e.right - e.left) - vr.width), std::max(0.f, (e.top - e.bottom) - vr.height)};
}

// x: how far the content's left edge is left of the viewport's; y: how far its top edge is
// above the viewport's top.
glm::vec2 ScrollRect::Offset() {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return glm::vec2(0.f);
    c->Sync();
    Edges e = ContentEdges(*c);
    UiRect vr = v->Rect();
    return {vr.x - e.left, e.top - vr.yMax()};
}

void ScrollRect::SetOffset(glm::vec2 want) {
    RectTransform* c = content();
    if (!c) return;
    glm::vec2 room = Overflow();
    glm::vec2 now = Offset();
    // A locked axis is only brought back within bounds.
    want.x = std::clamp(horizontal ? want.x : now.x, 0.f, room.x);
    want.y = std::clamp(vertical ? want.y : now.y, 0.f, room.y);
    glm::vec2 d = want - now;
    if (d == glm::vec2(0.f)) return;
    glm::vec2 a = c->AnchoredPosition();
    c->SetAnchoredPosition({a.x - d.x, a.y + d.y});
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Clamp() { SetOffset(Offset()); }

glm::vec2 ScrollRect::normalizedPosition() {
    glm::vec2 room = Overflow(), off = Offset();
    return {room.x > 0 ? off.x / room.x : 0.f, room.y > 0 ? 1.f - off.y / room.y : 1.f};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    glm::vec2 room = Overflow();
    bool h = horizontal, v = vertical;
    horizontal = vertical = true;
    SetOffset({std::clamp(p.x, 0.f, 1.f) * room.x, (1.f - std::clamp(p.y, 0.f, 1.f)) * room.y});
    horizontal = h;
    vertical = v;
}

void ScrollRect::OnBeginDrag(PointerEventData&) { m_DragStartOffset = Offset(); }

void ScrollRect::OnDrag(PointerEventData& e) {
    // Dragging up (positive y) shows what lies below: the top edge rises above the viewport.
    glm::vec2 moved = e.position - e.pressPosition;
    SetOffset({m_DragStartOffset.x - moved.x, m_DragStartOffset.y + moved.y});
}

void ScrollRect::OnEndDrag(PointerEventData&) { Clamp(); }

}  // namespace engine
