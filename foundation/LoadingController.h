#pragma once
// Performs every change between the three scenes (except the restart after a cloud restore): it
// shows the loading view, loads the next scene asynchronously, drives the loading bar and the
// loading message, and lets the new scene replace this one as soon as it has loaded. Reached
// through a reference on the scene's objects (`LoadScene`) or through the event "LOAD_SCENE".
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

class ILoadingView;
class ILoadingBar;
class ILoadingText;

class LoadingController : public engine::ComponentT<LoadingController> {
public:
    template <class V>
    void Fields(V& v) {
        v("m_LoadingView", m_LoadingView);
        v("m_LoadingProgressBar", m_LoadingProgressBar);
        v("m_LoadingMessage", m_LoadingMessage);
    }

    // `onProgress` gets the scaled progress at every poll; `finishCallback` runs when it reaches 1.
    void LoadScene(const std::string& name, std::function<void(float)> onProgress = nullptr,
                   std::function<void()> finishCallback = nullptr);
    void ChangeMessage(const std::string& msg);

    void StartUp() override;
    void OnRemoved() override;

    // Scene-set; each may be none. A component that implements the matching interface of
    // LoadingParts.h (the view's object is what gets activated).
    engine::Ref<engine::Component> m_LoadingView;
    engine::Ref<engine::Component> m_LoadingProgressBar;
    engine::Ref<engine::Component> m_LoadingMessage;
    bool m_ShowMessage = false;

    // 1 / 0.9 in single precision: the engine reports 0 to 0.9 while loading.
    static constexpr float kProgressScale = 1.1111112f;
    static constexpr float kFadeSeconds = 0.33f;

private:
    static engine::Routine LoadRoutine(LoadingController* self, engine::Ref<LoadingController> alive, std::string name,
                                       std::function<void(float)> onProgress, std::function<void()> finishCallback);
    ILoadingView* View() const;
    ILoadingBar* Bar() const;
    ILoadingText* Message() const;
    bool m_Listening = false;
};
