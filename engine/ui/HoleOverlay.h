#pragma once
// A dark layer with a see-through rectangular hole over one control. The dark is four
// rectangles framing the hole, so the pointer hits them everywhere but inside the hole, and a
// press there reaches whatever lies beneath (a button of a lower canvas). With the hole off, the
// first rectangle covers the whole layer.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class HoleOverlay : public ComponentT<HoleOverlay> {
public:
    // Re-frames the hole every frame before drawing: the hole may move or resize at any time.
    void LateTick() override { Layout(); }
    void Layout();

    bool holeShown() const { return m_HoleShown; }
    void SetHoleShown(bool value) { m_HoleShown = value; }
    // The four dark pieces (children of this object) in the order top, bottom, left, right.
    void SetPieces(Image* top, Image* bottom, Image* left, Image* right);

    template <class V>
    void Fields(V& v) {
        v("m_Hole", m_Hole);
        v("m_Top", m_Top);
        v("m_Bottom", m_Bottom);
        v("m_Left", m_Left);
        v("m_Right", m_Right);
        v("m_HoleShown", m_HoleShown);
    }

    Ref<RectTransform> m_Hole;
    Ref<Image> m_Top, m_Bottom, m_Left, m_Right;

private:
    bool m_HoleShown = true;
};

}  // namespace engine
