#pragma once
// The start-up scene's controller: starts the outside services, applies the graphics default,
// loads the local save and picks the first scene: the lobby once the tutorial was cleared, else
// major stage 1 of the battle. The terms popup never holds the scene change up.
#include <string>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

#include "foundation/LoadingController.h"
#include "foundation/views/VoView.h"
#include "lobby/SettingViewController.h"

class SplashController : public engine::ComponentT<SplashController> {
public:
    void OnCreated() override;
    void StartUp() override;

    void ChangeMessage(const std::string& key);
    bool CheckTutorialCleared() const;
    void LoadMain();
    void LoadStageWithTutorial();
    // Bound to the terms popup's buttons.
    void ShowTermOfService();
    void ShowPrivacyPolicy();
    void AcceptPolicy();
    void CheckPolicyAcception();
    void RemoveCloudDB();
    // Waits until the terms are accepted, then makes the same scene choice as the start.
    engine::Routine LoadNextSceneWhenAcceptingPolicy();

    template <class V>
    void Fields(V& v) {
        v("m_LoadingController", m_LoadingController);
        v("m_SettingViewController", m_SettingViewController);
        v("m_PolicyPopupView", m_PolicyPopupView);
        v("termOfServiceURL", termOfServiceURL);
        v("privacyPolicyURL", privacyPolicyURL);
        v("isAcceptingPolicy", isAcceptingPolicy);
    }

    engine::Ref<LoadingController> m_LoadingController;
    // Used only for its graphics default.
    engine::Ref<SettingViewController> m_SettingViewController;
    engine::Ref<VoPopupView> m_PolicyPopupView;
    std::string termOfServiceURL = "https://stagewalker.example/terms";
    std::string privacyPolicyURL = "https://stagewalker.example/privacy";
    bool isAcceptingPolicy = false;

private:
    void OnLocalLoadFinished();
};
