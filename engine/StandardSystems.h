#pragma once
// The engine's systems as the game runs them, added before the first frame so that none joins
// in the middle of one. Each runs at its `SystemOrder`: physics in the fixed steps; tweens,
// animation and navigation after Tick; audio after them; world and canvas drawing last.
namespace engine {

class Engine;

// Physics, navigation, tweens, animation, effects, audio, UI input and, when the engine has
// graphics to draw on, the world and canvas renderers. Systems already there are kept (a test
// may add its own audio backend first). Audio plays through the sound device in a window and
// through the silent backend headless.
void AddStandardSystems(Engine& engine);

}  // namespace engine
