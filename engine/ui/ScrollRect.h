#pragma once
// A scroll view: dragging moves the content inside the viewport along the enabled axes, kept
// within bounds (content smaller than the viewport stays at its top/left).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public ComponentT<ScrollRect>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content() const { return m_Content.Get(); }
    void SetContent(RectTransform* c) { m_Content.Reset(c); }
    // The clipping rectangle; the scroll rect's own one when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { m_Viewport.Reset(v); }
    bool horizontal = false;
    bool vertical = true;

    // 0..1 per axis: x 0 = left, y 1 = top.
    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 p);
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    // Keeps the content within bounds (after its size changed).
    void Clamp();
    // Raised with the normalized position whenever the content moves.
    UIEvent<glm::vec2> onValueChanged;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    template <class V>
    void Fields(V& v) {
        v("m_Content", m_Content);
        v("m_Viewport", m_Viewport);
        v("m_Horizontal", horizontal);
        v("m_Vertical", vertical);
    }

private:
    // Free room of the content beyond the viewport on each axis (>= 0).
    glm::vec2 Overflow();
    // Content's offset from its resting (top/left) place, >= 0 downward... in canvas units.
    glm::vec2 Offset();
    void SetOffset(glm::vec2 offset);
    Ref<RectTransform> m_Content, m_Viewport;
    glm::vec2 m_DragStartOffset{0.f};
};

}  // namespace engine
