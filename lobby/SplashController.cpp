/*
 * Takes the player from launch to the first playable scene. StartUp applies the default quality,
 * asks the synchronizer for the local save and goes on in OnLocalLoadFinished, where the
 * CLEAR_TUTORIAL setting decides between LoadMain and LoadStageWithTutorial. The terms methods
 * form a separate path around isAcceptingPolicy, which AcceptPolicy sets and
 * LoadNextSceneWhenAcceptingPolicy waits for.
 */
#include "lobby/SplashController.h"

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/services/Browser.h"
#include "foundation/LoadingController.h"
#include "foundation/LocalizationManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/services/NotificationManager.h"
#include "foundation/views/VoView.h"
#include "playerdata/CloudDataSynchronizer.h"

void SplashController::OnCreated() {
    // Its first use starts the analytics, social and attribution services.
    AnalyticsManager::Instance();
}

void SplashController::StartUp() {
    if (SettingViewController* settings = m_SettingViewController.Get()) settings->LoadDefaultQualitySetting();
    // If the component is gone when the load finishes, the Ref tests false and the callback does
    // nothing.
    engine::Ref<SplashController> self(this);
    CloudDataSynchronizer* sync = CloudDataSynchronizer::Instance();
    if (!sync) {
        engine::Log::Error("SplashController - the scene has no CloudDataSynchronizer");
        // Without a synchronizer no save is loaded, but the scene choice still runs, so the splash
        // does not hang.
        OnLocalLoadFinished();
        return;
    }
    sync->LoadDBFromLocal([self] {
        if (self) self->OnLocalLoadFinished();
    });
}

void SplashController::OnLocalLoadFinished() {
    ChangeMessage("UI_LOADING_MESSAGE");
    if (CheckTutorialCleared())
        LoadMain();
    else
        LoadStageWithTutorial();
}

void SplashController::ChangeMessage(const std::string& key) {
    if (LoadingController* loader = m_LoadingController.Get())
        loader->ChangeMessage(LocalizationManager::Instance().LocalizedText(key));
}

bool SplashController::CheckTutorialCleared() const { return engine::Settings::GetInt("CLEAR_TUTORIAL", 0) == 1; }

void SplashController::LoadMain() {
    if (LoadingController* loader = m_LoadingController.Get()) loader->LoadScene("1.Main");
}

void SplashController::LoadStageWithTutorial() {
    // Set before LoadScene, so the stage number is in place when the battle starts.
    StaticParams::SetValue("majorStage", BoxedValue(1));
    if (LoadingController* loader = m_LoadingController.Get()) loader->LoadScene("2.InGame");
}

void SplashController::ShowTermOfService() { engine::Browser::OpenURL(termOfServiceURL); }

void SplashController::ShowPrivacyPolicy() { engine::Browser::OpenURL(privacyPolicyURL); }

engine::Routine SplashController::LoadNextSceneWhenAcceptingPolicy() {
    // The lambda holds a raw this, so the component must outlive the wait.
    co_await engine::WaitUntil{[this] { return isAcceptingPolicy; }};
    if (CheckTutorialCleared())
        LoadMain();
    else
        LoadStageWithTutorial();
}

void SplashController::AcceptPolicy() {
    // Set first and without needing a synchronizer, so the waiting routine is released even when
    // the acceptance can't be stored.
    isAcceptingPolicy = true;
    if (CloudDataSynchronizer* sync = CloudDataSynchronizer::Instance()) sync->SetPolicyAcception(true);
    if (VoPopupView* popup = m_PolicyPopupView.Get()) popup->Show(false);
    AnalyticsManager::Instance().LogEvent("accept_term_of_service");
    NotificationManager::Instance().ScheduleLongTimeNoSeeNotification();
}

void SplashController::CheckPolicyAcception() {
    // Without a synchronizer the flag keeps its present value.
    if (CloudDataSynchronizer* sync = CloudDataSynchronizer::Instance()) isAcceptingPolicy = sync->GetPolicyAcception();
    if (!isAcceptingPolicy)
        if (VoPopupView* popup = m_PolicyPopupView.Get()) popup->Show(true);
}

void SplashController::RemoveCloudDB() {
    if (CloudDataSynchronizer* sync = CloudDataSynchronizer::Instance()) sync->Remove();
}
