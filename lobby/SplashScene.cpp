#include "lobby/SplashScene.h"

#include "engine/core/Scene.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/LoadingController.h"
#include "foundation/LoadingScreen.h"
#include "foundation/views/UiBuild.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SettingViewController.h"
#include "lobby/SplashController.h"
#include "playerdata/CloudDataSynchronizer.h"

using engine::Color;

namespace {

// The terms popup: the message, the two addresses and the accept button. It starts hidden;
// nothing waits for it.
VoPopupView& BuildTermsPopup(engine::SceneObject& canvas, SplashController& controller) {
    engine::SceneObject* panel = nullptr;
    engine::SceneObject& root = LobbyUi::PopupFrame(canvas, "TermsPopup", {940, 900}, "UI_SPLASH_TERMS_TITLE", &panel);
    engine::SceneObject& message = UiBuild::Rect(*panel, "Message", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 80}, {-100, -420});
    LobbyUi::AddLocalizedLabel(message, "UI_SPLASH_TERMS_MESSAGE", 40, LobbyUi::kTextColor);
    engine::Ref<SplashController> c(&controller);
    LobbyUi::AddButton(*panel, "Terms", {0.5f, 0}, {-215, 260}, {400, 110}, "button_grey", "UI_MAIN_SETTING_TERMS", 36)
        .onClick.AddListener([c] { if (c) c->ShowTermOfService(); });
    LobbyUi::AddButton(*panel, "Privacy", {0.5f, 0}, {215, 260}, {400, 110}, "button_grey", "UI_MAIN_SETTING_PRIVACY", 36)
        .onClick.AddListener([c] { if (c) c->ShowPrivacyPolicy(); });
    LobbyUi::AddButton(*panel, "Accept", {0.5f, 0}, {0, 110}, {600, 120}, "button_green", "UI_SPLASH_TERMS_ACCEPT", 44)
        .onClick.AddListener([c] { if (c) c->AcceptPolicy(); });
    auto* popup = root.AddComponent<VoPopupView>();
    popup->m_StartWithActive = false;
    popup->m_PopupView = panel;
    return *popup;
}

}  // namespace

// The structure only: colours, places, sizes and the bar's timings are in
// assets/scenes/0.Splash.json, applied once this builder has run.
void BuildSplashScene(engine::Scene& scene) {
    // The synchronizer's start registers it as the instance; it must run before the controller's.
    scene.CreateObject("CloudDataSynchronizer").AddComponent<CloudDataSynchronizer>();
    scene.CreateObject("CoroutineWorker").AddComponent<CoroutineWorker>();
    // Only for its graphics default: no switches, no cloud service here.
    auto* settings = scene.CreateObject("SettingViewController").AddComponent<SettingViewController>();

    engine::SceneObject& canvas = UiBuild::Canvas(scene, "Canvas");
    UiBuild::AddImage(UiBuild::Fill(canvas, "Background"), Color::Black());
    UiBuild::AddLabel(UiBuild::Centered(canvas, "Title", {0.5f, 0.5f}, {0, 0}, {1000, 200}), "Stagewalker", 60,
                      Color::White());

    LoadingController& loader = BuildLoadingScreen(scene);
    auto* controller = scene.CreateObject("SplashController").AddComponent<SplashController>();
    controller->m_LoadingController = &loader;
    controller->m_SettingViewController = settings;
    controller->m_PolicyPopupView = &BuildTermsPopup(canvas, *controller);
}
