/*
 * Moves settings between the stored values, the switches and the systems they affect. Loading sets
 * the switches, whose handlers are the Toggle methods here; those apply the value where there is
 * something to apply and store it again. The quality path can also run without any switch,
 * choosing a level from the device's numbers. The cloud buttons follow the service's state, which
 * is read on each load and whenever the initialize event arrives.
 */
#include "lobby/SettingViewController.h"

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TextFormat.h"
#include "engine/services/Browser.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "lobby/shop/IAPManager.h"

void SettingViewController::OnCreated() {
    engine::Ref<SettingViewController> self(this);
    // The name and the owner given here are the pair OnRemoved uses to unregister, so the two
    // calls have to stay alike.
    EventManager::Instance().Listen("CLOUD_SERVICE_INITIALIZE", engine::AnyRef(this),
                                    [self](const std::string&, const engine::AnyRef&, const BoxedValue&) {
                                        if (self) self->CheckLogin();
                                    });
}

void SettingViewController::OnRemoved() {
    EventManager::Instance().Unlisten("CLOUD_SERVICE_INITIALIZE", engine::AnyRef(this));
}

void SettingViewController::LoadSetting() {
    using engine::Settings;
    // With nothing stored, music, effects and vibration count as on. Any stored number other than
    // 1 reads as off.
    if (UIToggle* t = bgmToggle.Get()) t->SetIsOn(Settings::GetInt("BGM_ON", 1) == 1);
    if (UIToggle* t = sfxToggle.Get()) t->SetIsOn(Settings::GetInt("SFX_ON", 1) == 1);
    if (UIToggle* t = vibrationToggle.Get()) t->SetIsOn(Settings::GetInt("VIBRATION", 1) == 1);
    // Stored as a string but shown by index. With nothing stored, the system language is used.
    if (UIMultiToggle* t = languageToggle.Get())
        t->SetIdx(LocalizationManager::ConvertStringToInt(
            Settings::GetString("LANGUAGE", LocalizationManager::GetSystemLanguage())));
    if (UIMultiToggle* t = qualityToggle.Get()) t->SetIdx(Settings::GetInt("QUALITY", 0));
    if (engine::Text* v = version.Get())
        v->SetText(engine::Format(LocalizationManager::Instance().LocalizedText("UI_MAIN_SETTING_VERSION"),
                                  engine::Application::version()));
    CheckLogin();
}

void SettingViewController::CheckLogin() {
    const CloudServiceManager* cloud = m_CloudServiceManager.Get();
    // An absent service counts as not ready, which brings up the sign-in button.
    const bool ready = cloud && cloud->m_IsInitialized;
    if (engine::SceneObject* o = m_SaveLoadButtons.Get()) o->SetActive(ready);
    if (engine::SceneObject* o = m_GooglePlayButton.Get()) o->SetActive(!ready);
    if (engine::SceneObject* o = m_AppstoreButton.Get()) o->SetActive(false);
}

void SettingViewController::ToggleMusic(bool on) {
    // Without a sound manager the choice is still stored.
    if (SoundManager* sound = SoundManager::Instance()) sound->ChangeBGMVolume(on ? 1.f : 0.f);
    engine::Settings::SetInt("BGM_ON", on ? 1 : 0);
}

void SettingViewController::ToggleSFX(bool on) {
    if (SoundManager* sound = SoundManager::Instance()) sound->ChangeSFXVolume(on ? 1.f : 0.f);
    engine::Settings::SetInt("SFX_ON", on ? 1 : 0);
}

void SettingViewController::ToggleVibration(bool on) {
    // Written twice: to StaticParams for the running game and to the settings for later starts.
    StaticParams::SetValue("VIBRATION", BoxedValue(on));
    engine::Settings::SetInt("VIBRATION", on ? 1 : 0);
}

void SettingViewController::ToggleLanguage(int index) {
    // Only stores the choice; no text on screen is changed from here.
    engine::Settings::SetString("LANGUAGE", LocalizationManager::ConvertIntToString(index));
}

void SettingViewController::ToggleGraphicQuality(int level) {
    // Applies the level and the matching screen width before storing it. LoadDefaultQualitySetting
    // comes through here too, so an automatically chosen level is stored and found again at the
    // next start.
    engine::QualitySettings::SetQualityLevel(level);
    SetScreenResolution(TargetWidth(level));
    engine::Settings::SetInt("QUALITY", level);
}

void SettingViewController::ChangeResolution(int level) { SetScreenResolution(TargetWidth(level)); }

int SettingViewController::TargetWidth(int level) {
    return level >= 0 && level < 3 ? kTargetWidths[level] : kOtherWidth;
}

void SettingViewController::SetScreenResolution(int targetWidth) {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    // Guards the division below.
    if (width <= 0) return;
    // Keeps the screen's proportions and cuts off the fraction. For a 1080 x 1920 screen at level
    // 0 the width becomes 520 and the height 1920 / 1080 * 520 = 924.
    const int targetHeight = static_cast<int>(static_cast<float>(height) / static_cast<float>(width) * targetWidth);
    engine::Screen::SetResolution(targetWidth, targetHeight, true);
}

void SettingViewController::LoadDefaultQualitySetting() {
    // The device numbers are logged at every start, stored level or not.
    const int automatic = AutoChooseQualityLevel();
    ToggleGraphicQuality(engine::Settings::GetInt("QUALITY", automatic));
}

// Scores the device by shader level, then multiplies for processors and graphics memory. Shader
// level 30 with 6 processors and 1024 of memory gives 3000 * 3 * 2 = 18000.
int SettingViewController::AutoChooseQualityLevel() {
    const int shaderLevel = engine::SystemInfo::graphicsShaderLevel();
    const int memory = engine::SystemInfo::graphicsMemorySize();
    const int cpus = engine::SystemInfo::processorCount();
    double score = shaderLevel < 10 ? 1000 : shaderLevel < 20 ? 1300 : shaderLevel <= 29 ? 2000 : 3000;
    if (cpus >= 6) score *= 3;
    else if (cpus >= 3) score *= 2;
    if (memory >= 1024) score *= 2;
    else if (memory <= 128) score *= 0.5;
    static constexpr int thresholds[] = {5, 200, 320};
    int level = 0;
    // Climbs a level for each threshold the score exceeds and stops at the first it does not. The
    // first step needs more than 200 * 65.808 = 13161.6, so a score of 18000 passes it while 12000
    // stays at level 0.
    for (int i = 1; i < 3 && thresholds[i] * kPixelFactor < score; ++i) ++level;
    engine::Log::Info(engine::Format("shaderLevel {0}, VRAM {1}, CPUS {2}", shaderLevel, memory, cpus));
    engine::Log::Info(engine::Format("{0}x{1} need {2} has {3} = {4} level", 1920, 1080, kPixelFactor, score, level));
    return level;
}

void SettingViewController::ShowTermOfService() { engine::Browser::OpenURL(termOfServiceURL); }
void SettingViewController::ShowPrivacyPolicy() { engine::Browser::OpenURL(privacyPolicyURL); }
void SettingViewController::RestorePurchases() { IAPManager::Instance().RestorePurchases(); }

void SettingViewController::SaveToCloud() {
    if (CloudServiceManager* cloud = m_CloudServiceManager.Get()) cloud->Save();
}
void SettingViewController::LoadFromCloud() {
    if (CloudServiceManager* cloud = m_CloudServiceManager.Get()) cloud->Load();
}
void SettingViewController::SignIn() {
    // Does not refresh the buttons itself; they change when CLOUD_SERVICE_INITIALIZE arrives and
    // CheckLogin runs.
    if (CloudServiceManager* cloud = m_CloudServiceManager.Get()) cloud->Initialize();
}
