/*
 * Parses the command line, then prints the help, runs a scenario or starts the game, returning
 * that run's result as the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/ScenarioRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine options;
    std::string error;
    if (!app::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "stagewalker: %s\n\n%s", error.c_str(), app::Usage());
        return 64;
    }
    // Comes before the help check, so a rejected stage argument returns 64 even when help was
    // asked for.
    if (!app::CheckStageArgument(options, error)) {
        std::fprintf(stderr, "stagewalker: %s\n", error.c_str());
        return 64;
    }
    if (options.help) {
        std::printf("%s", app::Usage());
        return 0;
    }
    if (!options.test.empty()) return app::RunScenarioCommand(options);
    return app::RunGame(options);
}
