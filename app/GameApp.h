#pragma once
#include <string>

// The game process: data folders, logging, window or headless, the three scenes, the loop.
#include "app/CommandLine.h"

namespace app {

// Runs the game until the window closes or the frame budget is spent; returns the exit code.
int RunGame(const CommandLine& options);
// False with a message when --stage names a stage the tuning does not have.
bool CheckStageArgument(const CommandLine& options, std::string& error);

}  // namespace app
