// Special-property draws (count, then picks, then values, in that order), the stored text with
// "." whatever the culture, and the description lookups.
#include <gtest/gtest.h>

#include "engine/platform/Culture.h"
#include "foundation/LocalizationManager.h"
#include "playerdata/equipment/EquipSpecialProperty.h"
#include "tests/playerdata/ScriptedRandom.h"
#include "tests/support/TestSupport.h"

namespace {

// The current culture is process-wide, so a test that switches it must not leave it changed for
// the next one; TearDown puts back the name saved when the fixture was constructed, before a test
// body could switch it.
class SpecialPropertyTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::Culture::SetCurrent(m_Culture);
        EngineTest::TearDown();
    }
    std::string m_Culture = engine::Culture::Current().name;
};

TEST_F(SpecialPropertyTest, NoCountsGiveNone) {
    ScriptedRandom random;
    // The scripted source holds no numbers here and throws when asked for one, so (0, 0) must
    // return before its first draw.
    EXPECT_FALSE(EquipSpecialProperty::GetWeaponSpecialProperty(0, 0).has_value());
    EXPECT_TRUE(random.calls.empty());
}

TEST_F(SpecialPropertyTest, DrawsCountThenDistinctPicksThenValues) {
    ScriptedRandom random;
    random.ints = {2, 3, 3};  // count 2; index 3 of 5 ("D"), then index 3 of the 4 left ("CD")
    auto keys = EquipSpecialProperty::GetWeaponSpecialProperty(1, 2);
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(*keys, (std::vector<std::string>{"D", "CD"}));

    random.floats = {0.07f, 0.1f};
    EXPECT_EQ(EquipSpecialProperty::AssignValuesToWeaponSpecialProperty(*keys), "D_0.07,CD_0.10,");
    // The second pick asks for 0 to 4 exclusive because the first key has left the pool: with D
    // gone, CD slides from index 4 to 3. The values are then drawn in the order of the keys.
    EXPECT_EQ(random.calls, (std::vector<std::string>{"int(1,3)", "int(0,5)", "int(0,4)", "float(0.05,0.1)",
                                                      "float(0.05,0.1)"}));
}

TEST_F(SpecialPropertyTest, WritersKnowTheirKeysOnly) {
    ScriptedRandom random;
    random.ints = {2};
    random.floats = {0.05f, 0.03f, 0.1f};
    // PROJ is written without a value and XX is dropped; neither draws. PC takes a whole number,
    // 2, and AS the first float, which leaves 0.03 and 0.1 for the armor writer.
    EXPECT_EQ(EquipSpecialProperty::AssignValuesToWeaponSpecialProperty({"PROJ", "XX", "PC", "AS"}),
              "PROJ,PC_2,AS_0.05,");
    EXPECT_EQ(EquipSpecialProperty::AssignValuesToArmorSpecialProperty({"R", "HM"}), "R_0.03,HM_0.10,");
    EXPECT_EQ(random.calls, (std::vector<std::string>{"int(1,3)", "float(0.01,0.05)", "float(0.03,0.07)",
                                                      "float(0.03,0.1)"}));
}

TEST_F(SpecialPropertyTest, StoredTextUsesAPointInEveryCulture) {
    engine::Culture::SetCurrent("de-DE");
    ScriptedRandom random;
    random.floats = {0.125f};
    // German writes a decimal comma, which would clash with the comma that ends each entry. 0.125
    // is exact in binary, so this is a true tie: half to even would give 0.12.
    EXPECT_EQ(EquipSpecialProperty::AssignValuesToRingSpecialProperty({"MH"}), "MH_0.13,");  // half away from zero
    float v = 0;
    ASSERT_TRUE(EquipSpecialProperty::ParseStoredValue("0.13", v));
    EXPECT_FLOAT_EQ(v, 0.13f);
    EXPECT_FALSE(EquipSpecialProperty::ParseStoredValue("", v));
}

TEST_F(SpecialPropertyTest, SplitEntries) {
    // Of the five pieces between commas the two empty ones are skipped. The repeated D stays as
    // its own entry, and PROJ, having no underscore, gets an empty value.
    auto entries = EquipSpecialProperty::SplitEntries("D_0.05,PROJ,D_0.08,,");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "D");
    EXPECT_EQ(entries[0].value, "0.05");
    EXPECT_EQ(entries[1].key, "PROJ");
    EXPECT_EQ(entries[1].value, "");
    EXPECT_EQ(entries[2].value, "0.08");
    EXPECT_TRUE(EquipSpecialProperty::SplitEntries("").empty());
    EXPECT_TRUE(EquipSpecialProperty::SplitEntries(",,").empty());
}

TEST_F(SpecialPropertyTest, UnknownRingKeyLogsAndGivesTheInvalidKeyText) {
    LocalizationManager::ResetForTests();
    const std::string text = EquipSpecialProperty::GetRingDescription("D");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "GetRingDescription 오류 - D"));
    EXPECT_EQ(text, LocalizationManager::Instance().FindText("INVALIED_KEY").value_or("INVALIED_KEY"));
    log->Clear();
    EquipSpecialProperty::GetWeaponDescription("XX");
    EXPECT_FALSE(log->Contains("GetRingDescription"));
    LocalizationManager::ResetForTests();
}

}  // namespace
