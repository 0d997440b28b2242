/*
 * Turns pausing on and off with one flag that drives the camera, the used cards and the hint
 * canvas, and leaves the run for the lobby once a dialog is confirmed.
 */
#include "battle/PauseView.h"

#include "battle/actors/ActorManager.h"
#include "battle/actors/MainCameraController.h"
#include "battle/savedrun/PlayDataDatabase.h"
#include "battle/stage/StageManager.h"
#include "engine/platform/Settings.h"
#include "foundation/LocalizationManager.h"
#include "foundation/views/PopupView.h"

void PauseView::Show(bool value) {
    VoView::Show(value);
    if (MainCameraController* camera = MainCameraController::Instance()) camera->Pause(value);
    if (VoView* used = m_UsedCardView.Get()) {
        // The object is switched on even when hiding, so that Show(false) also runs on an active
        // card view.
        used->Owner().SetActive(true);
        used->Show(value);
    }
    if (engine::Canvas* hints = m_HintCanvas.Get()) hints->SetEnabled(!value);
    Owner().SetActive(value);
}

void PauseView::GoToLobby() {
    PopupView* dialog = PopupView::Instance();
    if (!dialog) return;
    // Captures nothing and looks each singleton up when it runs, so the answer does not depend on
    // this view still existing.
    auto leave = [] {
        engine::Settings::SetInt("CLEAR_TUTORIAL", 1);
        PlayDataDatabase::Instance().Clear();
        if (ActorManager* actors = ActorManager::Instance()) actors->PauseAll(true);
        if (StageManager* stage = StageManager::Instance()) stage->LoadMain();
    };
    // The game stands at time scale 0 here, where the panel's scale-in would never run.
    dialog->Initialize(LocalizationManager::Instance().LocalizedText("INGAME_PAUSE_GO_LOBBY"), std::nullopt, leave,
                          std::nullopt, nullptr)
        .ShowImmediately();
}
