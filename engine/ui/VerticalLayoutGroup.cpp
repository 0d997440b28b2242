#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

uint64_t VerticalLayoutGroup::Signature() const {
    // FNV-1a over each child's active flag and height: cheap, no allocation, changes when the
    // layout would.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (const auto& child : Owner().Children()) {
        const bool active = child->ActiveSelf();
        mix(active ? 1 : 2);
        if (!active) continue;
        if (const RectTransform* rt = child->GetComponent<RectTransform>())
            mix(static_cast<uint64_t>(static_cast<int64_t>(rt->SizeDelta().y * 16.f)));
    }
    return h;
}

void VerticalLayoutGroup::LateTick() {
    if (Signature() != m_Signature) Layout();
}

float VerticalLayoutGroup::Layout() {
    float y = paddingTop;
    bool first = true;
    for (const auto& child : Owner().Children()) {
        if (!child->ActiveSelf()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (!first) y += spacing;
        first = false;
        // The child's top edge goes `y` below the group's top edge.
        const float pivotOffset = (1.f - rt->Pivot().y) * rt->Size().y;
        rt->SetAnchoredPositionY(-y - pivotOffset);
        y += rt->Size().y;
    }
    y += paddingBottom;
    if (fitHeight)
        if (RectTransform* own = Owner().GetComponent<RectTransform>()) own->SetSizeWithCurrentAnchors(1, y);
    m_Signature = Signature();
    return y;
}

}  // namespace engine
