// The settings tab's layout: one row per switch, the cloud buttons, the addresses and the
// version line.
#include "engine/core/Scene.h"
#include "foundation/LocalizedText.h"
#include "foundation/views/Toggles.h"
#include "foundation/views/UiBuild.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SettingView.h"
#include "lobby/SettingViewController.h"
#include "playerdata/CloudServiceManager.h"

using engine::Color;
using engine::SceneObject;

namespace {

// The distance from one row's top to the next. The row itself is 16 less, 104 high, which makes
// the gap between rows.
constexpr float kRowHeight = 120;
constexpr float kFirstRowY = -200;  // from the panel's top

// Places a row by its index: the tops are at -200, -320, -440 and so on from the panel's top. The
// label takes the left 55 percent of the width after an inset of 30, and the switch is anchored to
// the right edge by the callers' helpers.
SceneObject& Row(SceneObject& panel, const char* name, int index, const char* labelKey) {
    SceneObject& row = UiBuild::Rect(panel, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, kFirstRowY - index * kRowHeight},
                                     {-80, kRowHeight - 16});
    UiBuild::AddImage(row, Color(1, 1, 1, 0.06f)).SetRaycastTarget(false);
    SceneObject& label = UiBuild::Rect(row, "Label", {0, 0}, {0.55f, 1}, {0, 0.5f}, {30, 0}, {-30, 0});
    LobbyUi::AddLocalizedLabel(label, labelKey, 42, LobbyUi::kTextColor, engine::TextAnchor::MiddleLeft);
    return row;
}

// Builds a two-state switch whose sprite and text key are both given per state. The image and the
// label start in the "on" look; LoadSetting later sets the switch from the stored value.
UIToggle& OnOffToggle(SceneObject& row) {
    SceneObject& obj = UiBuild::Centered(row, "Toggle", {1, 0.5f}, {-170, 0}, {280, 90});
    engine::Image& image = UiBuild::AddImage(obj, Color::White(), "toggle_on");
    auto* toggle = obj.AddComponent<UIToggle>();
    toggle->SetTargetGraphic(&image);
    toggle->onSprite = "toggle_on";
    toggle->offSprite = "toggle_off";
    toggle->onTextKey = "UI_COMMON_ON";
    toggle->offTextKey = "UI_COMMON_OFF";
    SceneObject& label = UiBuild::Rect(obj, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    toggle->text = &LobbyUi::AddLocalizedLabel(label, "UI_COMMON_ON", 36, LobbyUi::kTextColor);
    return *toggle;
}

// Builds a switch that steps through a list of texts. The index it reports is a position in keys,
// so the order of the keys carries meaning for the handlers.
UIMultiToggle& MultiToggle(SceneObject& row, std::vector<std::string> keys) {
    SceneObject& obj = UiBuild::Centered(row, "Toggle", {1, 0.5f}, {-190, 0}, {340, 90});
    engine::Image& image = UiBuild::AddImage(obj, Color::White(), "button_blue");
    auto* toggle = obj.AddComponent<UIMultiToggle>();
    toggle->SetTargetGraphic(&image);
    // Has to be read before the next line moves the vector away, after which its size can no
    // longer be relied on.
    toggle->togglesCount = int(keys.size());
    toggle->textKey = std::move(keys);
    toggle->text = &UiBuild::AddLabel(UiBuild::Fill(obj, "Text"), "", 38, LobbyUi::kTextColor);
    return *toggle;
}

}  // namespace

// Fills the settings panel and ties three parts together: the switches call the controller, the
// controller holds references back to the switches, and the SettingView added last asks the
// controller to load the stored values whenever it is shown.
SettingView& BuildSettingView(const LobbyPanelContext& context) {
    SceneObject& panel = context.panel;
    AddPanelTitle(panel, "UI_MAIN_TAB_SETTING");
    // The cloud service gets a scene object of its own, so hiding the settings panel does not
    // switch it off.
    auto* cloud = context.scene.CreateObject("CloudServiceManager").AddComponent<CloudServiceManager>();
    auto* controller = panel.AddComponent<SettingViewController>();
    controller->m_CloudServiceManager = cloud;
    // Each listener captures this reference and checks it, so none of them calls into a removed
    // controller.
    engine::Ref<SettingViewController> c(controller);

    // The listeners are attached while the tab is being built, before the first LoadSetting. That
    // call sets the switches and relies on the handlers running.
    UIToggle& bgm = OnOffToggle(Row(panel, "Music", 0, "UI_MAIN_SETTING_BGM"));
    bgm.onValueChanged.AddListener([c](bool on) { if (c) c->ToggleMusic(on); });
    UIToggle& sfx = OnOffToggle(Row(panel, "Effects", 1, "UI_MAIN_SETTING_SFX"));
    sfx.onValueChanged.AddListener([c](bool on) { if (c) c->ToggleSFX(on); });
    UIToggle& vibration = OnOffToggle(Row(panel, "Vibration", 2, "UI_MAIN_SETTING_VIBRATION"));
    vibration.onValueChanged.AddListener([c](bool on) { if (c) c->ToggleVibration(on); });
    SceneObject& languageRow = Row(panel, "Language", 3, "UI_MAIN_SETTING_LANGUAGE");
    // ToggleLanguage turns the reported index into a language string and LoadSetting turns the
    // string back into an index. The order here therefore has to agree with the two conversions in
    // LocalizationManager.
    UIMultiToggle& language = MultiToggle(
        languageRow, {"UI_MAIN_SETTING_LANGUAGE_ENGLISH", "UI_MAIN_SETTING_LANGUAGE_KOREAN", "UI_MAIN_SETTING_LANGUAGE_JAPANESE",
                      "UI_MAIN_SETTING_LANGUAGE_GERMAN", "UI_MAIN_SETTING_LANGUAGE_FRENCH", "UI_MAIN_SETTING_LANGUAGE_RUSSIAN"});
    language.onValueChanged.AddListener([c](int index) { if (c) c->ToggleLanguage(index); });
    // Sits in a half-row gap of its own. The language row ends at -664, the notice covers -672 to
    // -732, and the quality row starts at -740.
    SceneObject& notice = UiBuild::Rect(panel, "LanguageNotice", {0, 1}, {1, 1}, {0.5f, 1},
                                        {0, kFirstRowY - 4 * kRowHeight + 8}, {-120, 60});
    LobbyUi::AddLocalizedLabel(notice, "UI_MAIN_SETTING_LANGUAGE_NOTICE", 30, Color(0.75f, 0.8f, 0.9f, 1));
    SceneObject& qualityRow = Row(panel, "Quality", 4, "UI_MAIN_SETTING_QUALITY");
    // Row would put index 4 at -680, right across the notice, so the row is moved down by half a
    // row to -740.
    qualityRow.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, kFirstRowY - 4.5f * kRowHeight});
    // The index is the quality level itself: it is stored as "QUALITY" and selects the entry in
    // kTargetWidths, so low, medium and high have to stay 0, 1 and 2.
    UIMultiToggle& quality =
        MultiToggle(qualityRow, {"UI_MAIN_SETTING_QUALITY_LOW", "UI_MAIN_SETTING_QUALITY_MEDIUM", "UI_MAIN_SETTING_QUALITY_HIGH"});
    quality.onValueChanged.AddListener([c](int level) { if (c) c->ToggleGraphicQuality(level); });
    // LoadSetting skips any switch that is not set here, so a new switch needs its reference
    // assigned as well as its listener.
    controller->bgmToggle = &bgm;
    controller->sfxToggle = &sfx;
    controller->vibrationToggle = &vibration;
    controller->languageToggle = &language;
    controller->qualityToggle = &quality;

    // Cloud: save and load once the store is started, else the sign-in button.
    const float cloudY = kFirstRowY - 5.7f * kRowHeight;
    SceneObject& saveLoad = UiBuild::Rect(panel, "CloudButtons", {0, 1}, {1, 1}, {0.5f, 1}, {0, cloudY}, {-80, 120});
    LobbyUi::AddButton(saveLoad, "Save", {0.25f, 0.5f}, {0, 0}, {440, 110}, "button_blue", "UI_MAIN_SETTING_CLOUD_SAVE", 38)
        .onClick.AddListener([c] { if (c) c->SaveToCloud(); });
    LobbyUi::AddButton(saveLoad, "Load", {0.75f, 0.5f}, {0, 0}, {440, 110}, "button_blue", "UI_MAIN_SETTING_CLOUD_LOAD", 38)
        .onClick.AddListener([c] { if (c) c->LoadFromCloud(); });
    // Shares its place with the save and load buttons. CheckLogin shows one of the two and hides
    // the other.
    SceneObject& signInRow = UiBuild::Rect(panel, "SignIn", {0, 1}, {1, 1}, {0.5f, 1}, {0, cloudY}, {-80, 120});
    engine::Button& signIn = LobbyUi::AddButton(signInRow, "Button", {0.5f, 0.5f}, {0, 0}, {900, 110}, "button_green",
                                                "UI_MAIN_SETTING_CLOUD_SIGN_IN", 38);
    signIn.onClick.AddListener([c] { if (c) c->SignIn(); });
    // An empty object at the same place. It is hidden here, and CheckLogin hides it again each
    // time it runs.
    SceneObject& otherPlatform = UiBuild::Rect(panel, "OtherPlatformSignIn", {0, 1}, {1, 1}, {0.5f, 1}, {0, cloudY}, {-80, 120});
    otherPlatform.SetActive(false);
    controller->m_SaveLoadButtons = &saveLoad;
    controller->m_GooglePlayButton = &signInRow;
    controller->m_AppstoreButton = &otherPlatform;

    // Addresses and the store.
    const float linksY = cloudY - 1.2f * kRowHeight;
    SceneObject& links = UiBuild::Rect(panel, "Links", {0, 1}, {1, 1}, {0.5f, 1}, {0, linksY}, {-80, 120});
    LobbyUi::AddButton(links, "Terms", {0.25f, 0.5f}, {0, 0}, {440, 110}, "button_grey", "UI_MAIN_SETTING_TERMS", 36)
        .onClick.AddListener([c] { if (c) c->ShowTermOfService(); });
    LobbyUi::AddButton(links, "Privacy", {0.75f, 0.5f}, {0, 0}, {440, 110}, "button_grey", "UI_MAIN_SETTING_PRIVACY", 36)
        .onClick.AddListener([c] { if (c) c->ShowPrivacyPolicy(); });
    SceneObject& restore = UiBuild::Rect(panel, "Restore", {0, 1}, {1, 1}, {0.5f, 1}, {0, linksY - kRowHeight}, {-80, 120});
    LobbyUi::AddButton(restore, "Button", {0.5f, 0.5f}, {0, 0}, {900, 110}, "button_grey",
                       "UI_MAIN_SETTING_RESTORE_PURCHASES", 36)
        .onClick.AddListener([c] { if (c) c->RestorePurchases(); });

    SceneObject& versionObj = UiBuild::Rect(panel, "Version", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-80, 60});
    // Left empty here; LoadSetting writes the text.
    controller->version = &UiBuild::AddLabel(versionObj, "", 32, Color(0.7f, 0.74f, 0.82f, 1));

    auto* view = panel.AddComponent<SettingView>();
    view->settingViewController = controller;
    return *view;
}
