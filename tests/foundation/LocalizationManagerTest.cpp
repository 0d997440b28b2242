// The language choice (stored setting, else the device language), lookups, misses and formats,
// over small tables of our own so the tests do not depend on the game's texts.
#include "tests/foundation/LocalizationFixture.h"

namespace {

using localization_test::LocalizationManagerTest;

// Each row goes through the whole choice: the locale picks a language, the language picks a table,
// and the table's "WHICH" text tells which file was read. "de_AT" and "fr_CA" show that the
// country part does not matter.
TEST_F(LocalizationManagerTest, DeviceLanguageChoosesTableWithoutStoredSetting) {
    struct Case {
        const char* locale;
        const char* table;
        SystemLanguage language;
    } cases[] = {
        {"ko_KR.UTF-8", "kr", SystemLanguage::Korean},   {"en_GB.UTF-8", "en", SystemLanguage::English},
        {"ja_JP.UTF-8", "jp", SystemLanguage::Japanese}, {"de_AT", "de", SystemLanguage::German},
        {"fr_CA.UTF-8", "fr", SystemLanguage::French},   {"ru_RU.UTF-8", "ru", SystemLanguage::Russian},
        // A device language without a table reads as English from then on.
        {"fi_FI.UTF-8", "en", SystemLanguage::English},  {"C.UTF-8", "en", SystemLanguage::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        env.Set(c.locale);
        // The manager keeps the table of its first use, so without this reset every later row
        // would still read "kr" from the first one.
        LocalizationManager::ResetForTests();
        EXPECT_EQ(Loaded(), c.table);
        EXPECT_EQ(LocalizationManager::Instance().Language(), c.language);
    }
    env.Set("fi_FI.UTF-8");
    EXPECT_EQ(LocalizationManager::GetSystemLanguage(), "ENGLISH");
    // Index 0 is also what an unknown name converts to, so the check of the name itself above is
    // the one that proves the fallback.
    EXPECT_EQ(LocalizationManager::ConvertStringToInt(LocalizationManager::GetSystemLanguage()), 0);
}

// DeviceLanguage reads the variables on every call: the answer goes from Japanese to German with
// no reset in between. LC_ALL is set directly because env.Set would clear it.
TEST_F(LocalizationManagerTest, LcAllOverridesLang) {
    env.Set("de_DE.UTF-8");
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(LocalizationManager::DeviceLanguage(), SystemLanguage::Japanese);
    ::setenv("LC_ALL", "", 1);  // an empty variable does not count
    EXPECT_EQ(LocalizationManager::DeviceLanguage(), SystemLanguage::German);
}

TEST_F(LocalizationManagerTest, StoredSettingWinsOverDeviceLanguage) {
    env.Set("en_US.UTF-8");
    // The setting has to be stored before the first lookup, which is when the manager chooses its
    // table.
    engine::Settings::SetString("LANGUAGE", "KOREAN");
    EXPECT_EQ(Loaded(), "kr");
    EXPECT_EQ(LocalizationManager::Instance().Language(), SystemLanguage::Korean);
}

// Table and language can part here. The unknown name converts to index 0 and so loads the English
// table, while Language() still reports the Korean of the device.
TEST_F(LocalizationManagerTest, UnknownStoredNameGivesEnglishTableAndKeepsDeviceLanguage) {
    env.Set("ko_KR.UTF-8");
    engine::Settings::SetString("LANGUAGE", "korean");  // names are case-sensitive
    EXPECT_EQ(Loaded(), "en");
    EXPECT_EQ(LocalizationManager::Instance().Language(), SystemLanguage::Korean);
}

TEST_F(LocalizationManagerTest, TableIsChosenOncePerProcess) {
    env.Set("en_US.UTF-8");
    EXPECT_EQ(Loaded(), "en");
    engine::Settings::SetString("LANGUAGE", "RUSSIA");
    EXPECT_EQ(Loaded(), "en");  // the new choice applies from the next start
}

// The position in this list is the index, so a reordering on either side breaks the round trip.
TEST_F(LocalizationManagerTest, NamesAndIndexesConvertBothWays) {
    const char* names[] = {"ENGLISH", "KOREAN", "JAPAN", "GERMANY", "FRANCE", "RUSSIA"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(LocalizationManager::ConvertIntToString(i), names[i]);
        EXPECT_EQ(LocalizationManager::ConvertStringToInt(names[i]), i);
    }
    // Both directions fall back to English instead of failing: 6 becomes "ENGLISH", which converts
    // back to 0, not 6. A caller cannot tell a bad value from a real choice of English.
    EXPECT_EQ(LocalizationManager::ConvertIntToString(6), "ENGLISH");
    EXPECT_EQ(LocalizationManager::ConvertIntToString(-1), "ENGLISH");
    EXPECT_EQ(LocalizationManager::ConvertStringToInt("english"), 0);
    EXPECT_EQ(LocalizationManager::ConvertStringToInt(""), 0);
}

TEST_F(LocalizationManagerTest, MissingKeyLogsErrorAndGivesNoText) {
    env.Set("en_US.UTF-8");
    auto& loc = LocalizationManager::Instance();
    EXPECT_FALSE(loc.FindText("NO_SUCH_KEY").has_value());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "NO_SUCH_KEY 에 해당하는 문자열 값 없음"));
    log->Clear();
    EXPECT_EQ(loc.LocalizedText("NO_SUCH_KEY"), "");
    EXPECT_EQ(loc.LocalizedFormat("NO_SUCH_KEY", 3), "");
    // One line from LocalizedText and one from LocalizedFormat: a formatted miss is logged once,
    // not once per step.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 2u);
    EXPECT_FALSE(loc.HasText("NO_SUCH_KEY"));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 2u);  // HasText asks without complaint
}

TEST_F(LocalizationManagerTest, FormatFillsPlaceholdersAndNonTextValuesGiveTheirTextForm) {
    env.Set("en_US.UTF-8");
    auto& loc = LocalizationManager::Instance();
    EXPECT_EQ(loc.LocalizedFormat("GREETING", "Hero", 3), "Hero meets 3");
    // A placeholder without an argument stays in the text as written, so too few arguments neither
    // fail nor leave a gap.
    EXPECT_EQ(loc.LocalizedFormat("GREETING", "Hero"), "Hero meets {1}");
    EXPECT_EQ(loc.LocalizedText("GREETING"), "{0} meets {1}");
    // "COUNT" and "FLAG" are a JSON number and a boolean in the fixture's tables, not strings.
    EXPECT_EQ(loc.LocalizedText("COUNT"), "7");
    EXPECT_EQ(loc.LocalizedText("FLAG"), "true");
}

// A count of one takes the table's "_ONE" wording where the language has one; every other count,
// and a language without it, takes the plain key.
TEST_F(LocalizationManagerTest, CountOfOneTakesTheSingularWordingWhereThereIsOne) {
    // This replaces the fixture's English table and must come before the manager is first used, or
    // the old texts would already be loaded.
    WriteTable("localization_en", R"({"THINGS": "Take {0} things", "THINGS_ONE": "Take {0} thing", "LEVEL": "Level {0}"})");
    env.Set("en_US.UTF-8");
    auto& loc = LocalizationManager::Instance();
    // Only exactly 1 is singular: 21 and -1 guard against a rule that looks at the last digit or
    // drops the sign.
    const std::pair<int, const char*> things[] = {{0, "Take 0 things"}, {1, "Take 1 thing"}, {2, "Take 2 things"},
                                                  {21, "Take 21 things"}, {-1, "Take -1 things"}};
    for (const auto& [count, text] : things) EXPECT_EQ(loc.LocalizedCount("THINGS", count), text) << count;
    EXPECT_EQ(loc.LocalizedCount("LEVEL", 1), "Level 1");
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);  // the absent "LEVEL_ONE" is no error
    EXPECT_EQ(loc.LocalizedCount("NO_SUCH_KEY", 1), "");
}

TEST_F(LocalizationManagerTest, MissingTableGivesSilentNones) {
    env.Set("de_DE.UTF-8");
    // SetUp has written all six files, so the German one is removed again before the manager first
    // looks for it.
    std::filesystem::remove(m_Root + "/Localization/localization_de.json");
    auto& loc = LocalizationManager::Instance();
    EXPECT_FALSE(loc.HasTable());
    // With no table at all a miss is silent, unlike a miss in a loaded table, which logs an error
    // for each lookup.
    EXPECT_FALSE(loc.FindText("WHICH").has_value());
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
    // The language stays German: a missing file does not switch the manager to English, as a
    // device language without a table does.
    EXPECT_EQ(loc.Language(), SystemLanguage::German);
}

TEST_F(LocalizationManagerTest, DamagedTableIsReportedAndLeavesNoTable) {
    env.Set("fr_FR.UTF-8");
    // The trailing comma and the missing closing brace make this invalid JSON, so parsing fails
    // although the "WHICH" entry itself is complete.
    WriteTable("localization_fr", R"({"WHICH": "fr",)");
    auto& loc = LocalizationManager::Instance();
    EXPECT_FALSE(loc.HasTable());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Localization/localization_fr"));
    // The damage is reported once, at loading. Clearing the log here lets the last check show that
    // later lookups add nothing, just as with a missing file.
    log->Clear();
    EXPECT_FALSE(loc.FindText("WHICH").has_value());
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

}  // namespace
