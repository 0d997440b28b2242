#pragma once
// The battle's settings holder: configures the engine for the battle, pauses and resumes the
// game for the pause buttons and keeps the saved run when the game goes to the background.
#include "engine/core/Component.h"
#include "foundation/views/VoView.h"

class GameManager : public engine::ComponentT<GameManager> {
public:
    void StartUp() override;
    void Pause();
    void Resume();
    void OnAppPause(bool paused) override;

    template <class V>
    void Fields(V& v) {
        v("m_PauseView", m_PauseView);
    }

    engine::Ref<VoView> m_PauseView;
};
