/*
 * Turns the option words of a card's ability code into enum values and back, and fills description
 * templates. The option getters pass their name table to Parse, which tries the names, then a
 * plain number, and otherwise logs and falls back to member 0; the unit type goes to UnitType
 * instead. No state is kept between calls.
 */
#include "battle/cards/CardOption.h"

#include <array>
#include <charconv>

#include "foundation/LuDebugLog.h"

namespace {
// A name's index is its enum value, so the tables must keep the order of the enums in the header:
// "DodgeProb" is found at index 5 and becomes DodgeProb.
constexpr std::array<const char*, 6> kPlayerUpgrade = {"AttackUp",       "HealthUp",     "AttackSpeed",
                                                       "CriticalDamage", "CriticalProb", "DodgeProb"};
constexpr std::array<const char*, 12> kPlayerUse = {"Heal",      "ShootBack", "ShootFront",   "ShootMulti",
                                                    "HeadShot",  "Vampire",   "ExtraLife",    "IncCardGauge",
                                                    "IncGold",   "Bounce",    "Guide",        "Piercing"};
constexpr std::array<const char*, 10> kMinionUpgrade = {
    "AttackUp",     "HealthUp",    "AttackSpeed",          "CriticalDamage",       "CriticalProb",
    "SuperShield",  "WarriorWeaponLevelUp", "WarriorArmorLevelUp", "ArcherWeaponLevelUp", "ArcherArmorLevelUp"};
constexpr std::array<const char*, 2> kMinionUse = {"Heal", "Max"};

template <size_t N>
std::optional<int> Lookup(const std::array<const char*, N>& names, std::string_view text) {
    for (size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int>(i);
    return CardOption::ParseInteger(text);
}

template <class E, size_t N>
E Parse(const std::array<const char*, N>& names, std::string_view text, const char* enumName) {
    if (auto v = Lookup(names, text)) return static_cast<E>(*v);
    LuDebugLog::LogErrorFormat("{0} 이름에 해당하는 {1}.Enum 타입 없음", text, enumName);
    return static_cast<E>(0);
}
}  // namespace

const char* ToString(PlayerUpgradeOption option) {
    auto i = static_cast<size_t>(option);
    // A number kept from outside the list, or a negative one that wraps to a huge size_t, prints
    // as "?".
    return i < kPlayerUpgrade.size() ? kPlayerUpgrade[i] : "?";
}

const char* ToString(MinionUpgradeOption option) {
    auto i = static_cast<size_t>(option);
    return i < kMinionUpgrade.size() ? kMinionUpgrade[i] : "?";
}

std::optional<int> CardOption::ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars accepts a minus sign but no plus, so a plus is stepped over first.
    if (*b == '+') ++b;
    int value = 0;
    auto [ptr, ec] = std::from_chars(b, e, value);
    // The whole text must be used up: "12a" stops at the a and is refused, as is a value too large
    // for int.
    if (ec != std::errc() || ptr != e || b == e) return std::nullopt;
    return value;
}

PlayerUpgradeOption CardOption::GetPlayerUpgradeOption(std::string_view text) {
    return Parse<PlayerUpgradeOption>(kPlayerUpgrade, text, "PlayerUpgradeOption");
}
PlayerUseOption CardOption::GetPlayerUseOption(std::string_view text) {
    return Parse<PlayerUseOption>(kPlayerUse, text, "PlayerUseOption");
}
MinionUpgradeOption CardOption::GetMinionUpgradeOption(std::string_view text) {
    return Parse<MinionUpgradeOption>(kMinionUpgrade, text, "MinionUpgradeOption");
}
MinionUseOption CardOption::GetMinionUseOption(std::string_view text) {
    return Parse<MinionUseOption>(kMinionUse, text, "MinionUseOption");
}
MinionUnitType CardOption::GetMinionUnitType(std::string_view text) { return UnitType::GetMinionUnitType(text); }

std::string Parser::ParseCardDescription(std::string code, std::string_view value) {
    static constexpr std::string_view kMark = "$val";
    // The search resumes behind the inserted value, so a value containing the mark is not expanded
    // again.
    for (size_t at = code.find(kMark); at != std::string::npos; at = code.find(kMark, at + value.size()))
        code.replace(at, kMark.size(), value);
    return code;
}
