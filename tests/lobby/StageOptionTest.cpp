/*
 * Passes "--stage" values through ParseCommandLine and then CheckStageArgument, which refuse
 * different things: malformed text fails in the first, while a well-formed stage that the tuning
 * lacks parses and fails in the second.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"

namespace {

TEST(StageOptionTest, StageArgumentsParseAndStagesTheTuningLacksAreRefused) {
    // "3.12L" must give major 3, minor 12 and legend; "1.16" parses as 1 and 16 but is not known.
    // Rows that do not parse carry filler in the remaining fields, which are never compared.
    struct Case {
        const char* text;
        bool parses;
        int major, minor;
        bool legend;
        bool known;  // in the shipped tuning
    } cases[] = {
        {"1.0", true, 1, 0, false, true},    {"3.12", true, 3, 12, false, true}, {"3.12L", true, 3, 12, true, true},
        {"10.45", true, 10, 45, false, true}, {"0.2", true, 0, 2, false, true},  {"1.16", true, 1, 16, false, false},
        {"11.1", true, 11, 1, false, false},  {"0.1L", true, 0, 1, true, false}, {"3", false, 0, 0, false, false},
        {"3.", false, 0, 0, false, false},    {".4", false, 0, 0, false, false}, {"a.4", false, 0, 0, false, false},
        {"3.-1", false, 0, 0, false, false},  {"3.4X", false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh options for each row, so a stage parsed earlier cannot satisfy has_value.
        app::CommandLine options;
        std::string error;
        bool parsed = app::ParseCommandLine({"--stage", c.text}, options, error);
        ASSERT_EQ(parsed, c.parses) << error;
        if (!parsed) continue;
        ASSERT_TRUE(options.stage.has_value());
        EXPECT_EQ(options.stage->major, c.major);
        EXPECT_EQ(options.stage->minor, c.minor);
        EXPECT_EQ(options.stage->legend, c.legend);
        std::string why;
        EXPECT_EQ(app::CheckStageArgument(options, why), c.known) << why;
        if (!c.known) {
            // The refusal has to name the option it is about.
            EXPECT_NE(why.find("--stage"), std::string::npos);
        }
    }
}

}  // namespace
