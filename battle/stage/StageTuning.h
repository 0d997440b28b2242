#pragma once
// Builds the tuning components of one mode from the generated tuning file
// (assets/data/stage_tuning.json): an AllStageEnemyData whose entry k is a child object with
// the StageEnemyData of major stage k+1 and one boss-loader child per boss stage.
#include <string>

namespace engine {
class SceneObject;
}
class AllStageEnemyData;

namespace StageTuning {

// None (logged) when the file or its mode list is missing; bad records are logged and skipped.
AllStageEnemyData* Build(engine::SceneObject& root, bool legend, const std::string& assetPath = "data/stage_tuning.json");

// How many major stages the mode has and how many minor stages one of them has (-1 when it has
// none), read from the same file; for checking a requested stage before any scene exists.
int MajorStageCount(bool legend, const std::string& assetPath = "data/stage_tuning.json");
int TotalStage(int majorStage, bool legend, const std::string& assetPath = "data/stage_tuning.json");

}  // namespace StageTuning
