#pragma once
// The message strip of a scene: fades in, stays a while, fades out. A message asked for while
// one is on screen is dropped, not queued.
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

class ToastMessage : public engine::ComponentT<ToastMessage> {
public:
    // The toast of the current scene (active ones only), found again after a scene change.
    static ToastMessage* Instance();

    // Fades in over 0.3 s (out-expo), stays `interval` seconds, fades out over 0.3 s.
    void Show(const std::string& message, float interval);
    void ShowWithLocalizedKey(const std::string& key, float interval);
    // Long enough to read a path.
    static constexpr float kFirstScreenNoticeSeconds = 8.f;
    static constexpr float kFirstScreenNoticeHeight = 520.f;  // canvas units

    // Takes over the toasts of ScreenNotices and ServiceToast; a removed toast hands them back
    // (to the log) unless a later toast has taken them since.
    void OnCreated() override;
    void OnActivated() override;
    // Shows what the start found and could not tell yet (ScreenNotices::TellOnFirstScreen).
    void StartUp() override;
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        v("canvasGroup", canvasGroup);
        v("text", text);
    }

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> text;
    bool blockToast = false;  // a message is on screen

private:
    static inline engine::Ref<ToastMessage> s_Instance;
    static inline engine::Ref<ToastMessage> s_Registered;  // the toast whose handlers are in place
};
