#pragma once
// The builders of the lobby's own screens, called by the "1.Main" scene builder. Each one lays
// out its screen under the given panel (sizes in units of the 1080 x 1920 canvas) and wires its
// components.
#include "lobby/LobbyPanels.h"

class SettingView;
class LoadingController;
class VoView;
class StageSelectController;

// The settings tab, with its controller and the scene's cloud service.
SettingView& BuildSettingView(const LobbyPanelContext& context);

// The battle tab's stage selection with the heart row, and the no-hearts popup on the canvas.
StageSelectController& BuildBattleView(const LobbyPanelContext& context, LoadingController& loader);
