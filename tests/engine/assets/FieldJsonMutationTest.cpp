// Template values with damage: numbers a field cannot hold and values of the wrong kind are
// refused with a warning and leave the field as it was; nothing crashes.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/FieldJson.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Mutation.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using nlohmann::json;

namespace {

// Has one field for each kind of value under test. Fields hands each member to a visitor under its
// JSON name, and dumping and loading both work through that list, so a member left out of it would
// be neither written nor compared.
class Knobs : public ComponentT<Knobs> {
public:
    float m_Speed = 1;
    int m_Count = 2;
    bool m_On = false;
    std::string m_Key = "k";
    glm::vec2 m_Size{1, 1};
    glm::vec3 m_Offset{0, 0, 0};
    Color m_Tint = Color::White();
    std::vector<int> m_Ints{1};
    std::vector<float> m_Floats{1.f};
    std::vector<std::string> m_Names{"a"};
    Ref<Knobs> m_Other;
    template <class V>
    void Fields(V& v) {
        v("m_Speed", m_Speed);
        v("m_Count", m_Count);
        v("m_On", m_On);
        v("m_Key", m_Key);
        v("m_Size", m_Size);
        v("m_Offset", m_Offset);
        v("m_Tint", m_Tint);
        v("m_Ints", m_Ints);
        v("m_Floats", m_Floats);
        v("m_Names", m_Names);
        v("m_Other", m_Other);
    }
    // Covers the float members only, since integers, bools and strings cannot hold infinity or
    // NaN.
    bool AllFinite() const {
        auto ok = [](float f) { return std::isfinite(f); };
        bool fine = ok(m_Speed) && ok(m_Size.x) && ok(m_Size.y) && ok(m_Offset.x) && ok(m_Offset.y) && ok(m_Offset.z) &&
                    ok(m_Tint.r) && ok(m_Tint.g) && ok(m_Tint.b) && ok(m_Tint.a);
        for (float f : m_Floats) fine = fine && ok(f);
        return fine;
    }
};

class FieldJsonMutationTest : public testing_support::EngineTest {};

// Each value would have been written as infinity or a wrapped integer.
TEST_F(FieldJsonMutationTest, NumbersTheFieldCannotHoldAreRefusedWithAWarning) {
    // Integers sit just outside the int range or far beyond it. Cut to 32 bits, 4294967296 would
    // turn into 0 and 18446744073709551615 into -1, both looking like ordinary values.
    struct Case {
        const char* field;
        json value;
    } cases[] = {
        {"m_Speed", 1e39},
        {"m_Speed", -1e300},
        {"m_Count", 2147483648LL},
        {"m_Count", -2147483649LL},
        {"m_Count", 18446744073709551615ULL},
        {"m_Size", json::array({1, 1e39})},
        {"m_Offset", json::array({0, 0, -1e39})},
        {"m_Tint", json::array({1, 1, 1e300})},
        {"m_Ints", json::array({1, 4294967296LL})},
        {"m_Floats", json::array({1, 1e300})},
    };
    for (auto& c : cases) {
        SceneObject root("Root");
        auto* k = root.AddComponent<Knobs>();
        json before = DumpFields(*k);
        log->Clear();
        // The outer key is the object's path, with "" for the root itself, followed by component
        // and field name. The result counts fields written, so one bad element refuses its whole
        // array and leaves the count at 0.
        EXPECT_EQ(ApplyTreeValues(root, json{{"", {{"Knobs", {{c.field, c.value}}}}}}), 0) << c.field << " " << c.value;
        EXPECT_EQ(DumpFields(*k), before) << c.field << " " << c.value;
        EXPECT_TRUE(log->Contains(LogLevel::Warning, c.field)) << c.value;
    }
    // The edges themselves still fit.
    SceneObject root("Root");
    auto* k = root.AddComponent<Knobs>();
    // Counts three because a list is one field, however many elements it has.
    EXPECT_EQ(ApplyTreeValues(root, json{{"", {{"Knobs", {{"m_Count", -2147483648LL}, {"m_Speed", 3.0e38}, {"m_Ints", {2147483647}}}}}}}), 3);
    EXPECT_EQ(k->m_Count, -2147483648LL);
    EXPECT_FLOAT_EQ(k->m_Speed, 3.0e38f);
    EXPECT_EQ(k->m_Ints, std::vector<int>{2147483647});
}

TEST_F(FieldJsonMutationTest, MutatedTreesNeverCrashOrWriteNonsense) {
    const json good = json::parse(R"({
        "": {"Knobs": {"m_Speed": 3.5, "m_Count": 4, "m_On": true, "m_Key": "coin", "m_Size": [2, 3],
                       "m_Offset": [1, 2, 3], "m_Tint": "#FF000080", "m_Ints": [1, 2], "m_Floats": [0.5],
                       "m_Names": ["x", "y"], "m_Other": "Child"}},
        "Child": {"Knobs": {"m_Tint": [0.1, 0.2, 0.3, 1], "m_Other": null}}
    })");
    RandomGenerator random(17);
    for (int round = 0; round < 400; ++round) {
        SceneObject root("Root");
        auto* k = root.AddComponent<Knobs>();
        // Gives the "Child" path and the m_Other reference something to resolve to while the
        // damage leaves them intact.
        auto* child = root.CreateChild("Child").AddComponent<Knobs>();
        json tree = testing_support::MutateJson(good, random);
        log->Clear();
        int written = ApplyTreeValues(root, tree);
        EXPECT_GE(written, 0);
        // The undamaged tree sets 11 fields on the root and 2 on the child, and damage must not
        // raise the count above that 13.
        EXPECT_LE(written, 13) << round;
        EXPECT_TRUE(k->AllFinite()) << tree.dump();
        EXPECT_TRUE(child->AllFinite()) << tree.dump();
        // The same values straight onto one component.
        LoadFields(*k, tree.is_object() && tree.contains("") && tree[""].is_object() ? tree[""].value("Knobs", json::object()) : json::object(), &root);
        EXPECT_TRUE(k->AllFinite());
    }
}

}  // namespace
