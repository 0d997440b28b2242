/*
 * Collects the scene's layout as JSON and stores it in the data folder. SaveEnvData checks the
 * name and then writes what EnvDataText gathers: one array per layout tag, the bounds and the unit
 * positions, each in the shape StageLayoutFile defines. Gathering only reads the scene, so the
 * text can also be taken without saving. LoadEnvData does not read a saved file back; it starts
 * the picture-based map builder instead.
 */
#include "battle/map/StageGenerator.h"

#include <nlohmann/json.hpp>

#include "battle/map/StageLayoutFile.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "foundation/LuDebugLog.h"

namespace Kelvane {

namespace {
// An unset reference becomes JSON null, which ApplyPlacement refuses as a non-object, so reading
// the layout back leaves that bound where it is.
nlohmann::json PlacementOf(const engine::Ref<engine::SceneObject>& ref) {
    const engine::SceneObject* object = ref.Get();
    return object ? StageLayoutFile::Placement(*object) : nlohmann::json();
}
}  // namespace

std::string StageGenerator::EnvDataText() const {
    nlohmann::json root = nlohmann::json::object();
    const engine::Scene* scene = Owner().GetScene();
    for (const char* tag : StageLayoutFile::kTags) {
        nlohmann::json list = nlohmann::json::array();
        if (scene)
            for (engine::SceneObject* object : engine::FindObjectsWithTag(*scene, tag))
                list.push_back(StageLayoutFile::Placement(*object));
        // Stored even when the list is empty, so each tag has an array in the file with or without
        // a scene.
        root[tag] = std::move(list);
    }
    nlohmann::json bounds = nlohmann::json::object();
    nlohmann::json unit = {{"StartPosition", nullptr}, {"EnemyPositions", nlohmann::json::array()}};
    if (const StageInfo* info = m_StageInfo.Get()) {
        bounds = {{"Top", PlacementOf(info->Top)},
                  {"Bottom", PlacementOf(info->Bottom)},
                  {"Left", PlacementOf(info->Left)},
                  {"Right", PlacementOf(info->Right)}};
        if (const engine::SceneObject* start = info->StartPosition.Get())
            unit["StartPosition"] = StageLayoutFile::Vector(start->GetTransform().Position());
        if (const engine::SceneObject* markers = info->EnemyPositionRoot.Get())
            for (const auto& child : markers->Children()) {
                // The enemies made from the markers live under a child of that name.
                if (child->Name() == "Enemies") continue;
                // The child's name is the key from which StageLoader later makes the enemy, so
                // renaming a marker changes what appears there.
                unit["EnemyPositions"].push_back(
                    {{"Name", child->Name()}, {"Position", StageLayoutFile::Vector(child->GetTransform().Position())}});
            }
    }
    root["Bounds"] = std::move(bounds);
    root["UnitPosition"] = std::move(unit);
    return root.dump(2);
}

bool StageGenerator::SaveEnvData() {
    if (!StageLayoutFile::IsValidName(m_Filename)) {
        LuDebugLog::LogError("StageGenerator - a layout name may hold letters, digits, '-' and '_' only: '" + m_Filename +
                             "'");
        return false;
    }
    const std::string path = engine::Files::DataPath(m_Filename + ".json");
    if (!engine::Files::WriteAtomic(path, EnvDataText())) {
        LuDebugLog::LogError("StageGenerator - could not write " + path);
        return false;
    }
    LuDebugLog::Log("Save success! path : " + path);
    return true;
}

void StageGenerator::LoadEnvData() {
    // Ratio 0 drops the share above the minimum: 40 markers give min(40, 10) = 10 enemies.
    if (StagePixelLoader* loader = m_StagePixelLoader.Get()) loader->Load(0.f, 10, false);
}

}  // namespace Kelvane
