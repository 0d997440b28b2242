/*
 * Configures and shows a scene's message dialog. Initialize sets texts and button actions, and
 * Show or ShowImmediately then starts a coroutine that activates the object, waits for the end of
 * the frame and brings up background and panel. OnCreated also makes the dialog available to
 * ScreenNotices, whose requests take the same path through Instance and Initialize.
 */
#include "foundation/views/PopupView.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/ScreenNotices.h"

using namespace engine;

namespace {
// Takes its arguments by value, so they are copied into the coroutine's frame and remain valid
// after the caller has returned.
Routine ShowRoutine(Ref<PopupView> view, bool immediate) {
    if (!view) co_return;
    view->Owner().SetActive(true);
    co_await EndOfFrame{};
    // The dialog may have been destroyed during the wait, for example by a scene change, so the
    // Ref is tested again.
    if (!view) co_return;
    if (CanvasGroup* bg = view->m_Background.Get()) bg->Owner().SetActive(true);
    // The base class is named explicitly because PopupView's own ShowImmediately() takes no
    // argument and would start this routine again.
    if (immediate)
        view->VoPopupView::ShowImmediately(true);
    else
        view->Show(true);
}
}  // namespace

PopupView* PopupView::Instance() {
    PopupView* cached = s_Instance.Get();
    // A dialog can still exist while its scene already counts as unloaded, so a live pointer alone
    // is not enough to keep the cache.
    Scene* scene = cached ? cached->Owner().GetScene() : nullptr;
    if (!cached || !scene || scene->Unloaded()) {
        cached = FindObjectOfType<PopupView>(true);
        s_Instance.Reset(cached);
        if (cached) cached->Owner().SetActive(true);
    }
    return cached;
}

void PopupView::OnCreated() {
    VoPopupView::OnCreated();
    // Services without a view of their own ask for a dialog through ScreenNotices. The handler
    // holds no pointer: each ask finds the dialog of the current scene.
    s_Registered.Reset(this);
    ScreenNotices::SetDialogHandler([](const std::string& title, std::function<void()> onOk) {
        if (PopupView* p = PopupView::Instance())
            p->Initialize(title, std::move(onOk)).Show();
        else
            Log::Info("PopupView - no dialog in this scene: {0}", title);
    });
}

void PopupView::OnRemoved() {
    VoPopupView::OnRemoved();
    if (s_Registered.Get() != this) return;  // a later scene's dialog has taken over
    s_Registered.Reset();
    ScreenNotices::SetDialogHandler(nullptr);
}

PopupView& PopupView::Initialize(const std::string& title, Action okCallback) {
    // Without cancel arguments the Cancel button keeps its label, but it still loses any earlier
    // callback and simply hides the dialog.
    return Initialize(title, std::nullopt, std::move(okCallback), std::nullopt, nullptr);
}

PopupView& PopupView::Initialize(const std::string& title, std::optional<std::string> okTitle, Action okCallback) {
    return Initialize(title, std::move(okTitle), std::move(okCallback), std::nullopt, nullptr);
}

PopupView& PopupView::Initialize(const std::string& title, std::optional<std::string> okTitle, Action okCallback,
                                 std::optional<std::string> cancelTitle, Action cancelCallback) {
    if (Text* t = m_Title.Get()) t->SetText(title);
    if (okTitle)
        if (Text* t = m_OkButtonText.Get()) t->SetText(*okTitle);
    // The button listeners hold a Ref because the caller's action runs before the hide and may
    // remove this dialog.
    Ref<PopupView> self(this);
    if (Button* ok = m_OkButton.Get()) {
        // The dialog is reused, so without this an earlier request's action would run again on the
        // next click.
        ok->onClick.RemoveAllListeners();
        if (okCallback) ok->onClick.AddListener(okCallback);
        ok->onClick.AddListener([self] {
            if (self) self->Hide();
        });
    }
    if (cancelTitle)
        if (Text* t = m_CancelButtonText.Get()) t->SetText(*cancelTitle);
    if (Button* cancel = m_CancelButton.Get()) {
        cancel->onClick.RemoveAllListeners();
        if (cancelCallback) cancel->onClick.AddListener(cancelCallback);
        cancel->onClick.AddListener([self] {
            if (self) self->Hide();
        });
    }
    return *this;
}

void PopupView::Show() { CoroutineWorker::Run(ShowRoutine(Ref<PopupView>(this), false)); }

void PopupView::ShowImmediately() { CoroutineWorker::Run(ShowRoutine(Ref<PopupView>(this), true)); }

void PopupView::Hide() {
    // The background is switched off separately and at once, without waiting for the panel.
    if (CanvasGroup* bg = m_Background.Get()) bg->Owner().SetActive(false);
    Show(false);
}
