#pragma once
// The root of the lobby "1.Main": applies the sound and device settings at start, fills the
// currency header, offers to resume an interrupted run and shows the battle tab. Its tab
// buttons switch between the five views; while the lobby is open the whole save is written
// whenever the application goes to the background.
#include <string>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Selectable.h"
#include "foundation/LoadingController.h"
#include "foundation/views/VoView.h"
#include "battle/hud/HeaderViewController.h"

#include "playerdata/Inventory.h"

class LobbyController : public engine::ComponentT<LobbyController> {
public:
    enum class ViewType { SHOP = 0, EQUIP = 1, BATTLE = 2, CARD = 3, SETTING = 4 };
    static constexpr float kResumeOfferDelay = 0.5f;

    void StartUp() override;
    void Initialize();
    // Starts the resume offer when a saved run waits.
    void CheckPlayData();
    // Hides the six views, enables the five tab buttons, then shows the named one and disables
    // its button. A name that is not a view's leaves everything hidden and enabled.
    void ShowView(const std::string& typeStr);
    // On going to the background (not on return) the whole database is written.
    void OnAppPause(bool paused) override;

    template <class V>
    void Fields(V& v) {
        v("m_LoadingController", m_LoadingController);
        v("m_HeaderViewController", m_HeaderViewController);
        v("m_Inventory", m_Inventory);
        v("m_ShopView", m_ShopView);
        v("m_EquipView", m_EquipView);
        v("m_EquipPopupView", m_EquipPopupView);
        v("m_BattleView", m_BattleView);
        v("m_CardView", m_CardView);
        v("m_SettingView", m_SettingView);
        v("m_ShopButton", m_ShopButton);
        v("m_EquipButton", m_EquipButton);
        v("m_BattleButton", m_BattleButton);
        v("m_CardButton", m_CardButton);
        v("m_SettingButton", m_SettingButton);
    }

    engine::Ref<LoadingController> m_LoadingController;
    engine::Ref<HeaderViewController> m_HeaderViewController;
    engine::Ref<Inventory> m_Inventory;
    engine::Ref<VoView> m_ShopView, m_EquipView, m_EquipPopupView, m_BattleView, m_CardView, m_SettingView;
    engine::Ref<engine::Button> m_ShopButton, m_EquipButton, m_BattleButton, m_CardButton, m_SettingButton;

    // The tab name as a view type; false for anything else ("NONE", "7").
    static bool ParseViewType(const std::string& typeStr, ViewType& out);

private:
    engine::Routine ShowContinuePopup();
};
