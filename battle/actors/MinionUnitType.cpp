/*
 * Maps a table's text to a minion kind by exact, case-sensitive comparison, so "archer" falls
 * through to the error and gives Warrior.
 */
#include "battle/actors/MinionUnitType.h"

#include "foundation/LuDebugLog.h"

MinionUnitType UnitType::GetMinionUnitType(std::string_view value) {
    if (value == "Warrior") return MinionUnitType::Warrior;
    if (value == "Archer") return MinionUnitType::Archer;
    if (value == "Revive") return MinionUnitType::Revive;
    LuDebugLog::LogErrorFormat("MinionUnitType - {0}에 해당하는 값 없음", value);
    return MinionUnitType::Warrior;
}
