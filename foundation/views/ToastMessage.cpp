#include "foundation/views/ToastMessage.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiTweens.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ScreenNotices.h"
#include "foundation/services/ServiceToast.h"

using namespace engine;

ToastMessage* ToastMessage::Instance() {
    ToastMessage* cached = s_Instance.Get();
    Scene* scene = cached ? cached->Owner().GetScene() : nullptr;
    if (!cached || !scene || scene->Unloaded()) {
        cached = FindObjectOfType<ToastMessage>();
        s_Instance.Reset(cached);
    }
    return cached;
}

void ToastMessage::OnCreated() {
    // Services without a view of their own show toasts through these. The handlers hold no
    // pointer: each ask finds the live toast of the current scene.
    s_Registered.Reset(this);
    ScreenNotices::SetToastHandler([](const std::string& key, float seconds) {
        if (ToastMessage* t = ToastMessage::Instance())
            t->ShowWithLocalizedKey(key, seconds);
        else
            Log::Info("ToastMessage - no toast in this scene: {0}", key);
    });
    ServiceToast::SetPresenter([](const std::string& message, float seconds) {
        if (ToastMessage* t = ToastMessage::Instance())
            t->Show(message, seconds);
        else
            Log::Info("ToastMessage - no toast in this scene: {0}", message);
    });
}

void ToastMessage::OnRemoved() {
    // Only the toast that installed the handlers takes them away: on a scene change the new
    // scene's toast may already have installed its own.
    if (s_Registered.Get() != this) return;
    s_Registered.Reset();
    ScreenNotices::SetToastHandler(nullptr);
    ServiceToast::SetPresenter(nullptr);
}

void ToastMessage::StartUp() {
    std::string notices = ScreenNotices::TakeFirstScreenNotices();
    if (notices.empty()) return;
    // A notice naming files takes several lines: the strip grows for it, then shrinks back.
    RectTransform* rect = Owner().GetComponent<RectTransform>();
    if (rect) {
        glm::vec2 size = rect->SizeDelta();
        rect->SetSizeDelta({size.x, std::max(size.y, kFirstScreenNoticeHeight)});
        Sequence restore = Tweens::NewSequence();
        restore.AppendInterval(kFirstScreenNoticeSeconds + 0.7f);
        restore.AppendCallback([rect, size] { rect->SetSizeDelta(size); });
        restore.SetTarget(this);
    }
    Show(notices, kFirstScreenNoticeSeconds);
}

void ToastMessage::OnActivated() {
    if (CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(0);
}

void ToastMessage::Show(const std::string& message, float interval) {
    if (blockToast) return;
    if (Text* t = text.Get()) t->SetText(message);
    CanvasGroup* g = canvasGroup.Get();
    Sequence s = Tweens::NewSequence();
    // The block is set by the sequence's first step, so two asks in one frame both run.
    s.AppendCallback([this] { blockToast = true; });
    if (g) s.Append(Tweens::Fade(*g, 1.f, 0.3f).SetEase(Ease::OutExpo));
    s.AppendInterval(interval);
    if (g) s.Append(Tweens::Fade(*g, 0.f, 0.3f));
    s.AppendCallback([this] { blockToast = false; });
    s.SetTarget(this);
}

void ToastMessage::ShowWithLocalizedKey(const std::string& key, float interval) {
    Show(LocalizationManager::Instance().LocalizedText(key), interval);
}
