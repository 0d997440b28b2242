#pragma once
// The rectangle of an interface object, placed inside its parent's rectangle by anchors (two
// normalised points of the parent), a pivot (the normalised point of its own that sits at the
// anchored position) and a size delta (size beyond the anchors' span). Units are canvas units
// (the reference canvas is 1080 x 1920, y up).
//
// The object's Transform stays the truth for where the pivot is: the rectangle writes its
// local position (pivot relative to the parent's pivot) whenever the anchored position or the
// parent's size changes, and a local position that someone else wrote (a move tween) is read
// back as a new anchored position. Scale and rotation are the Transform's.
#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // lower-left corner and size
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public ComponentT<RectTransform> {
public:
    glm::vec2 AnchorMin() const { return m_AnchorMin; }
    glm::vec2 AnchorMax() const { return m_AnchorMax; }
    glm::vec2 Pivot() const { return m_Pivot; }
    glm::vec2 SizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(glm::vec2 a);
    void SetAnchorMax(glm::vec2 a);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 p);
    void SetSizeDelta(glm::vec2 s);

    glm::vec2 AnchoredPosition();
    void SetAnchoredPosition(glm::vec2 p);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, AnchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({AnchoredPosition().x, y}); }

    // The rectangle's size (anchor span of the parent plus the size delta).
    glm::vec2 Size() const;
    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The rectangle in its own local space (the pivot at the origin).
    UiRect Rect() const;
    // Size of the parent's rectangle (the canvas size for a canvas root).
    glm::vec2 ParentSize() const;

    // Brings the Transform and the anchored position into agreement (see above). The canvas
    // calls it for every rectangle before each layout; getters call it too.
    void Sync();
    // The same for every rectangle from the canvas down to this one.
    void SyncChain();
    // Sync, Size and Rect for a walk down a canvas that already knows the parent's rectangle
    // (none: the parent has no rectangle) and its size: the same numbers without reading the
    // chain up to the canvas again for every object.
    void SyncUnder(const RectTransform* parent, glm::vec2 parentSize);
    glm::vec2 SizeUnder(glm::vec2 parentSize) const { return (m_AnchorMax - m_AnchorMin) * parentSize + m_SizeDelta; }
    UiRect RectOfSize(glm::vec2 s) const { return {-m_Pivot.x * s.x, -m_Pivot.y * s.y, s.x, s.y}; }

    // Corners in world space (canvas units for a screen canvas): lower-left, upper-left,
    // upper-right, lower-right.
    std::array<glm::vec3, 4> WorldCorners();

    void OnCreated() override { Sync(); }

    template <class V>
    void Fields(V& v) {
        v("m_AnchorMin", m_AnchorMin);
        v("m_AnchorMax", m_AnchorMax);
        v("m_Pivot", m_Pivot);
        v("m_AnchoredPosition", m_AnchoredPosition);
        v("m_SizeDelta", m_SizeDelta);
    }

private:
    RectTransform* ParentRect() const;
    glm::vec2 AnchorReference() const;
    glm::vec2 AnchorReferenceIn(const RectTransform& parent, glm::vec2 parentSize) const;
    void SyncTo(glm::vec2 ref);

    glm::vec2 m_AnchorMin{0.5f}, m_AnchorMax{0.5f}, m_Pivot{0.5f};
    glm::vec2 m_AnchoredPosition{0.f};
    glm::vec2 m_SizeDelta{100.f, 100.f};  ///< [Units: canvas units]
    glm::vec2 m_Written{0.f};               // the local position we last wrote
};

}  // namespace engine
