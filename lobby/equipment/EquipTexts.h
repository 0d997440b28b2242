#pragma once
// The number texts the equipment screens share: culture-formatted numbers, the attack-speed
// line, the item's name in its grade colour, and a minion's share of the hero's numbers.
#include <string>

#include "engine/ui/Graphic.h"
#include "playerdata/equipment/EquipTileItem.h"
#include "playerdata/equipment/EquipTileItemMinion.h"

namespace EquipTexts {

// "N0", "N1", "N2" in the player's number format.
std::string Number(double value, const char* pattern);
// The localized "EQUIP_ATTACK_SPEED" with attacks per second ("N2").
std::string AttackSpeed(float secondsPerAttack);
// The localized name, in the grade colour.
void SetName(engine::Text* text, const EquipTileItem& item);
void Set(engine::Text* text, const std::string& value);
// "{0} (<color=#00FF00>{1}%</color>)": the hero's main-weapon damage per second (or main-armour
// health) times the minion's ratio, rounded up, and the ratio in percent ("N1").
std::string MinionDamageText(const EquipTileItemMinion& minion, bool archer);
std::string MinionHealthText(const EquipTileItemMinion& minion, bool archer);

}  // namespace EquipTexts
