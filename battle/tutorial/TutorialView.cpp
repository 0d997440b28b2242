/*
 * Walks a list of tutorial steps with one index, m_CurrTutorialIdx, which starts at -1 so that the
 * first advance lands on step 0. Showing a step takes two calls in a fixed order: ShowView brings
 * up the dark layer with taps shut, then ShowStep lets the step set the message, hole and taps
 * through the helpers below. Bus events can advance or hide the view from outside.
 */
#include "battle/tutorial/TutorialView.h"

#include "battle/tutorial/InteractiveTutorial.h"
#include "engine/core/SceneObject.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"

void TutorialView::OnCreated() {
    VoView::OnCreated();
    EventManager& bus = EventManager::Instance();
    bus.Listen("TUTORIAL_HIDE_VIEW", this, [this](const std::string&, const engine::AnyRef&, const BoxedValue&) {
        if (Owner().ActiveInHierarchy()) Hide();
    });
    bus.Listen("TUTORIAL_SHOW_DRAG_CARD", this, [this](const std::string&, const engine::AnyRef&, const BoxedValue&) {
        Invoke("ShowNextTutorial", 1.f, [this] { ShowNextTutorial(true); });
    });
}

// The listeners capture this, so they have to leave the bus before the view is gone.
void TutorialView::OnRemoved() {
    EventManager::Instance().Unlisten("TUTORIAL_HIDE_VIEW", this);
    EventManager::Instance().Unlisten("TUTORIAL_SHOW_DRAG_CARD", this);
}

void TutorialView::StartUp() {
    m_BlockTouchToSkip = false;
    HideMessage();
    if (!m_CanvasGroup) m_CanvasGroup.Reset(GetComponent<engine::CanvasGroup>());
    VoView::StartUp();
}

void TutorialView::OnPointerUp(engine::PointerEventData& eventData) {
    if (m_TouchEnabled) VoView::OnPointerUp(eventData);
}

void TutorialView::ShowView(bool withFade) {
    if (withFade)
        ShowWithFade(true, kFade);
    else
        Show(true);
    if (engine::SceneObject* line = m_TouchToContinueMessage.Get()) line->SetActive(false);
    // Each step opens the view to taps anew, so one quick double tap cannot skip a step unread.
    m_TouchEnabled = false;
    // Drops the previous step's pending opening; otherwise its timer would open the new step to
    // taps before that step's own second has passed.
    CancelInvoke("EnableTouchView");
}

// Indexes the list without a check, so callers must pass a valid place; both callers test the
// range first.
void TutorialView::ShowStep(int idx) {
    m_CurrTutorialIdx = idx;
    if (InteractiveTutorial* step = m_Tutorials[static_cast<size_t>(idx)].Get()) step->Show();
}

void TutorialView::ShowNextTutorial(bool withFade) {
    if (m_BlockTouchToSkip) return;
    // The size is cast before the subtraction, so an empty list gives -1 and hides the view
    // instead of wrapping. With three steps, index 2 is the last and the next call hides.
    if (m_CurrTutorialIdx >= static_cast<int>(m_Tutorials.size()) - 1) {
        Show(false);
        return;
    }
    ShowView(withFade);
    ShowStep(m_CurrTutorialIdx + 1);
}

void TutorialView::StartTutorialAtIndex(int idx) {
    if (idx < 0 || idx >= static_cast<int>(m_Tutorials.size())) return;
    if (idx != m_CurrTutorialIdx) CloseCurrentStep();
    ShowView(true);
    ShowStep(idx);
}

// The index is kept, so a later ShowNextTutorial goes on with the step after the one closed here.
void TutorialView::Hide() {
    Show(false);
    CloseCurrentStep();
}

void TutorialView::CloseCurrentStep() {
    if (m_CurrTutorialIdx >= 0 && m_CurrTutorialIdx < static_cast<int>(m_Tutorials.size()))
        if (InteractiveTutorial* step = m_Tutorials[static_cast<size_t>(m_CurrTutorialIdx)].Get()) step->Close();
}

// True as soon as the last step is shown, not when it is closed, and also for an empty list.
bool TutorialView::IsCompleteAllTutorials() const {
    return m_CurrTutorialIdx >= static_cast<int>(m_Tutorials.size()) - 1;
}

void TutorialView::ShowMessage(const std::string& key) {
    if (engine::SceneObject* box = m_Message.Get()) box->SetActive(true);
    if (LocalizedText* text = m_MessageText.Get()) text->SetTextWithKey(key);
}

void TutorialView::HideMessage() {
    if (engine::SceneObject* box = m_Message.Get()) box->SetActive(false);
}

void TutorialView::EnableTouchView() {
    // The call is queued under a name so that ShowView can cancel it.
    Invoke("EnableTouchView", kTouchDelay, [this] {
        m_TouchEnabled = true;
        if (engine::CanvasGroup* group = m_CanvasGroup.Get()) group->SetBlocksRaycasts(true);
        if (engine::SceneObject* line = m_TouchToContinueMessage.Get()) line->SetActive(true);
    });
}

void TutorialView::ActiveUnmask(bool value) {
    if (engine::RectTransform* hole = m_UnmaskArea.Get()) hole->Owner().SetActive(value);
    if (engine::HoleOverlay* dark = m_BlackScreen.Get()) dark->SetHoleShown(value);
}

void TutorialView::MoveUnmask(glm::vec2 anchorPosition) {
    if (engine::RectTransform* hole = m_UnmaskArea.Get()) hole->SetAnchoredPosition(anchorPosition);
}

void TutorialView::ResizeUnmask(glm::vec2 sizeDelta) {
    if (engine::RectTransform* hole = m_UnmaskArea.Get()) hole->SetSizeDelta(sizeDelta);
}

glm::vec3 TutorialView::UnmaskPosition() const {
    engine::RectTransform* hole = m_UnmaskArea.Get();
    if (!hole) return glm::vec3(0.f);
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre wherever the pivot
    // sits.
    auto corners = hole->WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}
