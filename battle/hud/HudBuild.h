#pragma once
// The battle's interface screens as the scene builders put them together: the currency header
// (battle and lobby forms), the result popup with its revive offer, and the level-up reward.
#include "engine/core/Scene.h"

class EquipIcon;
class HeaderViewController;
class LevelGauge;
class LevelUpView;
class ResultPopupView;

namespace HudBuild {

// Run gold (with the coin picture), the minion count and the stage name; no level gauge.
HeaderViewController& BattleHeader(engine::SceneObject& canvas);
// Level gauge, gold, gems and card points; the lobby calls Initialize.
HeaderViewController& LobbyHeader(engine::SceneObject& canvas, LevelUpView* levelUpView);
LevelGauge& Gauge(engine::SceneObject& parent, glm::vec2 anchor, glm::vec2 offset, float width);
LevelUpView& LevelUp(engine::SceneObject& canvas);
ResultPopupView& ResultPopup(engine::SceneObject& canvas, LevelUpView* levelUpView);
EquipIcon& Icon(engine::SceneObject& parent, glm::vec2 anchor, glm::vec2 offset, float size);

}  // namespace HudBuild

namespace HudBuild {
// The screens of a run's end on their own canvas: the level-up reward over the result popup.
ResultPopupView& AddRunEndScreens(engine::Scene& scene);
}  // namespace HudBuild
