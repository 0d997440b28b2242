#pragma once
#include <string>

// The game process: data folders, logging, window or headless, the three scenes, the loop.
#include <cstdint>
#include <functional>

#include "app/CommandLine.h"

namespace engine {
class Engine;
class PlatformEvents;
}  // namespace engine

namespace app {

// A driver that plays the game instead of a person (the scenario runner): it replaces the
// platform's event source, gets the engine once before the first scene loads, and is asked
// before every frame whether to go on. The run's exit code is `exitCode`.
struct GameDriver {
    engine::PlatformEvents* platform = nullptr;
    std::function<void(engine::Engine&)> started;
    std::function<bool(engine::Engine&, int64_t frame)> beforeFrame;
    int exitCode = 0;
    bool draws = false;  // a headless run still draws offscreen (the driver takes screenshots)
};

// Runs the game until the window closes or the frame budget is spent; returns the exit code.
int RunGame(const CommandLine& options, GameDriver* driver = nullptr);
// False with a message when --stage names a stage the tuning does not have.
bool CheckStageArgument(const CommandLine& options, std::string& error);

}  // namespace app
