#pragma once
// The start-up scene's controller: starts the outside services, loads the local save and picks
// the first scene: the lobby once the tutorial was cleared, else major stage 1 of the battle.
#include <string>

#include "engine/core/Component.h"

#include "foundation/LoadingController.h"
#include "foundation/views/VoView.h"

class SplashController : public engine::ComponentT<SplashController> {
public:
    void OnCreated() override;
    void StartUp() override;

    void ChangeMessage(const std::string& key);
    bool CheckTutorialCleared() const;
    void LoadMain();
    void LoadStageWithTutorial();
    // Bound to the terms popup's buttons.
    void AcceptPolicy();
    void CheckPolicyAcception();
    void RemoveCloudDB();

    template <class V>
    void Fields(V& v) {
        v("m_LoadingController", m_LoadingController);
        v("m_PolicyPopupView", m_PolicyPopupView);
        v("termOfServiceURL", termOfServiceURL);
        v("privacyPolicyURL", privacyPolicyURL);
        v("isAcceptingPolicy", isAcceptingPolicy);
    }

    engine::Ref<LoadingController> m_LoadingController;
    engine::Ref<VoPopupView> m_PolicyPopupView;
    std::string termOfServiceURL;
    std::string privacyPolicyURL;
    bool isAcceptingPolicy = false;

private:
    void OnLocalLoadFinished();
};
