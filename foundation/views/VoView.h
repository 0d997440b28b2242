#pragma once
// The three bases every screen, panel and popup derives from, so each appears and disappears
// the same way: `VoView` (activation, optionally with a fade of its canvas group), `VoPopupView`
// (its panel scales in) and `VoSlideView` (slides up or down instead). An override of a hook or
// of `Show` calls the base operation.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "foundation/LoadingParts.h"

class VoView : public engine::ComponentT<VoView>,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public ILoadingView {
public:
    bool isShowing() const { return m_IsShowing; }

    // Activates (true) or deactivates the view's object.
    virtual void Show(bool value);
    // Fades the canvas group in from 0 (activating first) or out (deactivating at the end),
    // over `duration` seconds of game time with an out-cubic ease.
    void ShowWithFade(bool value, float duration) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    // Runs m_OnTouch.
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // Finds or adds the canvas group.
    void OnCreated() override;
    // Subclasses remove their bus listeners here.
    void OnRemoved() override {}
    // Show(m_StartWithActive), through the virtual Show.
    void StartUp() override;

    engine::CanvasGroup* canvasGroup() const { return m_CanvasGroup.Get(); }

    template <class V>
    void Fields(V& v) {
        v("m_StartWithActive", m_StartWithActive);
        v("m_CanvasGroup", m_CanvasGroup);
    }

    bool m_StartWithActive = true;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::UIEvent<> m_OnTouch;

protected:
    bool m_IsShowing = false;
};

class VoPopupView : public engine::ComponentT<VoPopupView, VoView> {
public:
    static constexpr float m_PopupInterval = 0.3f;

    void StartUp() override;
    // The base Show, then the panel scales in (0 to 1, out-back) or out (1 to 0, in-out-elastic).
    void Show(bool value) override;
    // The panel at scale 1 or 0 at once; activation is left alone.
    void ShowImmediately(bool value);

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_PopupView", m_PopupView);
    }

    engine::Ref<engine::SceneObject> m_PopupView;  // the panel that scales
};

class VoSlideView : public engine::ComponentT<VoSlideView, VoView> {
public:
    VoSlideView() { m_StartWithActive = true; }

    engine::RectTransform* rectTransform();
    // A slide view is not faded: no canvas group is looked up or added.
    void OnCreated() override {}
    void StartUp() override;
    void Show(bool value) override;
    // The callbacks may be none.
    void SlideUp(std::function<void()> startCallback, std::function<void()> finishCallback);
    void SlideDown(std::function<void()> startCallback, std::function<void()> finishCallback);

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_SlideUpWithActivation", m_SlideUpWithActivation);
        v("m_ControlActivation", m_ControlActivation);
        v("m_SlideUpEndValue", m_SlideUpEndValue);
        v("m_SlideDownEndValue", m_SlideDownEndValue);
    }

    engine::Sequence m_CurrSeq;
    bool m_SlideUpWithActivation = true;
    bool m_ControlActivation = true;
    engine::Ref<engine::RectTransform> m_RectTransform;
    // Anchored vertical positions (canvas units), the same space the slide moves in.
    float m_SlideUpEndValue = 0;
    float m_SlideDownEndValue = 0;
    engine::UIEvent<> m_SlideUpStartEvent, m_SlideUpEndEvent, m_SlideDownStartEvent, m_SlideDownEndEvent;

private:
    void Slide(float end, engine::UIEvent<>& startEvent, engine::UIEvent<>& endEvent, std::function<void()> startCallback,
               std::function<void()> finishCallback);
};
