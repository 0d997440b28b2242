// Arg-max / arg-min tie rules, the shuffle, and the exact-type log filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "foundation/LinqExtensions.h"
#include "foundation/ListExtension.h"
#include "foundation/LuDebugLog.h"
#include "tests/support/TestSupport.h"

namespace {

// `key` is what gets compared; `id` tells rows with equal keys apart, so a test can see which of
// them won.
struct Row {
    int key;
    int id;
};

// In the second list the two sevens are not neighbours: id 3 replaces id 1 because its key is
// equal, and the later 5 is smaller and changes nothing.
TEST(LinqExtensionsTest, MaxByTakesTheLastOfEqualLargest) {
    std::vector<Row> rows{{3, 1}, {7, 2}, {7, 3}};
    EXPECT_EQ(LinqExtensions::MaxBy(rows, [](const Row& r) { return r.key; }).id, 3);
    std::vector<Row> mixed{{7, 1}, {2, 2}, {7, 3}, {5, 4}};
    EXPECT_EQ(LinqExtensions::MaxBy(mixed, [](const Row& r) { return r.key; }).id, 3);
}

// Ties go the other way than in MaxBy: a later equal key does not replace the first. In the second
// list id 2 stays although id 4 has the same key.
TEST(LinqExtensionsTest, MinByTakesTheFirstOfEqualSmallest) {
    std::vector<Row> rows{{2, 1}, {2, 2}, {5, 3}};
    EXPECT_EQ(LinqExtensions::MinBy(rows, [](const Row& r) { return r.key; }).id, 1);
    std::vector<Row> mixed{{5, 1}, {2, 2}, {9, 3}, {2, 4}};
    EXPECT_EQ(LinqExtensions::MinBy(mixed, [](const Row& r) { return r.key; }).id, 2);
}

TEST(LinqExtensionsTest, EmptySourceGivesTheDefault) {
    std::vector<const Row*> none;
    // With pointer elements the default is null, and the selector, which would dereference its
    // argument, has nothing to be called on. With ints the default is 0, which a caller cannot
    // tell from a real largest value of 0.
    EXPECT_EQ(LinqExtensions::MaxBy(none, [](const Row* r) { return r->key; }), nullptr);
    EXPECT_EQ(LinqExtensions::MinBy(none, [](const Row* r) { return r->key; }), nullptr);
    std::vector<int> ints;
    EXPECT_EQ(LinqExtensions::MaxBy(ints, [](int v) { return v; }), 0);
}

TEST(ListExtensionTest, ShortListsDrawNothing) {
    for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{42}}) {
        // A copy of the generator taken before the shuffle. If the shuffle drew nothing, the copy
        // and the shared generator are in the same state and give the same next number.
        engine::RandomGenerator before = ListExtension::Rng();
        std::vector<int> copy = list;
        ListExtension::Shuffle(list);
        EXPECT_EQ(list, copy);
        EXPECT_EQ(before.NextU64(), ListExtension::Rng().NextU64());
        ListExtension::Rng() = before;  // undo the comparison draw
    }
}

TEST(ListExtensionTest, EveryOrderIsEquallyLikely) {
    // A fixed seed makes the counts the same on each run, so the tolerance below cannot fail by
    // chance.
    ListExtension::Rng().Seed(2024);
    std::map<std::array<int, 3>, int> seen;
    constexpr int kRuns = 6000;
    for (int i = 0; i < kRuns; ++i) {
        std::array<int, 3> list{0, 1, 2};
        ListExtension::Shuffle(list);
        ++seen[list];
    }
    // The map holds only orders that came up, so a missing one would escape the loop below. Three
    // elements have 6 orders, and 6000 runs give about 1000 each; counts from 850 to 1150 pass.
    ASSERT_EQ(seen.size(), 6u);
    for (auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 6, 150) << order[0] << order[1] << order[2];
}

TEST(ListExtensionTest, ShuffleDoesNotTouchTheSharedStream) {
    engine::Random::InitState(7);
    const int expected = engine::Random::Range(0, 1000000);
    // Seeding again rewinds the shared stream to where `expected` was drawn. Had the shuffle taken
    // a number from it, the next draw would come from a later position.
    engine::Random::InitState(7);
    std::vector<int> list{1, 2, 3, 4, 5};
    ListExtension::Shuffle(list);
    EXPECT_EQ(engine::Random::Range(0, 1000000), expected);
    // Sorting undoes the order, leaving only the question whether the shuffle kept every element
    // exactly once.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
}

class Base : public engine::ComponentT<Base> {};
class Derived : public engine::ComponentT<Derived, Base> {};

class LuDebugLogTest : public testing_support::EngineTest {};

TEST_F(LuDebugLogTest, LevelsAndFormats) {
    // The plain variant takes its text literally, so braces pass through unfilled; only the Format
    // variants replace {0} and {1}.
    LuDebugLog::Log("plain {0}");
    LuDebugLog::LogFormat("stage {0} of {1}", 3, 45);
    LuDebugLog::LogWarning("careful");
    LuDebugLog::LogWarningFormat("gold {0}", 10);
    LuDebugLog::LogError("bad");
    LuDebugLog::LogErrorFormat("missing {0}", "row");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "plain {0}"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "stage 3 of 45"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "careful"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "gold 10"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "bad"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "missing row"));
}

TEST_F(LuDebugLogTest, MatchTypeIsExact) {
    auto& obj = Scene().CreateObject("O");
    Base* base = obj.AddComponent<Base>();
    Derived* derived = obj.AddComponent<Derived>();
    // Same object, seen through a base pointer. The filter goes by the object's real type, so this
    // pointer matches Derived but not Base, although a Derived is a Base.
    const Base* derivedAsBase = derived;
    LuDebugLog::LogIfMatchType<Base>(base, "base is Base");
    LuDebugLog::LogIfMatchType<Base>(derivedAsBase, "derived is Base");
    LuDebugLog::LogIfMatchType<Derived>(derivedAsBase, "derived is Derived");
    LuDebugLog::LogFormatIfMatchType<Derived>(derived, "{0} matched", "format");
    // A null pointer has no object whose type could match, so nothing is logged, even with the
    // type named explicitly.
    LuDebugLog::LogIfMatchType<Base>(static_cast<const Base*>(nullptr), "null");
    EXPECT_TRUE(log->Contains("base is Base"));
    EXPECT_FALSE(log->Contains("derived is Base"));
    EXPECT_TRUE(log->Contains("derived is Derived"));
    EXPECT_TRUE(log->Contains("format matched"));
    EXPECT_FALSE(log->Contains("null"));
}

}  // namespace
