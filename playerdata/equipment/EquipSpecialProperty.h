#pragma once
// Special properties of weapons, armour and helmets: key pools, random draws, the stored text
// and the keys' description texts.
//
// Stored text: entries "key_value," one after the other ("D_0.07,AS_0.03,"); "PC" takes an
// integer, "PROJ" no value ("PROJ,"). Values are written with two decimals, "." as the decimal
// separator and no group separator whatever the player's culture: a comma would run into the
// entry separator and corrupt the item. Only texts shown to the player use the culture.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EquipSpecialProperty {
public:
    static const std::vector<std::string> m_WeaponSPList;  // "AS", "AR", "CP", "D", "CD"
    static const std::vector<std::string> m_ArmorSPList;   // "R", "RL", "RM", "HM"
    static const std::vector<std::string> m_RingSPList;    // helmets: "MD" ... "MMR"

    // `count` distinct keys of `properties`, in the order drawn (one index draw per key).
    static std::vector<std::string> PickProperties(const std::vector<std::string>& properties, int count);
    // None when both counts are 0; else a count from [minCount, maxCount] is drawn, then the keys.
    static std::optional<std::vector<std::string>> GetWeaponSpecialProperty(int minCount, int maxCount);
    static std::optional<std::vector<std::string>> GetArmorSpecialProperty(int minCount, int maxCount);
    static std::optional<std::vector<std::string>> GetRingSpecialProperty(int minCount, int maxCount);

    // The stored text for `keys`, one value drawn per key in list order. Keys a writer does not
    // know add nothing.
    static std::string AssignValuesToWeaponSpecialProperty(const std::vector<std::string>& keys);
    static std::string AssignValuesToArmorSpecialProperty(const std::vector<std::string>& keys);
    static std::string AssignValuesToRingSpecialProperty(const std::vector<std::string>& keys);

    // The localized description format ("{0}" for the value) of a key; an unknown key gives
    // the text of "INVALIED_KEY" (a ring key also logs "GetRingDescription 오류 - " + key).
    static std::string GetWeaponDescription(const std::string& key);
    static std::string GetArmorDescription(const std::string& key);
    static std::string GetRingDescription(const std::string& key);
    // Whether the key has a description of its own in that kind's table.
    static bool IsWeaponKey(std::string_view key);
    static bool IsArmorKey(std::string_view key);
    static bool IsRingKey(std::string_view key);

    // ---- the stored text form ----
    struct Entry {
        std::string key;
        std::string value;  // empty for "PROJ"
    };
    // Trailing commas stripped, split at ",", each entry split at its first "_".
    static std::vector<Entry> SplitEntries(std::string_view list);
    // "0.07": two decimals, half away from zero, ".", no groups.
    static std::string FormatStoredValue(float value);
    // Reads a stored value ("." decimals).
    static bool ParseStoredValue(std::string_view text, float& out);
    static bool ParseStoredInt(std::string_view text, int& out);

private:
    static std::string Localized(const std::string& key);
};
