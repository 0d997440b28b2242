#pragma once
#include <string>

// The game process: data folders, logging, window or headless, the three scenes, the loop.
#include <cstdint>
#include <functional>
#include <optional>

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

// The seed a run starts from: --seed when given; for a scripted play-through none (the engine's
// fixed seed, so that its recorded events repeat); otherwise a fresh one, so that card choices,
// drops and boxes differ from one start to the next.
std::optional<uint64_t> GameSeed(const CommandLine& options, bool scripted);

// Runs the game until the window closes or the frame budget is spent; returns the exit code.
int RunGame(const CommandLine& options, GameDriver* driver = nullptr);
// False with a message when --stage names a stage the tuning does not have.
bool CheckStageArgument(const CommandLine& options, std::string& error);

}  // namespace app
