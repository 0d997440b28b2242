#pragma once
// The builders of the lobby's own screens, called by the "1.Main" scene builder. Each one lays
// out its screen under the given panel (sizes in units of the 1080 x 1920 canvas) and wires its
// components.
#include "lobby/LobbyPanels.h"

class SettingView;
class LoadingController;
class VoView;
class StageSelectController;
class MissionPopupView;
class MissionButton;

// The settings tab, with its controller and the scene's cloud service.
SettingView& BuildSettingView(const LobbyPanelContext& context);

// The battle tab's stage selection with the heart row.
StageSelectController& BuildBattleView(const LobbyPanelContext& context, LoadingController& loader);
// Its popups over the whole lobby (built after the tab bar, so they cover it): the no-hearts
// popup, and the mission popup with the mission button beside the hearts.
void BuildBattlePopups(StageSelectController& controller, engine::SceneObject& canvas);

// The mission popup on the canvas, and the mission button that opens it.
MissionPopupView& BuildMissionPopup(engine::SceneObject& canvas);
MissionButton& BuildMissionButton(engine::SceneObject& parent, MissionPopupView& popup);
