#pragma once
// The one message dialog of a scene: a title, OK and Cancel over a dimmed background,
// configured and shown by code:  PopupView::Instance()->Initialize(title, onOk).Show();
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/views/VoView.h"

class PopupView : public engine::ComponentT<PopupView, VoPopupView> {
public:
    using Action = std::function<void()>;

    // The dialog of the current scene (inactive ones too); found again after a scene change,
    // and activated when found. None when the scene has none.
    static PopupView* Instance();

    PopupView& Initialize(const std::string& title, Action okCallback);
    PopupView& Initialize(const std::string& title, std::optional<std::string> okTitle, Action okCallback);
    // A label left as none keeps its current text. Each button's actions are replaced: the
    // given action (if any), then Hide().
    PopupView& Initialize(const std::string& title, std::optional<std::string> okTitle, Action okCallback,
                          std::optional<std::string> cancelTitle, Action cancelCallback);

    using VoPopupView::Show;
    // At the end of this frame: background on and the panel scales in.
    void Show();
    // The same without the scale-in.
    void ShowImmediately();
    void Hide();

    // Takes over the dialogs of ScreenNotices; a removed dialog hands them back (to the log)
    // unless a later dialog has taken them since.
    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override { VoPopupView::StartUp(); }

    template <class V>
    void Fields(V& v) {
        VoPopupView::Fields(v);
        v("m_Background", m_Background);
        v("m_Title", m_Title);
        v("m_OkButton", m_OkButton);
        v("m_CancelButton", m_CancelButton);
        v("m_OkButtonText", m_OkButtonText);
        v("m_CancelButtonText", m_CancelButtonText);
    }

    engine::Ref<engine::CanvasGroup> m_Background;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Button> m_OkButton, m_CancelButton;
    engine::Ref<engine::Text> m_OkButtonText, m_CancelButtonText;

private:
    static inline engine::Ref<PopupView> s_Instance;
    static inline engine::Ref<PopupView> s_Registered;  // the dialog whose handler is in place
};
