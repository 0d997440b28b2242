#pragma once
// The guided tutorial: a dark layer with a lit hole over one control, a message box, a
// "tap to continue" line and an animated hand. It runs its steps (the `InteractiveTutorial`
// components on its own object) in order; each step places the hole, shows its message and
// guide. In battle the tutorial steps of the stage call ShowNextTutorial; in the lobby a tap
// on the view does, once EnableTouchView has opened it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/HoleOverlay.h"
#include "foundation/LocalizedText.h"
#include "foundation/views/VoView.h"

class InteractiveTutorial;

class TutorialView : public engine::ComponentT<TutorialView, VoView> {
public:
    static constexpr float kFade = 0.3f;
    static constexpr float kTouchDelay = 1.f;  // a touch step takes taps this long after it shows

    TutorialView() { m_StartWithActive = false; }

    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;
    // Taps count only once EnableTouchView has opened the view.
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // The next step; past the last one the view hides. Nothing while skipping is blocked.
    void ShowNextTutorial(bool withFade);
    // Shows step idx; a step still on screen is closed first, so its hand does not stay out.
    void StartTutorialAtIndex(int idx);
    // The place of the first step of kind T in the list, or -1.
    template <class T>
    int IndexOfStep() const {
        for (size_t i = 0; i < m_Tutorials.size(); ++i)
            if (dynamic_cast<T*>(m_Tutorials[i].Get())) return static_cast<int>(i);
        return -1;
    }
    // Hides the view and closes the current step.
    void Hide();
    bool IsCompleteAllTutorials() const;

    // ---- for the steps ----
    void ShowMessage(const std::string& key);
    void HideMessage();
    void EnableTouchView();
    void ActiveUnmask(bool value);
    void MoveUnmask(glm::vec2 anchorPosition);
    void ResizeUnmask(glm::vec2 sizeDelta);
    // The hole's centre in world space.
    glm::vec3 UnmaskPosition() const;
    void BlockTouchToSkip() { m_BlockTouchToSkip = true; }

    int currentIndex() const { return m_CurrTutorialIdx; }

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_BlackScreen", m_BlackScreen);
        v("m_UnmaskArea", m_UnmaskArea);
        v("m_Message", m_Message);
        v("m_MessageText", m_MessageText);
        v("m_TouchToContinueMessage", m_TouchToContinueMessage);
        v("m_CurrTutorialIdx", m_CurrTutorialIdx);
        v("m_BlockTouchToSkip", m_BlockTouchToSkip);
    }

    engine::Ref<engine::HoleOverlay> m_BlackScreen;
    engine::Ref<engine::RectTransform> m_UnmaskArea;  // anchored at the view's centre
    engine::Ref<engine::SceneObject> m_Message;
    engine::Ref<LocalizedText> m_MessageText;
    engine::Ref<engine::SceneObject> m_TouchToContinueMessage;
    std::vector<engine::Ref<InteractiveTutorial>> m_Tutorials;
    int m_CurrTutorialIdx = -1;
    bool m_BlockTouchToSkip = false;

private:
    void ShowStep(int idx);
    void ShowView(bool withFade);
    void CloseCurrentStep();
    bool m_TouchEnabled = false;
};
