// Boxed values read back as the stored type and refuse every other; scene parameters outlive
// a scene change.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "foundation/BoxedValue.h"
#include "foundation/StaticParams.h"
#include "tests/support/TestSupport.h"

namespace {

// Both enums count from 0, so Grade::R and Element::Ice share the number 1. A box that kept only
// the number could not tell them apart, which the cases below rely on.
enum class Grade { N, R, S, UR };
enum class Element { Fire, Ice };

// Two component types with no inheritance between them: a Marker gets boxed and Other is the wrong
// type to ask for.
class Marker : public engine::ComponentT<Marker> {};
class Other : public engine::ComponentT<Other> {};

TEST(BoxedValueTest, ReadsBackWhatWasStored) {
    EXPECT_TRUE(BoxedValue().IsNone());
    EXPECT_TRUE(BoxedValue(nullptr).IsNone());
    EXPECT_EQ(BoxedValue(42).AsInt(), 42);
    EXPECT_EQ(BoxedValue(true).AsBool(), true);
    EXPECT_EQ(BoxedValue(0.25f).AsFloat(), 0.25f);
    // Text goes in either as a literal or as a std::string; the named reader and the As template
    // are two ways to the same stored type.
    EXPECT_EQ(BoxedValue("1.Main").AsText(), "1.Main");
    EXPECT_EQ(BoxedValue(std::string("N")).As<std::string>(), "N");
    EXPECT_EQ(BoxedValue(std::pair{3, 7}).AsIntPair(), (std::pair{3, 7}));
    EXPECT_EQ(BoxedValue(Grade::S).AsEnum<Grade>(), Grade::S);
    EXPECT_EQ(BoxedValue(Grade::UR).As<Grade>(), Grade::UR);
}

TEST(BoxedValueTest, WrongTypeReadsThrow) {
    struct Case {
        const char* name;
        BoxedValue value;
        std::function<void(const BoxedValue&)> read;
    };
    // Every row must throw, even where C++ itself would convert without a word, such as int 1 to
    // float or true to 1. An empty box throws for int and text, whereas AsObject on an empty box
    // gives null, as a later test shows.
    const Case cases[] = {
        {"int as float", BoxedValue(1), [](const BoxedValue& v) { v.AsFloat(); }},
        {"float as int", BoxedValue(1.f), [](const BoxedValue& v) { v.AsInt(); }},
        {"bool as int", BoxedValue(true), [](const BoxedValue& v) { v.AsInt(); }},
        {"int as bool", BoxedValue(1), [](const BoxedValue& v) { v.AsBool(); }},
        {"text as int", BoxedValue("3"), [](const BoxedValue& v) { v.AsInt(); }},
        {"none as int", BoxedValue(), [](const BoxedValue& v) { v.AsInt(); }},
        {"none as text", BoxedValue(), [](const BoxedValue& v) { v.AsText(); }},
        {"pair as int", BoxedValue(std::pair{1, 2}), [](const BoxedValue& v) { v.AsInt(); }},
        {"enum as int", BoxedValue(Grade::R), [](const BoxedValue& v) { v.AsInt(); }},
        {"enum as another enum", BoxedValue(Grade::R), [](const BoxedValue& v) { v.AsEnum<Element>(); }},
        {"int as enum", BoxedValue(1), [](const BoxedValue& v) { v.AsEnum<Grade>(); }},
        {"int as object", BoxedValue(1), [](const BoxedValue& v) { v.AsObject(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value read is dropped, since only the throw counts. All rows share this line, so the
        // trace above is what tells which one failed.
        EXPECT_THROW(c.read(c.value), BoxedCastError);
    }
}

TEST(BoxedValueTest, ErrorNamesBothTypes) {
    try {
        BoxedValue(5).AsFloat();
        // Reached only when the read returns. Without it, a read that did not throw would skip the
        // catch block and the test would pass with the message unchecked.
        FAIL();
    } catch (const BoxedCastError& e) {
        // The stored type comes first in the message and the requested type second.
        EXPECT_STREQ(e.what(), "A boxed int cannot be read as float");
    }
}

TEST(BoxedValueTest, EqualityAndCopies) {
    BoxedValue a = 7;
    BoxedValue b = a;
    EXPECT_EQ(a, b);
    // Equality compares the type before the number can matter: 7 == 7.f holds in plain C++, but
    // not between boxes.
    EXPECT_FALSE(BoxedValue(7) == BoxedValue(7.f));
    EXPECT_FALSE(BoxedValue(Grade::N) == BoxedValue(Element::Fire));  // both are member 0
    EXPECT_EQ(BoxedValue(Grade::N), BoxedValue(Grade::N));
    EXPECT_TRUE(BoxedValue(Grade::N).Is<Grade>());
    EXPECT_FALSE(BoxedValue(Grade::N).Is<Element>());
}

class BoxedObjectTest : public testing_support::EngineTest {};

TEST_F(BoxedObjectTest, ObjectsAreHeldWeaklyAndTypeChecked) {
    Marker* m = Scene().CreateObject("M").AddComponent<Marker>();
    BoxedValue v = m;
    EXPECT_EQ(v.AsObject<Marker>(), m);
    EXPECT_EQ(v.AsObject<engine::Component>(), m);  // a base type is fine
    EXPECT_EQ(v.As<Marker*>(), m);
    // While the object lives, asking for an unrelated type is an error; an empty box, by contrast,
    // gives null for a component type.
    EXPECT_THROW(v.AsObject<Other>(), BoxedCastError);
    EXPECT_EQ(BoxedValue().AsObject<Marker>(), nullptr);

    engine->Destroy(&m->Owner());
    // The step lets the destruction take effect before the box is read again. The box does not
    // keep the object alive, so it then reads as null.
    Step();
    EXPECT_EQ(v.AsObject<Marker>(), nullptr);
    EXPECT_EQ(v.AsObject<Other>(), nullptr);  // a destroyed object is none, whatever its type was
}

class StaticParamsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The parameters are static and outlive each test's engine, so they are cleared on both
        // sides: before, against leftovers from another test, and after, so that nothing is handed
        // on.
        EngineTest::SetUp();
        StaticParams::ClearForTests();
    }
    void TearDown() override {
        StaticParams::ClearForTests();
        EngineTest::TearDown();
    }
};

TEST_F(StaticParamsTest, ValuesSurviveASceneChangeUntilDeleted) {
    // The second argument is the answer for an absent key. The same default of 0 is passed after
    // the scene change, where the stored 3 must win over it, and again after the deletion, where
    // it returns.
    EXPECT_EQ(StaticParams::GetValue("majorStage", 0).AsInt(), 0);
    StaticParams::SetValue("majorStage", 3);
    StaticParams::SetValue("legendMode", true);

    engine->Scenes().Register("2.InGame", [](engine::Scene&) {});
    ASSERT_TRUE(engine->Scenes().LoadScene("2.InGame"));
    // LoadScene only requests the change, which happens during the step. The assert after it stops
    // the test if the scene stayed the same, since the reads below would then prove nothing.
    Step();
    ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");

    EXPECT_EQ(StaticParams::GetValue("majorStage", 0).AsInt(), 3);
    EXPECT_TRUE(StaticParams::GetValue("legendMode", false).AsBool());
    StaticParams::DeleteValue("majorStage");
    StaticParams::DeleteValue("majorStage");  // absent: nothing happens
    EXPECT_EQ(StaticParams::GetValue("majorStage", 0).AsInt(), 0);
}

TEST_F(StaticParamsTest, SetReplacesAndReadsKeepTheStoredType) {
    StaticParams::SetValue("LOOTED_GOLD", 500);
    StaticParams::SetValue("LOOTED_GOLD", 0);
    // The default is 9, so a result of 0 can only be the replaced value; a stored zero is not
    // treated as absent.
    EXPECT_EQ(StaticParams::GetValue("LOOTED_GOLD", 9).AsInt(), 0);
    // The bool default does not steer the read: the key holds an int, so AsBool throws instead of
    // falling back to false.
    EXPECT_THROW(StaticParams::GetValue("LOOTED_GOLD", false).AsBool(), BoxedCastError);
    EXPECT_TRUE(StaticParams::GetValue("missing").IsNone());
}

}  // namespace
