/*
 * Runs a scene change as one routine, started by a direct LoadScene call or by the LOAD_SCENE
 * event that StartUp registers for. The routine fades in the loading view, starts the asynchronous
 * load and polls it frame by frame, passing scaled progress to the bar and to onProgress. When
 * that progress reaches 1, the new scene is allowed to activate. View, bar and text may each be
 * absent.
 */
#include "foundation/LoadingController.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "foundation/EventManager.h"
#include "foundation/LoadingParts.h"
#include "foundation/LocalizationManager.h"
#include "foundation/StaticParams.h"

// The cast gives null both for an unset reference and for a component lacking the interface, so
// callers test the result.
ILoadingView* LoadingController::View() const { return dynamic_cast<ILoadingView*>(m_LoadingView.Get()); }
ILoadingBar* LoadingController::Bar() const { return dynamic_cast<ILoadingBar*>(m_LoadingProgressBar.Get()); }
ILoadingText* LoadingController::Message() const { return dynamic_cast<ILoadingText*>(m_LoadingMessage.Get()); }

void LoadingController::StartUp() {
    engine::Ref<LoadingController> self(this);
    EventManager::Instance().Listen("LOAD_SCENE", engine::AnyRef(this),
                                    [self](const std::string&, const engine::AnyRef&, const BoxedValue& param) {
                                        if (!self) return;
                                        // AsText would throw on another kind, and that exception
                                        // would end the broadcast for the listeners after this
                                        // one.
                                        if (param.GetKind() != BoxedValue::Kind::Text) {
                                            engine::Log::Error("LoadingController - LOAD_SCENE without a scene name");
                                            return;
                                        }
                                        self->LoadScene(param.AsText());
                                    });
    m_Listening = true;
    m_ShowMessage = false;
    if (ILoadingBar* bar = Bar()) {
        bar->SetMaxValue(1);
        bar->SetValue(0);
    }
}

void LoadingController::OnRemoved() {
    // If StartUp never ran, Unlisten could warn about a key the bus has never seen.
    if (m_Listening) EventManager::Instance().Unlisten("LOAD_SCENE", engine::AnyRef(this));
    m_Listening = false;
}

void LoadingController::ChangeMessage(const std::string& msg) {
    if (ILoadingText* text = Message()) text->SetText(msg);
}

void LoadingController::LoadScene(const std::string& name, std::function<void(float)> onProgress,
                                  std::function<void()> finishCallback) {
    StartRoutine(LoadRoutine(this, engine::Ref<LoadingController>(this), name, std::move(onProgress),
                             std::move(finishCallback)));
}

// The name and callbacks are taken by value because the routine outlives the call that started it;
// a reference could dangle after the first wait.
engine::Routine LoadingController::LoadRoutine(LoadingController* self, engine::Ref<LoadingController> alive,
                                               std::string name, std::function<void(float)> onProgress,
                                               std::function<void()> finishCallback) {
    // The routine belongs to the controller and stops with it; `alive` guards the steps after
    // each wait all the same.
    if (self->View()) {
        self->m_LoadingView->Owner().SetActive(true);
        co_await engine::NextFrame{};
        if (!alive) co_return;
        // Looked up again because the view may have gone during the wait.
        if (ILoadingView* shown = self->View()) shown->ShowWithFade(true, kFadeSeconds);
        co_await engine::WaitSeconds{kFadeSeconds};
        if (!alive) co_return;
    }

    // An unknown name is the engine's logged error; there is then nothing to poll.
    std::shared_ptr<engine::AsyncSceneLoad> op = engine::Engine::Get().Scenes().LoadSceneAsync(name);
    if (!op) co_return;

    while (!op->isDone) {
        // A reported 0.9 becomes 1, and 0.81 about 0.9. The factor lies slightly above 1 / 0.9;
        // the next lower float would leave 0.9f just under 1, and the check below would not pass.
        float p = op->progress * kProgressScale;
        if (ILoadingBar* bar = self->Bar()) bar->UpdateValueWithNoAnimation(p);
        if (onProgress) onProgress(p);
        // The flag is set whatever the scene name, so the message is chosen at the first poll past
        // the threshold and not again on later frames.
        if (p >= 0.9f && !self->m_ShowMessage) {
            self->m_ShowMessage = true;
            if (name == "1.Main") {
                self->ChangeMessage(LocalizationManager::Instance().LocalizedText("UI_LOADING_MESSAGE_COMPLETE"));
            } else if (name == "2.InGame" && StaticParams::GetValue("majorStage", 0).AsInt() == 0) {
                self->ChangeMessage(LocalizationManager::Instance().LocalizedText("UI_LOADING_MESSAGE_TUTORIAL"));
            }
        }
        if (p >= 1.f) {
            // Comes first, so the callback's work is done before the new scene may take over.
            if (finishCallback) finishCallback();
            op->allowSceneActivation = true;
        }
        co_await engine::NextFrame{};
        if (!alive) co_return;
    }
}
