/*
 * Brings the lobby up and moves between its tabs. StartUp applies the device settings and hands
 * over to Initialize, which fills the header, queues the resume offer and opens the battle tab.
 * The offer is a routine that first waits half a second, so the tab is already up when the
 * question appears. Its answers act on shared state: one sets a StaticParams flag and loads the
 * battle scene, the other clears PlayDataDatabase.
 */
#include "lobby/LobbyController.h"

#include "battle/savedrun/PlayDataDatabase.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "foundation/LocalizationManager.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/views/PopupView.h"
#include "playerdata/UserInfoDatabase.h"

void LobbyController::StartUp() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ApplySoundSetting();
    AnalyticsManager::Instance();
    engine::Time::SetTargetFrameRate(60);
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    // Settings keeps an int while StaticParams gets a bool; a player with no stored value counts
    // as 1, so vibration starts on.
    StaticParams::SetValue("VIBRATION", BoxedValue(engine::Settings::GetInt("VIBRATION", 1) == 1));
    Initialize();
}

void LobbyController::Initialize() {
    if (HeaderViewController* header = m_HeaderViewController.Get()) header->Initialize();
    CheckPlayData();
    ShowView("BATTLE");
}

void LobbyController::CheckPlayData() {
    if (PlayDataDatabase::Instance().HasPreviousPlayData()) StartRoutine(ShowContinuePopup());
}

engine::Routine LobbyController::ShowContinuePopup() {
    co_await engine::WaitSeconds{kResumeOfferDelay};
    PopupView* popup = PopupView::Instance();
    if (!popup) {
        engine::Log::Error("LobbyController - the lobby has no PopupView for the resume offer");
        co_return;
    }
    // The answer comes long after this routine has ended, so the callback holds a Ref and checks
    // it instead of capturing this.
    engine::Ref<LobbyController> self(this);
    popup->Initialize(
              LocalizationManager::Instance().LocalizedText("UI_MAIN_RESUME_PLAY_DATA"), std::nullopt,
              [self] {
                  // Set before the load starts, so the flag is in place by the time the battle
                  // scene is built.
                  StaticParams::SetValue("loadFromPlayData", BoxedValue(true));
                  if (LobbyController* me = self.Get())
                      if (LoadingController* loader = me->m_LoadingController.Get())
                          loader->LoadScene("2.InGame", [](float) {}, [] {});
              },
              std::nullopt,
              [] {
                  engine::Log::Info("Clear PlayData");
                  // Clearing the run also ends the wait in LobbyTutorial::StartDuePart, which
                  // looks again every 0.25 s while one is saved.
                  PlayDataDatabase::Instance().Clear();
              })
        .Show();
}

bool LobbyController::ParseViewType(const std::string& typeStr, ViewType& out) {
    // The order must match ViewType, because the index is cast to it: "CARD" at index 3 becomes
    // ViewType::CARD.
    static const char* const names[] = {"SHOP", "EQUIP", "BATTLE", "CARD", "SETTING"};
    for (int i = 0; i < 5; ++i)
        if (typeStr == names[i]) {
            out = ViewType(i);
            return true;
        }
    return false;
}

void LobbyController::ShowView(const std::string& typeStr) {
    for (VoView* view : {m_ShopView.Get(), m_EquipView.Get(), m_BattleView.Get(), m_CardView.Get(),
                         m_EquipPopupView.Get(), m_SettingView.Get()})
        if (view) view->Show(false);
    engine::Button* buttons[] = {m_ShopButton.Get(), m_EquipButton.Get(), m_BattleButton.Get(), m_CardButton.Get(),
                                 m_SettingButton.Get()};
    for (engine::Button* button : buttons)
        if (button) button->SetInteractable(true);
    ViewType type;
    // On an unknown name type is still unset, so the return must come before it is used as an
    // index.
    if (!ParseViewType(typeStr, type)) return;
    // Indexed by ViewType like buttons, so the equipment popup, which has no tab, is left out; the
    // hiding list above has it at index 4, where SETTING belongs.
    VoView* views[] = {m_ShopView.Get(), m_EquipView.Get(), m_BattleView.Get(), m_CardView.Get(), m_SettingView.Get()};
    if (VoView* view = views[int(type)]) view->Show(true);
    if (engine::Button* button = buttons[int(type)]) button->SetInteractable(false);
}

void LobbyController::OnAppPause(bool paused) {
    if (paused) UserInfoDatabase::Instance().Save();
}
