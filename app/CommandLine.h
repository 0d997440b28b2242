#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<int64_t> frames;
    std::optional<uint64_t> seed;
    std::string screenshot;
    std::string dataDir;
    std::string test;   // --test NAME|list|FILE.json: a scripted play-through
    std::string saveDump;  // --save-dump FILE: the saved tables as JSON after the play-through
    std::string scene;  // start in this scene instead of "0.Splash" (development)
    // --stage MAJOR.MINOR[L]: "2.InGame" in its stage test at that minor stage (development)
    struct StageTest {
        int major = 0;
        int minor = 0;
        bool legend = false;
    };
    std::optional<StageTest> stage;
};

// "3.12" or "3.12L": major stage, minor stage, legend mode; false for anything else.
bool ParseStageArgument(const std::string& text, CommandLine::StageTest& out);

// False with a message in `error` on an unknown option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
const char* Usage();

}  // namespace app
