/*
 * Checks the services beneath the game code: stored settings, file writes, text and number
 * formatting, random numbers, and loading component fields from JSON. Tests that need an engine, a
 * temporary folder or the log use the fixture, while the pure functions are tested without it. The
 * field tests build small object trees by hand, apply a JSON tree to them and compare both the
 * values and the number written. Clock and template registry are shared by the whole process, so
 * the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldJson.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TextFormat.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class PlatformTest : public testing_support::EngineTest {};

TEST_F(PlatformTest, SettingsPersistAcrossReloadAndSurviveADamagedFile) {
    Settings::SetInt("CLEAR_TUTORIAL", 1);
    Settings::SetFloat("VOLUME", 0.25f);
    Settings::SetString("LANGUAGE", "kr");
    // Reads the file again, so the checks below see what was stored and not just what was held in
    // memory.
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("CLEAR_TUTORIAL"), 1);
    EXPECT_FLOAT_EQ(Settings::GetFloat("VOLUME"), 0.25f);
    EXPECT_EQ(Settings::GetString("LANGUAGE"), "kr");
    EXPECT_EQ(Settings::GetInt("MISSING", 7), 7);
    EXPECT_EQ(Settings::GetInt("LANGUAGE", 3), 3) << "a text read as int gives the default";
    Settings::DeleteKey("CLEAR_TUTORIAL");
    Settings::Reload();
    EXPECT_FALSE(Settings::HasKey("CLEAR_TUTORIAL"));

    // Fixes the time, because the name of the set-aside file ends in it.
    Clock::Set(std::make_shared<FakeClock>(1700000000));
    // Overwrites the valid settings, so LANGUAGE has to be gone after the reload instead of
    // lingering in memory.
    Files::WriteAtomic(Settings::FilePath(), std::string("{not json"));
    Settings::Reload();
    EXPECT_FALSE(Settings::HasKey("LANGUAGE"));
    EXPECT_TRUE(Files::Exists(Settings::FilePath() + ".damaged-1700000000")) << "the damaged file is kept aside";
    // Takes the fake clock away again so that later tests do not run at a frozen time.
    Clock::Set(nullptr);
}

TEST_F(PlatformTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    std::string path = dir->File("sub/save.dat");
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("first")));
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("second")));
    EXPECT_EQ(*Files::ReadText(path), "second");
    // A single entry after two writes means that no temporary file was left beside the target.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir->File("sub"))) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
    // Ordinary files cannot be created under /proc, so this write must fail by returning false and
    // not by throwing.
    EXPECT_FALSE(Files::WriteAtomic("/proc/forbidden/x", std::string("y")));
}

TEST(TextFormatTest, PlaceholdersAndMissingArguments) {
    EXPECT_EQ(Format("EventManager doesn't have a key {0}", "UPDATE_GOLD"), "EventManager doesn't have a key UPDATE_GOLD");
    EXPECT_EQ(Format("{1}-{0}", 1, "b"), "b-1");
    // An index without an argument stays in the text as written, and doubled braces stand for
    // single ones, so "{{0}} {0}" with 3 gives "{0} 3".
    EXPECT_EQ(Format("{0} and {2}", 5), "5 and {2}");
    EXPECT_EQ(Format("no args {0}"), "no args {0}");
    EXPECT_EQ(Format("{0} {1}", true, 0.5f), "True 0.5");
    EXPECT_EQ(Format("{{0}} {0}", 3), "{0} 3");
}

// Rounding looks at the stored binary value, not at the decimal in the source: 0.125 is an exact
// tie and goes up to 0.13, while 2.675 is stored slightly low and gives 2.67. In the N patterns
// the digit sets the decimals; G7 keeps seven significant digits.
TEST(CultureTest, NumberFormatsRoundHalfAwayFromZeroOnTheExactValue) {
    const Culture& en = Culture::Get("en-US");
    const Culture& de = Culture::Get("de");
    struct Case {
        double v;
        const char* pattern;
        const char* en;
        const char* de;
    } cases[] = {
        {1234567.0, "N0", "1,234,567", "1.234.567"},
        {0.125, "N2", "0.13", "0,13"},     // exact tie: away from zero
        {2.675, "N2", "2.67", "2,67"},     // 2.67499999... in binary
        {-0.004, "N2", "0.00", "0,00"},    // no negative zero
        {999.95, "N1", "1,000.0", "1.000,0"},
        {0.05f, "N2", "0.05", "0,05"},
        {-1500.5, "N0", "-1,501", "-1.501"},
        {double(0.1f * 100.f), "G7", "10", "10"},          // float noise below seven digits
        {double(0.155f * 100.f), "G7", "15.5", "15,5"},
        {12345678.0, "G7", "1.234568e+07", "1,234568e+07"},  // no grouping, ever
        {1234.5, "G7", "1234.5", "1234,5"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(en.FormatNumber(c.v, c.pattern), c.en) << c.v << " " << c.pattern;
        EXPECT_EQ(de.FormatNumber(c.v, c.pattern), c.de) << c.v << " " << c.pattern;
    }
    double out = 0;
    // German swaps the separators: the point groups thousands and the comma starts the decimals,
    // so this reads as 1234.5.
    EXPECT_TRUE(de.TryParseDecimal("1.234,5", out));
    EXPECT_DOUBLE_EQ(out, 1234.5);
    EXPECT_TRUE(en.TryParseDecimal("-0.08", out));
    EXPECT_DOUBLE_EQ(out, -0.08);
    EXPECT_FALSE(en.TryParseDecimal("1.2.3", out));
    EXPECT_FALSE(en.TryParseDecimal("", out));
    EXPECT_FALSE(en.TryParseDecimal("abc", out));
}

TEST(RandomTest, RangesFollowTheEngineRules) {
    RandomGenerator g(42);
    // An empty or reversed range returns the lower bound instead of failing.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(5, 4), 5);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is exclusive for integers, so 0 to 3 can appear, while the float form
        // below may also return its maximum. With 2000 draws both ends of the integer range should
        // be seen.
        int v = g.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        sawMin |= v == 0;
        sawMaxMinusOne |= v == 3;
        float f = g.Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    RandomGenerator a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU64(), b.NextU64()) << "seeded streams repeat";
}

// Has one field for each kind of value the JSON loader must convert: numbers, text, a list, a
// color and a component reference.
class Tunable : public ComponentT<Tunable> {
public:
    float m_Speed = 1;
    int m_Count = 0;
    std::string m_Key;
    std::vector<int> m_List;
    Color m_Tint;
    Ref<Recorder> m_Target;
    template <class V>
    void Fields(V& v) {
        v("m_Speed", m_Speed);
        v("m_Count", m_Count);
        v("m_Key", m_Key);
        v("m_List", m_List);
        v("m_Tint", m_Tint);
        v("m_Target", m_Target);
    }
};

TEST_F(PlatformTest, FieldsLoadFromJsonAndBadValuesAreSkipped) {
    SceneObject root("Root");
    auto* t = root.AddComponent<Tunable>();
    auto* rec = root.CreateChild("Body").AddComponent<Recorder>();
    // The tree is keyed by object path, then component type, then field name. A reference is
    // written as the path of the object that holds the wanted component.
    auto values = nlohmann::json::parse(R"({
        "": {"Tunable": {"m_Speed": 3.5, "m_Count": "seven", "m_Key": "coin_collect",
                         "m_List": [1, 2], "m_Tint": "#FF000080", "m_Target": "Body"}},
        "Body": {"Missing": {}}
    })");
    int written = ApplyTreeValues(root, values);
    // Six fields are given and m_Count has the wrong kind, which leaves five. The unknown
    // component "Missing" adds none.
    EXPECT_EQ(written, 5);
    EXPECT_FLOAT_EQ(t->m_Speed, 3.5f);
    EXPECT_EQ(t->m_Count, 0) << "wrong kind is skipped";
    EXPECT_EQ(t->m_Key, "coin_collect");
    EXPECT_EQ(t->m_List, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(t->m_Tint.r, 1.f);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(t->m_Tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(t->m_Target.Get(), rec);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "m_Count"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Missing"));
    EXPECT_EQ(ShortTypeName(*t), "Tunable");
    EXPECT_EQ(DumpFields(*t)["m_Target"], "Body");
}

TEST_F(PlatformTest, ValueTreesPlaceObjectsThroughTheirTransform) {
    SceneObject root("Root");
    SceneObject& body = root.CreateChild("Body");
    body.GetTransform().SetLocalEulerAngles({0, 30, 0});
    auto values = nlohmann::json::parse(R"({
        "": {"Transform": {"m_LocalPosition": [1, 2, 3]}},
        "Body": {"Transform": {"m_LocalScale": [2, 2, 2], "m_LocalPosition": "up"}}
    })");
    // Counts the root's position and the body's scale; the text "up" is no position and is not
    // counted.
    EXPECT_EQ(ApplyTreeValues(root, values), 2);
    EXPECT_EQ(root.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(body.GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(body.GetTransform().LocalPosition(), glm::vec3(0)) << "wrong kind is skipped";
    EXPECT_NEAR(body.GetTransform().LocalEulerAngles().y, 30.f, 1e-4) << "an angle not in the tree is kept";
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Transform.m_LocalPosition"));
    // Transform is addressed like a component, but must not be reported as one the object lacks.
    EXPECT_FALSE(log->Contains(LogLevel::Warning, "has no component Transform"));
}

TEST_F(PlatformTest, TemplateRegistryBuildsAndInstantiates) {
    auto& reg = TemplateRegistry::Instance();
    // The registry is a process-wide singleton, so it is emptied before and after the test to keep
    // templates from leaking between tests.
    reg.Clear();
    reg.Register("Coin", [](SceneObject& root) { root.AddComponent<Tunable>()->m_Count = 2; });
    SceneObject* tmpl = reg.Get("Coin");
    ASSERT_NE(tmpl, nullptr);
    SceneObject* copy = engine->Instantiate(*tmpl);
    EXPECT_EQ(copy->GetComponent<Tunable>()->m_Count, 2);
    EXPECT_EQ(reg.Get("Nope"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Nope"));
    reg.Clear();
}

}  // namespace
