#pragma once
// The highlight frame of a stage hint: a touch on it puts the hint away.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class TutorialOverlayView;

class AttentionBox : public engine::ComponentT<AttentionBox>, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;

    template <class V>
    void Fields(V& v) {
        v("m_TutorialOverlayView", m_TutorialOverlayView);
    }

    engine::Ref<TutorialOverlayView> m_TutorialOverlayView;
};
