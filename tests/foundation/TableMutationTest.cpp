// The sound and text tables, damaged every way: never a crash; a table that is not one JSON
// object is refused whole with a logged error, and anything of the wrong kind inside one is
// skipped with a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/platform/Assets.h"
#include "foundation/LocalizationManager.h"
#include "foundation/SoundManager.h"
#include "tests/foundation/LocalizationFixture.h"
#include "tests/support/Mutation.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using nlohmann::json;

namespace {

// Gives each test an asset root of its own in the temporary directory, to be filled with damaged
// tables. SetUp only prepares that root: a test first reads the good table from the real one and
// then switches over itself.
class TableMutationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_OldRoot = Assets::Root();
        m_Root = dir->File("assets");
        // The folders have to exist beforehand, because an output file stream creates a file but
        // no directories.
        std::filesystem::create_directories(m_Root + "/sounds");
        std::filesystem::create_directories(m_Root + "/Localization");
        engine->AddSystem<AudioSystem>();
    }
    void TearDown() override {
        // The localization manager may still hold texts from a damaged file, so it is dropped
        // here. The asset root is shared by the whole process and has to be put back for later
        // tests.
        LocalizationManager::ResetForTests();
        Assets::SetRoot(m_OldRoot);
        EngineTest::TearDown();
    }
    // Binary mode writes the damaged bytes unchanged on each platform. The temporary stream closes
    // at the end of the statement, so the file is complete before a loader opens it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_Root + "/" + name, std::ios::binary) << text; }
    std::string m_OldRoot, m_Root;
};

size_t KeyCount(const StringAudioDictionary& d) { return d.keys.size(); }

TEST_F(TableMutationTest, DamagedSoundTablesLoadOnlyKeys) {
    auto text = Assets::LoadText("sounds/sound_tables");
    ASSERT_TRUE(text);
    const json good = json::parse(*text);
    Assets::SetRoot(m_Root);
    // A fixed seed makes the rounds repeatable, and a failing expectation prints the damaged text
    // itself.
    RandomGenerator random(23);
    for (int round = 0; round < 300; ++round) {
        const std::string mutated = testing_support::MutateJsonText(good, *text, random);
        Write("sounds/sound_tables.json", mutated);
        // Without this, a message logged in an earlier round could satisfy this round's check.
        log->Clear();
        auto& obj = Scene().CreateObject("SoundManager");
        auto* sm = obj.AddComponent<SoundManager>();
        const bool loaded = sm->LoadSoundTables("sounds/sound_tables");
        // The last argument turns exceptions off: unparsable text gives a discarded value, which
        // is not an object. Broken syntax and a valid non-object such as [] therefore both take
        // the refusal branch.
        const json parsed = json::parse(mutated, nullptr, false);
        if (!parsed.is_object()) {
            EXPECT_FALSE(loaded) << mutated;
            EXPECT_TRUE(log->Contains(LogLevel::Error, "sound table")) << mutated;
            EXPECT_EQ(KeyCount(sm->m_UISoundDic) + KeyCount(sm->m_BGMDic) + KeyCount(sm->m_EnemySoundDic), 0u)
                << "nothing of a refused file is applied";
        } else {
            EXPECT_TRUE(loaded);
            // Every entry left out was reported.
            for (const char* name : {"m_PlayerSoundDic", "m_EnemySoundDic", "m_UISoundDic", "m_BGMDic", "m_ImpactSoundDic"}) {
                // Damage may remove or rename a whole table. Its absence is allowed and needs no
                // warning here.
                if (!parsed.contains(name)) continue;
                const json& list = parsed[name];
                // A table counts as bad if it is not a list, or if it holds a non-string or an
                // empty string. The order of the || terms matters: get<std::string>() throws on a
                // value that is not a string.
                bool bad = !list.is_array();
                if (list.is_array())
                    for (auto& k : list) bad = bad || !k.is_string() || k.get<std::string>().empty();
                if (bad) {
                    EXPECT_TRUE(log->Contains(LogLevel::Warning, name)) << mutated;
                }
            }
            for (auto& k : sm->m_UISoundDic.keys) EXPECT_FALSE(k.empty());
        }
        // Destroying the object and stepping once lets each of the 300 rounds start without the
        // previous manager.
        engine::Destroy(&obj);
        Step();
    }
}

TEST_F(TableMutationTest, WrongKindsInTheSoundTablesAreReportedAndSkipped) {
    Assets::SetRoot(m_Root);
    Write("sounds/sound_tables.json",
          R"({"m_UISoundDic": ["ui_click", 7, null, "", "coin_collect"], "m_BGMDic": {"bgm_main": 1}})");
    auto* sm = Scene().CreateObject("SoundManager").AddComponent<SoundManager>();
    ASSERT_TRUE(sm->LoadSoundTables("sounds/sound_tables"));
    // Of the five entries 7, null and the empty string are dropped, and the two good keys keep
    // their order. The other table is an object instead of a list, so it is skipped whole without
    // stopping this one.
    EXPECT_EQ(sm->m_UISoundDic.keys, (std::vector<std::string>{"ui_click", "coin_collect"}));
    EXPECT_TRUE(sm->m_BGMDic.keys.empty());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "m_UISoundDic of sounds/sound_tables holds 7"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "m_BGMDic of sounds/sound_tables is not a list"));
}

// A text table is either taken whole or not at all: a damaged one leaves every text missing
// (the keys themselves show) rather than some texts of a broken file.
TEST_F(TableMutationTest, DamagedTextTablesAreTakenWholeOrNotAtAll) {
    auto text = Assets::LoadText("Localization/localization_en");
    ASSERT_TRUE(text);
    const json good = json::parse(*text);
    ASSERT_TRUE(good.is_object());
    localization_test::LocaleEnv env;
    // With no stored language the choice falls to the environment, so the manager looks for the
    // English file, the one this test damages.
    env.Set("en_US.UTF-8");
    Settings::DeleteKey("LANGUAGE");
    Assets::SetRoot(m_Root);
    RandomGenerator random(29);
    for (int round = 0; round < 200; ++round) {
        const std::string mutated = testing_support::MutateJsonText(good, *text, random);
        Write("Localization/localization_en.json", mutated);
        // The reset has to come after the write and before Instance(), so that the table is read
        // afresh from this round's file.
        LocalizationManager::ResetForTests();
        log->Clear();
        auto& lm = LocalizationManager::Instance();
        const json parsed = json::parse(mutated, nullptr, false);
        if (!parsed.is_object()) {
            EXPECT_TRUE(log->Contains(LogLevel::Error, "is not one JSON object of texts")) << mutated;
            EXPECT_FALSE(lm.HasTable());
            continue;
        }
        // Each key of a parsed object must be known, even one whose value has turned into another
        // type; the text is compared just for strings.
        for (auto& [key, value] : parsed.items()) {
            ASSERT_TRUE(lm.HasText(key)) << key;
            if (value.is_string()) {
                EXPECT_EQ(lm.LocalizedText(key), value.get<std::string>());
            }
        }
        // The reverse check: a key lost to the damage must be unknown, which also shows that no
        // text is left over from an earlier round.
        for (auto& [key, value] : good.items()) {
            if (!parsed.contains(key)) {
                EXPECT_FALSE(lm.HasText(key)) << key;
            }
        }
    }
}

}  // namespace
