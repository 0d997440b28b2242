// Data checks of the six text tables in assets/Localization:
// - every table is one JSON object of non-empty texts under upper-case keys, without duplicates;
// - all six have exactly the same keys;
// - for each key, every language uses the same placeholders ("{0}", "{1}"... and the cards' "$val");
// - every text key named in the game's code or data is in the tables.
//
// How the last check finds keys: it reads every string literal of the game's sources (foundation,
// tables, playerdata, battle, lobby, app) and every string value of the JSON files under assets/
// (except the tables themselves), and keeps those that look like a key and start with one of the
// text-key prefixes below. Event-bus and settings keys share the upper-case style, so the prefixes
// are chosen to exclude them (for example "CARD_HERO_", not "CARD_", which would also catch
// "CARD_SELECTION_SHOW"). Two kinds of data name their keys indirectly:
// - card rows: a name ending in "_<digit>" is looked up with every "_<digit>" removed (the card
//   title rule), so "CARD_HERO_HEAL_2" needs "CARD_HERO_HEAL";
// - orb special-attack keys: the stem "ORB_FIRE" needs "ORB_FIRE_LV1" to "ORB_FIRE_LV4".
// The database rows (assets/data/rows/<table>.json) are also read by column, whatever their
// spelling: the names of the equipment and minion templates (the item names), the card names and
// description keys and the mission title keys must all be keys.
// Keys built at run time from parts ("STAGE_NAME_" + number) are not seen; add a literal case
// here when a new family appears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const char* const kTables[] = {"localization_kr", "localization_en", "localization_jp",
                               "localization_de", "localization_fr", "localization_ru"};

// Prefixes of text keys as opposed to bus and settings keys.
const char* const kTextKeyPrefixes[] = {
    "UI_",          "INGAME_",      "NETWORK_",     "RATE_MY_APP_",   "EQUIP_SP_",    "EQUIP_ATTACK_SPEED",
    "INVALIED_KEY", "MISSION_",     "STAGE_NAME_",  "TUTORIAL_STAGE_", "TUTORIAL_MAIN_", "TUTORIAL_HINT_",
    "TUTORIAL_PRESS_", "CARD_HERO_", "CARD_MINION_", "CARD_SUMMON_",  "ORB_",
    // Item names by kind ("ITEM_" alone would catch the bus key "ITEM_ADD_EQUIP_UNIQUNESS").
    "ITEM_WEAPON_", "ITEM_ARMOR_", "ITEM_HELMET_", "ITEM_ORB_", "ITEM_WARRIOR_", "ITEM_ARCHER_",
};

// Columns of database rows that hold text keys, by table.
const std::map<std::string, std::vector<std::string>> kKeyColumns = {
    {"WeaponTemplate", {"name"}}, {"ArmorTemplate", {"name"}},  {"HelmetTemplate", {"name"}},
    {"OrbTemplate", {"name"}},    {"WarriorTemplate", {"name"}}, {"ArcherTemplate", {"name"}},
    {"CardList", {"name", "descriptionKey"}}, {"Mission", {"titleKey"}}, {"MissionDaily", {"titleKey"}},
};

fs::path SourceRoot() { return fs::path(STAGEWALKER_ASSETS_DIR).parent_path(); }
fs::path TableDir() { return fs::path(STAGEWALKER_ASSETS_DIR) / "Localization"; }

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Table {
    std::map<std::string, std::string> texts;
    std::vector<std::string> problems;
};

Table LoadTable(const std::string& name) {
    Table t;
    fs::path path = TableDir() / (name + ".json");
    if (!fs::is_regular_file(path)) {
        t.problems.push_back("missing file " + path.string());
        return t;
    }
    std::set<std::string> seen;
    auto callback = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key && depth == 1) {
            std::string key = parsed.get<std::string>();
            if (!seen.insert(key).second) t.problems.push_back("duplicate key " + key);
        }
        return true;
    };
    nlohmann::json root = nlohmann::json::parse(ReadFile(path), callback, false);
    if (root.is_discarded() || !root.is_object()) {
        t.problems.push_back("not one JSON object");
        return t;
    }
    static const std::regex keyForm("[A-Z][A-Z0-9]*(_[A-Z0-9]+)*");
    for (auto& [key, value] : root.items()) {
        if (!std::regex_match(key, keyForm)) t.problems.push_back("key not upper-case words: " + key);
        if (!value.is_string()) t.problems.push_back("value not text: " + key);
        else if (value.get<std::string>().empty()) t.problems.push_back("empty text: " + key);
        else t.texts[key] = value.get<std::string>();
    }
    return t;
}

std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{(\d+)(:[^}]*)?\}|\$val)");
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert((*it)[1].matched ? "{" + (*it)[1].str() + "}" : "$val");
    return found;
}

std::string Join(const std::set<std::string>& s) {
    std::string out;
    for (const auto& e : s) out += (out.empty() ? "" : " ") + e;
    return out.empty() ? "(none)" : out;
}

bool IsTextKey(const std::string& s) {
    for (const char* p : kTextKeyPrefixes)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

// A card row's title key: a name ending in a digit d loses every "_d".
std::string WithoutGradeSuffix(std::string name) {
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.back()))) return name;
    const std::string pair = std::string("_") + name.back();
    for (size_t at; (at = name.find(pair)) != std::string::npos;) name.erase(at, pair.size());
    return name;
}

struct Use {
    std::string key;
    std::string where;
    bool surelyKey = false;  // from a key column: checked whatever its spelling
};

// Rows of `table` and, inside them, nested rows under a column named like their table.
void CollectKeyColumns(const std::string& table, const nlohmann::json& rows, const std::string& where,
                       std::vector<Use>& out) {
    if (!rows.is_array()) return;
    auto columns = kKeyColumns.find(table);
    for (const auto& row : rows) {
        if (!row.is_object()) continue;
        if (columns != kKeyColumns.end())
            for (const auto& column : columns->second)
                if (row.contains(column) && row[column].is_string() && !row[column].get<std::string>().empty())
                    out.push_back({row[column].get<std::string>(), where + " " + table + "." + column, true});
        for (const auto& [column, value] : row.items())
            if (value.is_array()) CollectKeyColumns(column, value, where, out);
    }
}

void CollectJsonStrings(const nlohmann::json& j, const std::string& where, std::vector<Use>& out) {
    if (j.is_string()) out.push_back({j.get<std::string>(), where});
    else if (j.is_structured())
        for (const auto& item : j) CollectJsonStrings(item, where, out);
}

struct Scan {
    std::vector<Use> uses;
    size_t files = 0;
};

Scan CollectUses(const fs::path& root, const fs::path& assets, const fs::path& tableDir) {
    static const std::regex literal(R"re("([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+)")re");
    Scan scan;
    for (const char* folder : {"foundation", "tables", "playerdata", "battle", "lobby", "app"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            ++scan.files;
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                scan.uses.push_back({(*it)[1].str(), fs::relative(entry.path(), root).string()});
        }
    }
    if (fs::is_directory(assets)) {
        for (const auto& entry : fs::recursive_directory_iterator(assets)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            if (entry.path().parent_path() == tableDir) continue;
            ++scan.files;
            nlohmann::json j = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
            if (j.is_discarded()) continue;
            const std::string where = fs::relative(entry.path(), root).string();
            CollectJsonStrings(j, where, scan.uses);
            if (j.is_object() && j.contains("table") && j["table"].is_string() && j.contains("rows"))
                CollectKeyColumns(j["table"].get<std::string>(), j["rows"], where, scan.uses);
        }
    }
    return scan;
}

// "where uses KEY" for every text key of `uses` that `keys` lacks, each key once.
template <class Keys>
std::vector<std::string> MissingKeys(const std::vector<Use>& uses, const Keys& keys) {
    auto has = [&](const std::string& k) { return keys.count(k) != 0; };
    std::set<std::string> reported;
    std::vector<std::string> missing;
    for (const auto& use : uses) {
        if (!(use.surelyKey || IsTextKey(use.key)) || has(use.key) || has(WithoutGradeSuffix(use.key))) continue;
        bool orbStem = use.key.rfind("ORB_", 0) == 0 && has(use.key + "_LV1") && has(use.key + "_LV2") &&
                       has(use.key + "_LV3") && has(use.key + "_LV4");
        if (orbStem) continue;
        if (reported.insert(use.key).second) missing.push_back(use.where + " uses " + use.key);
    }
    return missing;
}

class LocalizationTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : kTables) s_Tables[name] = LoadTable(name);
    }
    static const Table& English() { return s_Tables.at("localization_en"); }
    static inline std::map<std::string, Table> s_Tables;
};

TEST_F(LocalizationTablesTest, EveryTableIsOneFlatObjectOfTexts) {
    for (const auto& [name, table] : s_Tables) {
        SCOPED_TRACE(name);
        for (const auto& problem : table.problems) ADD_FAILURE() << problem;
        EXPECT_GT(table.texts.size(), 100u);
    }
}

TEST_F(LocalizationTablesTest, AllTablesHaveTheSameKeys) {
    for (const auto& [name, table] : s_Tables) {
        if (name == "localization_en") continue;
        for (const auto& [key, text] : English().texts)
            EXPECT_TRUE(table.texts.count(key)) << name << " lacks " << key;
        for (const auto& [key, text] : table.texts)
            EXPECT_TRUE(English().texts.count(key)) << name << " has " << key << ", which localization_en lacks";
    }
}

TEST_F(LocalizationTablesTest, PlaceholdersAgreeBetweenLanguages) {
    for (const auto& [key, english] : English().texts) {
        const auto expected = Placeholders(english);
        for (const auto& [name, table] : s_Tables) {
            auto it = table.texts.find(key);
            if (it == table.texts.end()) continue;  // reported by the key-set test
            EXPECT_EQ(Join(Placeholders(it->second)), Join(expected)) << key << " in " << name;
        }
    }
}

TEST_F(LocalizationTablesTest, PlaceholderCheckSeesFormatsAndCardValues) {
    EXPECT_EQ(Join(Placeholders("{1} and {0:N2}, {0}")), "{0} {1}");
    EXPECT_EQ(Join(Placeholders("+$val%")), "$val");
    EXPECT_EQ(Join(Placeholders("{x} {}")), "(none)");
    EXPECT_EQ(WithoutGradeSuffix("CARD_HERO_HEAL_2"), "CARD_HERO_HEAL");
    EXPECT_EQ(WithoutGradeSuffix("A_2_B_2"), "A_B");
    EXPECT_EQ(WithoutGradeSuffix("CARD_HERO_HEAL"), "CARD_HERO_HEAL");
}

TEST_F(LocalizationTablesTest, EveryKeyUsedInCodeOrDataExists) {
    const fs::path root = SourceRoot();
    Scan scan = CollectUses(root, root / "assets", TableDir());
    EXPECT_GT(scan.files, 0u) << "no sources found under " << root;
    for (const auto& line : MissingKeys(scan.uses, English().texts)) ADD_FAILURE() << line << ", which no table has";
}

// The scan itself, on a small tree: a missing key in code and in data is found, bus keys are not
// taken for text keys, and the card and orb rules are applied.
TEST(LocalizationKeyScanTest, FindsMissingKeysInCodeAndData) {
    const testing_support::TempDir tree;
    const fs::path root = tree.Path();
    fs::create_directories(root / "lobby");
    fs::create_directories(root / "assets" / "data");
    fs::create_directories(root / "assets" / "Localization");
    std::ofstream(root / "lobby" / "A.cpp")
        << "Show(\"UI_PRESENT\"); Show(\"UI_ABSENT\"); Broadcast(\"CARD_SELECTION_SHOW\"); Get(\"LANGUAGE\");";
    std::ofstream(root / "assets" / "data" / "cards.json")
        << R"({"rows": [{"name": "CARD_HERO_HEAL_2", "descriptionKey": "CARD_HERO_HEAL_DESC"},)"
        << R"( {"name": "CARD_HERO_GONE_1"}], "orb": {"m_SpecialAttackKey": "ORB_FIRE"}, "n": 3})";
    fs::create_directories(root / "assets" / "data" / "rows");
    std::ofstream(root / "assets" / "data" / "rows" / "WeaponTemplate.json")
        << R"({"table": "WeaponTemplate", "rows": [{"$id": "a", "name": "Rusty Sword"}, {"$id": "b", "name": "UI_PRESENT"}]})";
    std::ofstream(root / "assets" / "data" / "rows" / "MissionAll.json")
        << R"({"table": "MissionAll", "rows": [{"name": "Achievement", "Mission": [{"titleKey": "Kill them all"}]}]})";
    std::ofstream(root / "assets" / "Localization" / "localization_en.json") << R"({"UI_NOT_A_USE": "x"})";
    std::set<std::string> keys = {"UI_PRESENT", "CARD_HERO_HEAL", "CARD_HERO_HEAL_DESC", "ORB_FIRE_LV1",
                                  "ORB_FIRE_LV2", "ORB_FIRE_LV3", "ORB_FIRE_LV4"};
    Scan scan = CollectUses(root, root / "assets", root / "assets" / "Localization");
    auto missing = MissingKeys(scan.uses, keys);
    EXPECT_EQ(scan.files, 4u);
    std::sort(missing.begin(), missing.end());
    ASSERT_EQ(missing.size(), 4u);
    EXPECT_EQ(missing[0], "assets/data/cards.json uses CARD_HERO_GONE_1");
    EXPECT_EQ(missing[1], "assets/data/rows/MissionAll.json Mission.titleKey uses Kill them all");
    EXPECT_EQ(missing[2], "assets/data/rows/WeaponTemplate.json WeaponTemplate.name uses Rusty Sword");
    EXPECT_EQ(missing[3], "lobby/A.cpp uses UI_ABSENT");
}

}  // namespace
