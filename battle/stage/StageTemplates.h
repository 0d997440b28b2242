#pragma once
// The arena templates of every major stage: four bounds (the top one with the door, its boss
// mark, the blocking collider, the "ToNextStage" trigger and two torches), the ground and the
// five prop templates the map builder places. Shapes and colours stand for the art; each major
// stage has its own palette.
namespace StageTemplates {

constexpr int kMajorStages = 10;

// Registers "Stage<N>_Up", "_Down", "_Left", "_Right", "_Ground", "_Wall1", "_Wall2",
// "_Obstacle", "_Trap1", "_Trap2" for N = 1..kMajorStages; names already registered are kept.
void RegisterAll();

}  // namespace StageTemplates
