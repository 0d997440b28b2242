#include <gtest/gtest.h>

#include "app/CommandLine.h"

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
        app::CommandLine c;
        std::string e;
        EXPECT_FALSE(app::ParseCommandLine(b.args, c, e)) << b.args[0];
        EXPECT_NE(e.find(b.message), std::string::npos) << e;
    }
}

}  // namespace
