#pragma once
// The game process: data folders, logging, window or headless, the three scenes, the loop.
#include "app/CommandLine.h"

namespace app {

// Runs the game until the window closes or the frame budget is spent; returns the exit code.
int RunGame(const CommandLine& options);

}  // namespace app
