/*
 * Rolls the special properties of an item and converts them to and from their stored text. A roll
 * takes two calls: a Get function picks distinct keys through Draw and PickProperties, then the
 * matching Assign function gives each a value and joins them into one string. Reading goes the
 * other way, through SplitEntries and then ParseStoredValue or ParseStoredInt for each value. The
 * constant tables supply value ranges and description keys, while the shorter pools decide what
 * can be drawn.
 */
#include "playerdata/equipment/EquipSpecialProperty.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/Culture.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "foundation/LocalizationManager.h"

namespace {

struct KeyInfo {
    const char* key;
    // Assign reads this range for ordinary keys only; "PC" and "PROJ" have branches of their own
    // there, so changing their rows does not change what is written.
    float min, max;        // value range, both ends possible
    const char* description;
};

// Value ranges and description keys of every key the writers and parsers know.
constexpr KeyInfo kWeaponKeys[] = {
    {"D", 0.05f, 0.1f, "EQUIP_SP_DAMAGE"},
    {"AS", 0.01f, 0.05f, "EQUIP_SP_ATTACK_SPEED"},
    {"AR", 0.05f, 0.1f, "EQUIP_SP_ATTACK_RANGE"},
    {"CP", 0.05f, 0.1f, "EQUIP_SP_CRITICAL_PROB"},
    {"CD", 0.05f, 0.1f, "EQUIP_SP_CRITICAL_DAMAGE"},
    {"PC", 1.f, 2.f, "EQUIP_SP_PROJECTILE_COUNT"},
    {"PROJ", 0.f, 0.f, "EQUIP_SP_PENETRATION"},
};
// "HPS" has a row here but is not in the armour pool: it is recognised, described and written when
// passed in, yet a draw does not produce it.
constexpr KeyInfo kArmorKeys[] = {
    {"R", 0.03f, 0.07f, "EQUIP_SP_RESISTANCE"},
    {"RL", 0.03f, 0.07f, "EQUIP_SP_RESISTANCE_LONG"},
    {"RM", 0.03f, 0.07f, "EQUIP_SP_RESISTANCE_MELEE"},
    {"HM", 0.03f, 0.1f, "EQUIP_SP_RESISTANCE_MAX_HEALTH"},
    {"HPS", 1.f, 5.f, "EQUIP_SP_RESISTANCE_HEALTH_RECOVER"},
};
constexpr KeyInfo kRingKeys[] = {
    {"MD", 0.05f, 0.1f, "EQUIP_SP_MINION_DAMAGE"},
    {"MH", 0.05f, 0.2f, "EQUIP_SP_MINION_HEALTH"},
    {"MR", 0.03f, 0.1f, "EQUIP_SP_MINION_RESISTANCE"},
    {"MLD", 0.05f, 0.2f, "EQUIP_SP_LONG_MINION_DAMAGE"},
    {"MLH", 0.05f, 0.2f, "EQUIP_SP_LONG_MINION_HEALTH"},
    {"MLR", 0.03f, 0.1f, "EQUIP_SP_LONG_MINION_RESISTANCE"},
    {"MMD", 0.05f, 0.2f, "EQUIP_SP_MELEE_MINION_DAMAGE"},
    {"MMH", 0.05f, 0.2f, "EQUIP_SP_MELEE_MINION_HEALTH"},
    {"MMR", 0.03f, 0.07f, "EQUIP_SP_MELEE_MINION_RESISTANCE"},
};

// Exact, case-sensitive match. The result points into a constant table, so it stays valid; an
// unknown key gives null.
template <size_t N>
const KeyInfo* Find(const KeyInfo (&table)[N], std::string_view key) {
    for (const KeyInfo& k : table)
        if (key == k.key) return &k;
    return nullptr;
}

std::optional<std::vector<std::string>> Draw(const std::vector<std::string>& pool, int minCount, int maxCount) {
    // No list at all differs from an empty one: counts 0 and 2 can still draw 0 and return an
    // empty list.
    if (minCount == 0 && maxCount == 0) return std::nullopt;
    // The upper end of an integer range is exclusive, hence the + 1: counts 1 and 3 call Range(1,
    // 4) and give 1, 2 or 3.
    const int count = engine::Random::Range(minCount, maxCount + 1);
    return EquipSpecialProperty::PickProperties(pool, count);
}

template <size_t N>
std::string Assign(const KeyInfo (&table)[N], const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& key : keys) {
        const KeyInfo* info = Find(table, key);
        // Skipped before any value is drawn, so an unknown key uses up no random number.
        if (!info) continue;
        if (key == "PROJ") {
            out += "PROJ,";
        } else if (key == "PC") {
            // Gives 1 or 2, written without decimals because ParseStoredInt rejects a text such as
            // "2.00".
            out += "PC_" + std::to_string(engine::Random::Range(1, 3)) + ",";
        } else {
            // Rounding to two decimals happens on writing: a drawn 0.0734 for "D" is stored as
            // "D_0.07,", and "AS" can only end up as one of five values, 0.01 to 0.05.
            const float v = engine::Random::Range(info->min, info->max);
            out += key + "_" + EquipSpecialProperty::FormatStoredValue(v) + ",";
        }
    }
    return out;
}

}  // namespace

// These pools hold only what can be drawn at random. "PC" and "PROJ" are left out, although
// kWeaponKeys knows both.
const std::vector<std::string> EquipSpecialProperty::m_WeaponSPList = {"AS", "AR", "CP", "D", "CD"};
const std::vector<std::string> EquipSpecialProperty::m_ArmorSPList = {"R", "RL", "RM", "HM"};
const std::vector<std::string> EquipSpecialProperty::m_RingSPList = {"MD",  "MH",  "MR",  "MLD", "MLH",
                                                                     "MLR", "MMD", "MMH", "MMR"};

// Draws without replacement from a copy, so the caller's list stays whole. A count above the pool
// size returns every key once: asking for 6 of the 4 armour keys gives 4. Zero or less gives none.
std::vector<std::string> EquipSpecialProperty::PickProperties(const std::vector<std::string>& properties, int count) {
    std::vector<std::string> pool = properties;
    std::vector<std::string> picked;
    for (int i = 0; i < count && !pool.empty(); ++i) {
        const int index = engine::Random::Range(0, static_cast<int>(pool.size()));
        picked.push_back(pool[static_cast<size_t>(index)]);
        pool.erase(pool.begin() + index);
    }
    return picked;
}

std::optional<std::vector<std::string>> EquipSpecialProperty::GetWeaponSpecialProperty(int minCount, int maxCount) {
    return Draw(m_WeaponSPList, minCount, maxCount);
}
std::optional<std::vector<std::string>> EquipSpecialProperty::GetArmorSpecialProperty(int minCount, int maxCount) {
    return Draw(m_ArmorSPList, minCount, maxCount);
}
std::optional<std::vector<std::string>> EquipSpecialProperty::GetRingSpecialProperty(int minCount, int maxCount) {
    return Draw(m_RingSPList, minCount, maxCount);
}

std::string EquipSpecialProperty::AssignValuesToWeaponSpecialProperty(const std::vector<std::string>& keys) {
    return Assign(kWeaponKeys, keys);
}
std::string EquipSpecialProperty::AssignValuesToArmorSpecialProperty(const std::vector<std::string>& keys) {
    return Assign(kArmorKeys, keys);
}
std::string EquipSpecialProperty::AssignValuesToRingSpecialProperty(const std::vector<std::string>& keys) {
    return Assign(kRingKeys, keys);
}

std::string EquipSpecialProperty::Localized(const std::string& key) {
    // Until a language table has the key, the key itself stands in.
    return LocalizationManager::Instance().FindText(key).value_or(key);
}

// Expects the bare key, "D", not a stored entry such as "D_0.07"; SplitEntries separates the two.
std::string EquipSpecialProperty::GetWeaponDescription(const std::string& key) {
    const KeyInfo* info = Find(kWeaponKeys, key);
    return Localized(info ? info->description : "INVALIED_KEY");
}
std::string EquipSpecialProperty::GetArmorDescription(const std::string& key) {
    const KeyInfo* info = Find(kArmorKeys, key);
    return Localized(info ? info->description : "INVALIED_KEY");
}
std::string EquipSpecialProperty::GetRingDescription(const std::string& key) {
    const KeyInfo* info = Find(kRingKeys, key);
    if (!info) engine::Log::Error("GetRingDescription 오류 - {0}", key);
    return Localized(info ? info->description : "INVALIED_KEY");
}

// Checks the full table and not the draw pool, so "PC" and "PROJ" count as weapon keys too.
bool EquipSpecialProperty::IsWeaponKey(std::string_view key) { return Find(kWeaponKeys, key) != nullptr; }
bool EquipSpecialProperty::IsArmorKey(std::string_view key) { return Find(kArmorKeys, key) != nullptr; }
bool EquipSpecialProperty::IsRingKey(std::string_view key) { return Find(kRingKeys, key) != nullptr; }

// "D_0.07,PROJ," first loses its last comma and then gives ("D", "0.07") and ("PROJ", ""). Without
// the stripping, the comma that Assign puts after every entry would add an empty one at the end.
std::vector<EquipSpecialProperty::Entry> EquipSpecialProperty::SplitEntries(std::string_view list) {
    std::vector<Entry> out;
    while (!list.empty() && list.back() == ',') list.remove_suffix(1);
    // An empty text, or one of commas only, has no entries. Doubled commas further inside do give
    // an entry with an empty key.
    if (list.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        std::string_view entry = list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const size_t underscore = entry.find('_');
        Entry e;
        // With no underscore the length is npos, so the whole entry becomes the key and the value
        // stays empty.
        e.key = std::string(entry.substr(0, underscore));
        if (underscore != std::string_view::npos) e.value = std::string(entry.substr(underscore + 1));
        out.push_back(std::move(e));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string EquipSpecialProperty::FormatStoredValue(float value) { return engine::FormatFixed(value, 2, ".", ""); }

bool EquipSpecialProperty::ParseStoredValue(std::string_view text, float& out) {
    // Entries are split at ",", so a value never holds one; only "." decimals are read.
    if (text.empty() || text.find(',') != std::string_view::npos) return false;
    double v = 0;
    // The invariant culture makes an item read the same whatever the player's language. On failure
    // `out` is left as it was.
    if (!engine::Culture::Invariant().TryParseDecimal(text, v)) return false;
    out = static_cast<float>(v);
    return true;
}

// The whole text must be a number: "2x" stops before the end and fails, although `out` has already
// been set to 2. Callers must go by the result, not by `out`. Empty and overflowing texts fail
// too.
bool EquipSpecialProperty::ParseStoredInt(std::string_view text, int& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}
