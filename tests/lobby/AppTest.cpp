/*
 * Checks how start-up arguments become settings, and how those settings and the kind of run decide
 * the random seed. Both functions are called directly, without starting the game.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"

namespace {

TEST(CommandLineTest, ParsesEveryOptionAndRefusesBadOnes) {
    app::CommandLine cl;
    std::string error;
    ASSERT_TRUE(app::ParseCommandLine({"--headless", "--frames", "600", "--seed", "7", "--screenshot", "a.png",
                                       "--data-dir", "/tmp/x"},
                                      cl, error));
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(*cl.frames, 600);
    EXPECT_EQ(*cl.seed, 7u);
    EXPECT_EQ(cl.screenshot, "a.png");
    EXPECT_EQ(cl.dataDir, "/tmp/x");

    // Each bad case pairs its arguments with a fragment of the expected message, so the full
    // wording may change around it. "1x" shows that a number with trailing characters is refused
    // as a whole, not read as 1.
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--seed", "1x"}, "whole number"},
        {{"--fly"}, "unknown option"},
    };
    for (auto& b : bad) {
        // A new object and error string per case, so nothing carries over from the one before.
        app::CommandLine c;
        std::string e;
        EXPECT_FALSE(app::ParseCommandLine(b.args, c, e)) << b.args[0];
        EXPECT_NE(e.find(b.message), std::string::npos) << e;
    }
}

}  // namespace

namespace {

// Without --seed a played start draws a fresh seed, so card choices, drops and boxes differ from one
// start to the next; a given seed and a scripted play-through stay reproducible.
TEST(GameSeedTest, AGivenSeedHoldsAScriptedRunKeepsTheFixedOneAndAPlayedStartDrawsAnew) {
    app::CommandLine given;
    given.seed = 7;
    EXPECT_EQ(app::GameSeed(given, false), std::optional<uint64_t>(7));
    EXPECT_EQ(app::GameSeed(given, true), std::optional<uint64_t>(7));
    app::CommandLine none;
    // An empty result means that no seed is chosen here.
    EXPECT_FALSE(app::GameSeed(none, true).has_value());
    std::optional<uint64_t> a = app::GameSeed(none, false), b = app::GameSeed(none, false);
    ASSERT_TRUE(a.has_value() && b.has_value());
    EXPECT_NE(*a, *b);
}

}  // namespace
