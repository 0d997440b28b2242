#pragma once
// The options a card's ability code names, and their parsers. An option is written by member
// name ("AttackUp") or by its number ("12"); a number outside the list is kept as it is, so a
// newer data row still makes a card (its effect is then nothing).
#include <optional>
#include <string>
#include <string_view>

#include "battle/actors/MinionUnitType.h"

enum class PlayerUpgradeOption { AttackUp = 0, HealthUp, AttackSpeed, CriticalDamage, CriticalProb, DodgeProb };
enum class PlayerUseOption {
    Heal = 0,
    ShootBack,
    ShootFront,
    ShootMulti,
    HeadShot,
    Vampire,
    ExtraLife,
    IncCardGauge,
    IncGold,
    Bounce,
    Guide,
    Piercing
};
enum class MinionUpgradeOption {
    AttackUp = 0,
    HealthUp,
    AttackSpeed,
    CriticalDamage,
    CriticalProb,
    SuperShield,
    WarriorWeaponLevelUp,
    WarriorArmorLevelUp,
    ArcherWeaponLevelUp,
    ArcherArmorLevelUp
};
enum class MinionUseOption { Heal = 0, Max };

const char* ToString(PlayerUpgradeOption option);
const char* ToString(MinionUpgradeOption option);

class CardOption {
public:
    // The member of that name (exact case) or number; an unknown name logs an error and gives
    // member 0.
    static PlayerUpgradeOption GetPlayerUpgradeOption(std::string_view text);
    static PlayerUseOption GetPlayerUseOption(std::string_view text);
    static MinionUpgradeOption GetMinionUpgradeOption(std::string_view text);
    static MinionUseOption GetMinionUseOption(std::string_view text);
    // "Warrior", "Archer", "Revive" or a number; anything else logs and gives Warrior.
    static MinionUnitType GetMinionUnitType(std::string_view text);

    // A whole number with an optional sign, nothing else.
    static std::optional<int> ParseInteger(std::string_view text);
};

// Card texts: the description template with its "$val" filled in.
class Parser {
public:
    static std::string ParseCardDescription(std::string code, std::string_view value);
};
