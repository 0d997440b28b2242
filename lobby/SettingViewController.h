#pragma once
// The settings tab's switches (music, effects, vibration, language, graphics quality), the
// cloud-save buttons, the terms and privacy addresses and the restore of store purchases.
// Its graphics default also runs in the start-up scene, where it has no toggles and no cloud
// service: every reference here may be absent.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "foundation/views/Toggles.h"
#include "playerdata/CloudServiceManager.h"

class SettingViewController : public engine::ComponentT<SettingViewController> {
public:
    // Screen widths by quality level (index 0..2); any other level gets kOtherWidth.
    static constexpr int kTargetWidths[3] = {520, 800, 1080};
    static constexpr int kOtherWidth = 900;
    // The score each threshold is multiplied by, for 1920 x 1080 pixels.
    static constexpr double kPixelFactor = 65.808;

    void OnCreated() override;
    void OnRemoved() override;

    // Sets every switch from the stored settings through its set operation, so each bound
    // handler runs and writes its value back; then the version text and CheckLogin.
    void LoadSetting();
    // Save and load shown while the cloud store is started, the sign-in button otherwise; the
    // other platform's button always hidden.
    void CheckLogin();

    void ToggleMusic(bool on);
    void ToggleSFX(bool on);
    void ToggleVibration(bool on);
    void ToggleLanguage(int index);
    void ToggleGraphicQuality(int level);
    void ChangeResolution(int level);
    void SetScreenResolution(int targetWidth);
    // The stored "QUALITY", or the device's automatic level when none is stored.
    void LoadDefaultQualitySetting();
    static int AutoChooseQualityLevel();
    static int TargetWidth(int level);

    void ShowTermOfService();
    void ShowPrivacyPolicy();
    void RestorePurchases();
    // The cloud buttons.
    void SaveToCloud();
    void LoadFromCloud();
    void SignIn();

    template <class V>
    void Fields(V& v) {
        v("m_CloudServiceManager", m_CloudServiceManager);
        v("bgmToggle", bgmToggle);
        v("sfxToggle", sfxToggle);
        v("vibrationToggle", vibrationToggle);
        v("languageToggle", languageToggle);
        v("qualityToggle", qualityToggle);
        v("version", version);
        v("m_SaveLoadButtons", m_SaveLoadButtons);
        v("m_GooglePlayButton", m_GooglePlayButton);
        v("m_AppstoreButton", m_AppstoreButton);
        v("termOfServiceURL", termOfServiceURL);
        v("privacyPolicyURL", privacyPolicyURL);
    }

    engine::Ref<CloudServiceManager> m_CloudServiceManager;
    engine::Ref<UIToggle> bgmToggle, sfxToggle, vibrationToggle;
    engine::Ref<UIMultiToggle> languageToggle, qualityToggle;
    engine::Ref<engine::Text> version;
    engine::Ref<engine::SceneObject> m_SaveLoadButtons, m_GooglePlayButton, m_AppstoreButton;
    std::string termOfServiceURL = "https://stagewalker.example/terms";
    std::string privacyPolicyURL = "https://stagewalker.example/privacy";
};
