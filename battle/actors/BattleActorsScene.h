#pragma once
// The fighters' part of the battle scene: the actor manager with its pools and roots, the hero
// in the player's gear, the stick, the follow camera and its controller, and the developer
// panel (hidden).
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

// Returns the hero's object.
engine::SceneObject& BuildBattleActors(engine::Scene& scene);
