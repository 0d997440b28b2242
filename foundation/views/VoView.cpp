/*
 * Shows and hides views in three ways: by switching the object or fading its canvas group, by
 * scaling a popup panel, and by sliding the rectangle vertically. VoView::Show is where
 * m_IsShowing and the object's activity change, and the other forms go through it. StartUp applies
 * m_StartWithActive; the slide view also measures its two end positions there, which later slides
 * use.
 */
#include "foundation/views/VoView.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void VoView::Show(bool value) {
    m_IsShowing = value;
    Owner().SetActive(value);
}

void VoView::ShowWithFade(bool value, float duration) {
    // Shown first: a view that was never active yet gets its canvas group right here.
    if (value) Show(true);
    CanvasGroup* group = m_CanvasGroup.Get();
    if (value && group) group->SetAlpha(0);
    // Without a group there is nothing to fade, so the view switches at once.
    if (!group) {
        if (!value) Show(false);
        return;
    }
    Ref<CanvasGroup> g(group);
    // The fade reads the current alpha, so a fade-out begins from what is on screen. The Ref
    // covers a group that disappears during the fade.
    Tweens::To([g] { return g ? g->alpha() : 0.f; },
               [g](float a) {
                   if (g) g->SetAlpha(a);
               },
               value ? 1.f : 0.f, duration)
        .SetEase(Ease::OutCubic)
        .SetTarget(this)
        .OnComplete([this, g, value] {
            // Hiding waits for the end of the fade, because an inactive object would vanish at
            // once.
            if (value) return;
            if (g) g->SetAlpha(0);  // stays 0: the next fade-in starts from 0 again
            Show(false);
        });
}

void VoView::OnPointerDown(PointerEventData&) {}

// A touch is reported on release; the press does nothing.
void VoView::OnPointerUp(PointerEventData&) { m_OnTouch.Invoke(); }

void VoView::OnCreated() {
    // A group set by the scene is kept; otherwise one is found or added, so that ShowWithFade has
    // something to fade.
    if (!m_CanvasGroup) {
        CanvasGroup* g = GetComponent<CanvasGroup>();
        if (!g) g = Owner().AddComponent<CanvasGroup>();
        m_CanvasGroup.Reset(g);
    }
}

void VoView::StartUp() { Show(m_StartWithActive); }

// ---------------------------------------------------------------- popup

void VoPopupView::StartUp() { Show(m_StartWithActive); }

void VoPopupView::Show(bool value) {
    VoView::Show(value);
    SceneObject* panel = m_PopupView.Get();
    if (!panel) return;
    if (value) {
        // Starts from nothing whatever scale the last hide left; OutBack then swells the panel
        // slightly past 1 before it settles.
        panel->GetTransform().SetLocalScale(glm::vec3(0.f));
        Tweens::NewSequence()
            .Append(Tweens::Scale(*panel, 1.f, m_PopupInterval).SetEase(Ease::OutBack))
            .AppendInterval(m_PopupInterval)
            .AppendCallback([] {})
            .SetTarget(this);
    } else {
        // The object is already inactive: to the eye the popup is gone at once.
        panel->GetTransform().SetLocalScale(glm::vec3(1.f));
        Tweens::Scale(*panel, 0.f, m_PopupInterval).SetEase(Ease::InOutElastic);
    }
}

// Sets only the panel's scale; the object's activity and m_IsShowing stay as they are.
void VoPopupView::ShowImmediately(bool value) {
    if (SceneObject* panel = m_PopupView.Get()) panel->GetTransform().SetLocalScale(glm::vec3(value ? 1.f : 0.f));
}

// ---------------------------------------------------------------- slide

RectTransform* VoSlideView::rectTransform() {
    if (!m_RectTransform) m_RectTransform.Reset(GetComponent<RectTransform>());
    return m_RectTransform.Get();
}

void VoSlideView::StartUp() {
    // The start slide is built toward the end values held now (0 unless the scene set them).
    Show(m_StartWithActive);
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float p = rt->AnchoredPosition().y;
    float h = rt->Size().y;
    // The scene places the view at its hidden position p, with height h. For p = 0 and h = 300,
    // sliding up to show gives 300 shown and 0 hidden; sliding down to show gives -300 shown and 0
    // hidden.
    if (m_SlideUpWithActivation) {
        m_SlideUpEndValue = p + h;
        m_SlideDownEndValue = p;
    } else {
        m_SlideUpEndValue = p;
        m_SlideDownEndValue = p - h;
    }
}

void VoSlideView::Show(bool value) {
    if (m_CurrSeq.IsActive()) m_CurrSeq.Kill();  // stops where it is; its end callbacks do not run
    std::function<void()> activate, deactivate;
    // Without this flag the view only moves, and neither its activity nor m_IsShowing changes.
    if (m_ControlActivation) {
        activate = [this] { VoView::Show(true); };
        deactivate = [this] { VoView::Show(false); };
    }
    // Up is used for showing when the flag is set and for hiding when it is not.
    bool up = value == m_SlideUpWithActivation;
    // Activation goes to the start of the slide and deactivation to its end, so the object is
    // active while it moves in either direction.
    if (up)
        SlideUp(value ? activate : nullptr, value ? nullptr : deactivate);
    else
        SlideDown(value ? activate : nullptr, value ? nullptr : deactivate);
}

void VoSlideView::SlideUp(std::function<void()> startCallback, std::function<void()> finishCallback) {
    Slide(m_SlideUpEndValue, m_SlideUpStartEvent, m_SlideUpEndEvent, std::move(startCallback), std::move(finishCallback));
}

void VoSlideView::SlideDown(std::function<void()> startCallback, std::function<void()> finishCallback) {
    Slide(m_SlideDownEndValue, m_SlideDownStartEvent, m_SlideDownEndEvent, std::move(startCallback), std::move(finishCallback));
}

void VoSlideView::Slide(float end, UIEvent<>& startEvent, UIEvent<>& endEvent, std::function<void()> startCallback,
                        std::function<void()> finishCallback) {
    RectTransform* rt = rectTransform();
    Sequence s = Tweens::NewSequence();
    // The events are captured by reference and belong to this view, so the view must outlive the
    // sequence. The event is raised before the callback, so its listeners run before the activity
    // changes.
    s.AppendCallback([&startEvent, startCallback] {
        startEvent.Invoke();
        if (startCallback) startCallback();
    });
    // With no rectangle the two events still fire, one after the other, without any movement.
    if (rt) s.Append(Tweens::AnchorPosY(*rt, end, 1.f).SetEase(Ease::OutQuint));
    s.AppendCallback([&endEvent, finishCallback] {
        endEvent.Invoke();
        if (finishCallback) finishCallback();
    });
    s.SetTarget(this);
    // Kept so that the next Show can stop this slide before starting its own.
    m_CurrSeq = s;
}
