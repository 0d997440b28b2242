/*
 * Builds the whole lobby scene in one pass: services first, then the inventory, the canvas with
 * its tab panels, the header, the tab bar, the popups and the overlays. The order matters twice
 * over. Pieces that need others are built after them, as the battle tab is after the loading
 * screen it is handed, and later children of the canvas are meant to lie over earlier ones. Once
 * everything exists, the last block hands the views, buttons, header, loader and inventory to the
 * LobbyController, which the tab buttons call when pressed.
 */
#include "lobby/MainScene.h"

#include "battle/hud/HeaderViewController.h"
#include "battle/hud/HudBuild.h"
#include "engine/core/Scene.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/LoadingScreen.h"
#include "foundation/ObjectPool.h"
#include "foundation/ResourceManager.h"
#include "foundation/SoundManager.h"
#include "foundation/services/AdsManager.h"
#include "foundation/services/NetworkChecker.h"
#include "foundation/views/UiBuild.h"
#include "foundation/views/VoView.h"
#include "lobby/LobbyController.h"
#include "lobby/LobbyPanels.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LobbyTutorial.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SettingView.h"
#include "lobby/StageSelectController.h"
#include "playerdata/Inventory.h"
#include "playerdata/MissionDatabaseManager.h"

using engine::Color;
using engine::SceneObject;

namespace {

// Both heights feed the size and the offset of the "Views" area, so changing one moves the tab
// panels to match.
constexpr float kHeaderHeight = 110;  // the currency header's strip
constexpr float kTabBarHeight = 190;

// Each service sits on a scene object of its own, outside the canvas, so hiding a panel does not
// touch it. BuildMainScene calls this before it builds any view.
void PlaceServices(engine::Scene& scene) {
    scene.CreateObject("CoroutineWorker").AddComponent<CoroutineWorker>();
    SoundManager::CreateInScene(scene, "bgm_main");
    scene.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    scene.CreateObject("NetworkChecker").AddComponent<NetworkChecker>();
    scene.CreateObject("AdsManager").AddComponent<AdsManager>();
    auto* resources = scene.CreateObject("ResourceManager").AddComponent<ResourceManager>();
    resources->m_MissionStartBattleIcon = "mission_start_battle";
    resources->m_MissionKillEnemyIcon = "mission_kill_enemy";
    resources->m_MissonLevelUpEquipIcon = "mission_level_up_equip";
    resources->m_MissionFuseEquipIcon = "mission_fuse_equip";
    resources->m_MissionStageClearIcon = "mission_stage_clear";
    resources->m_MissionOpenBoxIcon = "mission_open_box";
    resources->m_MissionIAPIcon = "mission_iap";
    resources->m_MissionSpawnMinionIcon = "mission_spawn_minion";
    resources->m_MissionUseHeartIcon = "mission_use_heart";
    resources->m_MissionMissionIcon = "mission_mission";
    resources->m_MissionReachLevelIcon = "mission_reach_level";
    resources->m_MissionUseCardIcon = "mission_use_card";
    resources->m_MissionDefaultIcon = "mission_default";
    scene.CreateObject("MissionDatabaseManager").AddComponent<MissionDatabaseManager>();
}

// A tab's full-size panel between the header and the tab bar.
SceneObject& TabPanel(SceneObject& views, const char* name) {
    SceneObject& panel = UiBuild::Fill(views, name);
    UiBuild::AddImage(panel, LobbyUi::kPanelColor);
    return panel;
}

}  // namespace

// Outside the unnamed namespace because the settings tab's builder calls it too. The title
// stretches with the panel's width less 40 on either side and hangs 30 below its top edge.
void AddPanelTitle(SceneObject& panel, const char* titleKey) {
    SceneObject& title = UiBuild::Rect(panel, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-80, 120});
    LobbyUi::AddLocalizedLabel(title, titleKey, 72, LobbyUi::kGold).SetBold(true);
}

void BuildMainScene(engine::Scene& scene) {
    PlaceServices(scene);
    auto* inventory = scene.CreateObject("Inventory").AddComponent<Inventory>();

    SceneObject& canvas = UiBuild::Canvas(scene, "Canvas");
    UiBuild::AddImage(UiBuild::Fill(canvas, "Background"), Color::FromRGBA8(22, 30, 46));
    // The rectangle stretches over the canvas, is 110 + 190 = 300 shorter and sits (190 - 110) / 2
    // = 40 above the centre. That leaves exactly 190 free at the bottom for the tab bar and 110 at
    // the top for the header.
    SceneObject& views = UiBuild::Rect(canvas, "Views", {0, 0}, {1, 1}, {0.5f, 0.5f},
                                       {0, (kTabBarHeight - kHeaderHeight) / 2}, {0, -(kHeaderHeight + kTabBarHeight)});

    // Every tab starts inactive: the lobby shows the battle tab at its start, and a settings
    // switch that started on its own would write its default over the stored value.
    auto tab = [&](const char* name, auto build) -> VoView& {
        // The panel is filled while still active and switched off only afterwards. The view
        // reference is returned so that the controller can be given it at the end.
        SceneObject& panel = TabPanel(views, name);
        VoView& view = build(LobbyPanelContext{scene, panel, canvas});
        panel.SetActive(false);
        return view;
    };
    VoView& shopView = tab("ShopView", BuildShopView);
    VoView& equipView = tab("EquipView", BuildEquipView);
    // Has to come before the battle tab, whose builder takes the loader.
    LoadingController& loader = BuildLoadingScreen(scene);
    StageSelectController* stageSelect = nullptr;
    // BuildBattleView returns the stage selection rather than a view, so this lambda keeps that
    // pointer in stageSelect and adds a plain VoView to the panel itself. The tab helper runs the
    // lambda at once, so stageSelect is set from here on; the popups, the tutorial and the gem
    // target below all dereference it.
    VoView& battleView = tab("BattleView", [&](const LobbyPanelContext& c) -> VoView& {
        stageSelect = &BuildBattleView(c, loader);
        return *c.panel.AddComponent<VoView>();
    });
    VoView& cardView = tab("CardView", BuildCardView);
    VoView& settingView = tab("SettingView", [](const LobbyPanelContext& c) -> VoView& { return BuildSettingView(c); });

    HeaderViewController& header = HudBuild::LobbyHeader(canvas, nullptr);
    header.m_Inventory = inventory;

    // The tab bar.
    SceneObject& bar = UiBuild::Rect(canvas, "TabBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kTabBarHeight});
    UiBuild::AddImage(bar, Color::FromRGBA8(16, 20, 32));
    // The order of these entries is the order on screen and also the index into tabButtons. The
    // assignments at the end of the function pick buttons by that index, so moving a row here
    // means changing them as well.
    struct TabDef {
        const char* name;
        const char* type;
        const char* icon;
        const char* label;
    } defs[] = {{"ShopButton", "SHOP", "tab_shop", "UI_MAIN_TAB_SHOP"},
                {"EquipButton", "EQUIP", "tab_equip", "UI_MAIN_TAB_EQUIP"},
                {"BattleButton", "BATTLE", "tab_battle", "UI_MAIN_TAB_BATTLE"},
                {"CardButton", "CARD", "tab_card", "UI_MAIN_TAB_CARD"},
                {"SettingButton", "SETTING", "tab_setting", "UI_MAIN_TAB_SETTING"}};
    engine::Button* tabButtons[5] = {};
    auto* lobby = scene.CreateObject("LobbyController").AddComponent<LobbyController>();
    // The listeners hold this reference instead of the bare pointer, and test it on each press, so
    // a press after the controller is gone does nothing.
    engine::Ref<LobbyController> lobbyRef(lobby);
    for (int i = 0; i < 5; ++i) {
        // The bar is split into five equal parts with a button at the centre of each: the anchors
        // are 0.1, 0.3, 0.5, 0.7 and 0.9 of its width.
        engine::Button& button = LobbyUi::AddButton(bar, defs[i].name, {0.1f + 0.2f * i, 0.5f}, {0, 0}, {200, 180},
                                                    "button_grey", "", 0);
        SceneObject& icon = UiBuild::Centered(button.Owner(), "Icon", {0.5f, 0.5f}, {0, 22}, {96, 96});
        // The icon takes no raycasts, so a press on it reaches the button underneath.
        UiBuild::AddImage(icon, Color::White(), defs[i].icon).SetRaycastTarget(false);
        SceneObject& label = UiBuild::Rect(button.Owner(), "Label", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-4, 56});
        LobbyUi::AddLocalizedLabel(label, defs[i].label, 28, LobbyUi::kTextColor).SetWrap(false);
        // Captured by value, so the listener owns its text after this function has returned. The
        // string is what ShowView receives to tell the tabs apart.
        std::string type = defs[i].type;
        button.onClick.AddListener([lobbyRef, type] {
            if (LobbyController* l = lobbyRef.Get()) l->ShowView(type);
        });
        tabButtons[i] = &button;
    }

    // The equipment popup lies over the tabs and the tab bar.
    SceneObject& equipPopupRoot = UiBuild::Fill(canvas, "EquipPopupView");
    VoView& equipPopup = BuildEquipPopupView(LobbyPanelContext{scene, equipPopupRoot, canvas});

    BuildBattlePopups(*stageSelect, canvas);

    // The level-up reward that experience gained through the header opens.
    header.m_LevelUpView = &HudBuild::LevelUp(canvas);

    // Above everything of the lobby: the dialog, the busy indicator and the toast.
    LobbyUi::BuildMessageDialog(canvas);
    LobbyUi::BuildIndicator(canvas);
    LobbyUi::BuildToast(canvas);

    // Without a start button there is nothing to hand the tutorial, so it is not built.
    if (engine::Button* start = stageSelect->m_StartBattleButton.Get()) BuildLobbyTutorial(scene, *start);

    // Looked up by name under the header, so renaming the header's "GemIcon" object breaks this
    // link without a compile error.
    stageSelect->m_GemDestination = header.Owner().Find("GemIcon");
    ConnectShopView(shopView, header.Owner());
    // The controller was added before the tab buttons so they could refer to it; its own
    // references are filled in only here, when everything they point to has been built.
    lobby->m_LoadingController = &loader;
    lobby->m_HeaderViewController = &header;
    lobby->m_Inventory = inventory;
    lobby->m_ShopView = &shopView;
    lobby->m_EquipView = &equipView;
    lobby->m_EquipPopupView = &equipPopup;
    lobby->m_BattleView = &battleView;
    lobby->m_CardView = &cardView;
    lobby->m_SettingView = &settingView;
    lobby->m_ShopButton = tabButtons[0];
    lobby->m_EquipButton = tabButtons[1];
    lobby->m_BattleButton = tabButtons[2];
    lobby->m_CardButton = tabButtons[3];
    lobby->m_SettingButton = tabButtons[4];
}
