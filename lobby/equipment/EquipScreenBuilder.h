#pragma once
// Puts the equipment screens together in code: the tab's preview (display hero, six kind
// buttons, damage and health), the kind popup with its list, and the level-up and fuse screens
// over everything. The lobby fills its equipment panels with it; the screen tests build the
// same trees.
#include <memory>

#include "engine/core/SceneObject.h"
#include "lobby/equipment/DisplayHero.h"
#include "lobby/equipment/EquipLevelUpScene.h"
#include "lobby/equipment/EquipPopupView.h"
#include "lobby/equipment/EquipPreviewView.h"
#include "lobby/equipment/EquipUpgradeView.h"
#include "playerdata/equipment/EquipIcon.h"

struct EquipScreens {
    EquipPreviewView* preview = nullptr;
    EquipPopupView* popup = nullptr;
    EquipLevelUpScene* levelUp = nullptr;
    EquipUpgradeView* upgrade = nullptr;
};

namespace EquipScreenBuilder {

// An equipment icon: grade frame, picture, grade effects on the canvas, level, name, ring and
// marks, in a rectangle of `size`.
EquipIcon& Icon(engine::SceneObject& parent, const std::string& name, glm::vec2 position, float size, bool withLevel = true);
// An experience gauge: background, a fill anchored on the left and the "current/required" text,
// in a rectangle of `size` centred at `position`.
WeightedGauge& Gauge(engine::SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size);

// The preview on `tab` (the lobby's equipment panel); its kind buttons open the popup the slot
// holds once it is built.
EquipPreviewView& BuildPreview(engine::SceneObject& tab, std::shared_ptr<engine::Ref<EquipPopupView>> popupSlot);
// The popup on `popupRoot` (a rectangle over the whole screen), then the level-up and fuse
// screens under `overlay` after it, so they cover the popup.
EquipScreens BuildPopup(engine::SceneObject& popupRoot, engine::SceneObject& overlay, EquipPreviewView* preview);
// Both, the popup on a new full-screen child of `overlay`.
EquipScreens Build(engine::SceneObject& tab, engine::SceneObject& overlay);

}  // namespace EquipScreenBuilder
