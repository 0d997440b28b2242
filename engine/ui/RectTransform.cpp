/*
 * Keeps the anchor-based layout values and the Transform's local position in agreement, whichever
 * of the two was changed. SyncTo is where they meet: it turns an outside move into an anchored
 * position, then writes back reference plus anchored position. Sizes are worked out on demand up
 * the parent chain, and SyncChain brings ancestors up to date before positions are read.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::SetAnchorMin(glm::vec2 a) {
    // The first Sync takes in an outside move against the old anchors; the second moves the
    // transform to suit the new ones. Without the first, that move would be measured from the
    // wrong reference. The other setters follow the same pattern.
    Sync();
    m_AnchorMin = a;
    Sync();
}
void RectTransform::SetAnchorMax(glm::vec2 a) {
    Sync();
    m_AnchorMax = a;
    Sync();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Sync();
    m_AnchorMin = min;
    m_AnchorMax = max;
    Sync();
}
void RectTransform::SetPivot(glm::vec2 p) {
    Sync();
    m_Pivot = p;
    Sync();
}
void RectTransform::SetSizeDelta(glm::vec2 s) {
    Sync();
    m_SizeDelta = s;
    Sync();
}

glm::vec2 RectTransform::AnchoredPosition() {
    SyncChain();
    return m_AnchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    Sync();
    m_AnchoredPosition = p;
    Sync();
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::ParentSize() const {
    if (RectTransform* p = ParentRect()) return p->Size();
    return Canvas::ScreenSize();
}

glm::vec2 RectTransform::Size() const {
    // A screen canvas's root covers the screen.
    if (auto* c = Owner().GetComponent<Canvas>(); c && c->IsRootScreenCanvas()) return Canvas::ScreenSize();
    glm::vec2 parent = ParentSize();
    // Anchors 0 to 1 in a parent 400 wide with a size delta of -20 give 380.
    return (m_AnchorMax - m_AnchorMin) * parent + m_SizeDelta;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Sync();
    glm::vec2 parent = ParentSize();
    glm::vec2 span = (m_AnchorMax - m_AnchorMin) * parent;
    // Anchors 0.25 to 0.75 in a parent of 400 span 200, so asking for 260 stores 60.
    m_SizeDelta[axis] = size - span[axis];
    Sync();
}

UiRect RectTransform::Rect() const {
    glm::vec2 s = Size();
    return {-m_Pivot.x * s.x, -m_Pivot.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* p = ParentRect();
    if (!p) return glm::vec2(0.f);  // a loose root (a world canvas): its local position as is
    return AnchorReferenceIn(*p, p->Size());
}

// The point, in the parent's pivot-centred space, that the anchored position is measured from. For
// a parent 200 wide with pivot 0.5, anchors 0 to 1 and own pivot 0.25: -100 + 200 * 0.25 = -50.
glm::vec2 RectTransform::AnchorReferenceIn(const RectTransform& parent, glm::vec2 ps) const {
    glm::vec2 pp = parent.m_Pivot;
    glm::vec2 base = -pp * ps;
    glm::vec2 amin = base + m_AnchorMin * ps;
    glm::vec2 amax = base + m_AnchorMax * ps;
    return amin + (amax - amin) * m_Pivot;
}

void RectTransform::Sync() {
    Transform& t = Owner().GetTransform();
    if (auto* c = Owner().GetComponent<Canvas>(); c && c->IsRootScreenCanvas()) {
        // The root of a screen canvas covers the screen; its children's world positions are
        // canvas points (origin lower-left), as the pointer reports them.
        glm::vec2 s = Canvas::ScreenSize();
        m_AnchorMin = m_AnchorMax = glm::vec2(0.f);
        m_SizeDelta = s;
        m_AnchoredPosition = s * m_Pivot;
        glm::vec3 lp(m_AnchoredPosition, t.LocalPosition().z);
        t.SetLocalPosition(lp);
        m_Written = m_AnchoredPosition;
        return;
    }
    SyncTo(AnchorReference());
}

void RectTransform::SyncUnder(const RectTransform* parent, glm::vec2 parentSize) {
    SyncTo(parent ? AnchorReferenceIn(*parent, parentSize) : glm::vec2(0.f));
}

void RectTransform::SyncTo(glm::vec2 ref) {
    Transform& t = Owner().GetTransform();
    glm::vec3 lp = t.LocalPosition();
    // m_Written is the position last written here, so a difference means other code moved the
    // transform. With reference 50 and 60 written, an outside move to 75 makes the anchored
    // position 25. If instead the reference becomes 80, the anchored 10 is kept and 90 is written.
    if (lp.x != m_Written.x || lp.y != m_Written.y) m_AnchoredPosition = glm::vec2(lp) - ref;  // moved from outside
    glm::vec2 want = ref + m_AnchoredPosition;
    if (want.x != lp.x || want.y != lp.y) t.SetLocalPosition({want, lp.z});
    m_Written = want;
}

void RectTransform::SyncChain() {
    // Parents go first, since the child's reference and world position depend on them.
    if (RectTransform* p = ParentRect()) p->SyncChain();
    Sync();
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() {
    SyncChain();
    UiRect r = Rect();
    const Transform& t = Owner().GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.y, 0})};
}

}  // namespace engine
