/*
 * Passes a press on the frame to the overlay view's Reset.
 */
#include "battle/tutorial/AttentionBox.h"

#include "battle/tutorial/TutorialOverlayView.h"

void AttentionBox::OnPointerDown(engine::PointerEventData&) {
    if (TutorialOverlayView* view = m_TutorialOverlayView.Get()) view->Reset();
}
