#pragma once
// The kind of a minion, and of the minion-summon cards: `Revive` is a card kind only (the card
// that brings every fallen minion back), never a fighter's kind.
#include <string_view>

enum class MinionUnitType { Warrior = 0, Archer = 1, Revive = 2 };

struct UnitType {
    // The kind a table names: "Warrior", "Archer" or "Revive"; any other text logs an error
    // and gives Warrior.
    static MinionUnitType GetMinionUnitType(std::string_view value);
};
