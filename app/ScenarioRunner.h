#pragma once
// Scripted play-throughs: `--test NAME` plays tests/scenarios/NAME.json against the real game,
// headless at fixed 1/60 s frames, and reports the first expectation that failed.
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// The folder the scenarios live in (the source tree's tests/scenarios).
std::string ScenarioFolder();
// Names of the scenarios in that folder, sorted.
std::vector<std::string> ListScenarios();
// NAME (a scenario in the folder) or a path to a .json file anywhere.
std::string ScenarioPath(const std::string& nameOrPath);

// `--test`: "list" prints the scenarios; anything else runs one. 0 when every expectation held.
int RunScenarioCommand(const CommandLine& options);
// Plays one scenario without a child process (one without "restart"), so a test can look at
// what the game left alive in this process afterwards. 0 when every expectation held.
int PlayScenarioInThisProcess(const CommandLine& options, const std::string& nameOrPath);

}  // namespace app
