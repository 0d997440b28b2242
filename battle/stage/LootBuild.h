#pragma once
// The pickups of a battle scene: their templates, their pools and the four spawners.
#include "engine/core/Scene.h"

namespace LootBuild {
// Registered once per process: "FieldCoin", "SilverFieldCoin", "FieldHeart", "FieldItem".
engine::SceneObject& CoinTemplate();
engine::SceneObject& SilverCoinTemplate();
engine::SceneObject& HeartTemplate();
engine::SceneObject& ItemTemplate();
// Pools (on the scene's pool when it has one) and spawners for a boss drop plus a stage.
void AddToScene(engine::Scene& scene);
}  // namespace LootBuild
