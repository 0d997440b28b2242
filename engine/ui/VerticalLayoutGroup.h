#pragma once
// Stacks the active children of its object from the top down (each child keeps its own
// height; hidden children take no room) and, with `fitHeight`, sizes its own rectangle to
// them, so a list closes up when an entry is hidden. Children are placed by their top edge
// (pivot and anchors at the top). It lays out when it is activated, when asked, and after a
// frame in which a child was shown, hidden or resized.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup> {
public:
    void OnActivated() override { Layout(); }
    void LateTick() override;
    // Places the children now; returns the height they take (padding included).
    float Layout();

    template <class V>
    void Fields(V& v) {
        v("m_PaddingTop", paddingTop);
        v("m_PaddingBottom", paddingBottom);
        v("m_Spacing", spacing);
        v("m_FitHeight", fitHeight);
    }

    float paddingTop = 0, paddingBottom = 0, spacing = 0;
    bool fitHeight = false;

private:
    // What the last layout saw: which children were active and how tall they were.
    uint64_t Signature() const;
    uint64_t m_Signature = 0;
};

}  // namespace engine
