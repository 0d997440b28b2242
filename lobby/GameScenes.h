#pragma once
namespace engine {
class Engine;
}

// Registers "0.Splash", "1.Main" and "2.InGame" with the engine's scene manager.
void RegisterGameScenes(engine::Engine& engine);
