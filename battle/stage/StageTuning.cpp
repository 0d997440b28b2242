/*
 * Turns the JSON tuning of one mode into components on scene objects, and answers two quick
 * questions about the same file without building anything. Each public function reads the file
 * anew through ReadMode, which returns a null value when there is no usable list. Build then makes
 * one child per record, Fill copies the record into its StageEnemyData, and AddLoader adds a boss
 * loader beneath it. Position in the list is what ties a record to its major stage.
 */
#include "battle/stage/StageTuning.h"

#include <nlohmann/json.hpp>

#include "battle/stage/AllStageEnemyData.h"
#include "battle/stage/BossLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/Material.h"
#include "engine/platform/Assets.h"
#include "engine/render/Texture2D.h"
#include "foundation/LuDebugLog.h"

namespace {

nlohmann::json ReadMode(bool legend, const std::string& assetPath) {
    auto text = engine::Assets::LoadText(assetPath);
    if (!text) {
        LuDebugLog::LogError("stage tuning " + assetPath + " is missing");
        return nullptr;
    }
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // it ends in the error below instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    const char* key = legend ? "legend" : "normal";
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) {
        LuDebugLog::LogError(std::string("stage tuning ") + assetPath + " has no \"" + key + "\" list");
        return nullptr;
    }
    return doc[key];
}

// A missing or non-string name becomes an enemy with an empty name, so an absent entry does not
// throw.
StageEnemy EnemyOf(const nlohmann::json& name, const std::string& range = "") {
    return StageEnemy(name.is_string() ? name.get<std::string>() : std::string(), range);
}

BossLoader* AddLoader(engine::SceneObject& parent, const nlohmann::json& j, size_t index) {
    std::string kind = j.value("kind", "BossLoader");
    engine::SceneObject& obj = parent.CreateChild("BossLoader" + std::to_string(index + 1));
    BossLoader* loader = nullptr;
    // This kind takes two enemies in fields of its own, so m_StageEnemy is not filled for it.
    if (kind == "Boss12Loader") {
        auto* l = obj.AddComponent<Boss12Loader>();
        l->m_StageEnemy1 = EnemyOf(j.value("m_StageEnemy1", nlohmann::json()));
        l->m_StageEnemy2 = EnemyOf(j.value("m_StageEnemy2", nlohmann::json()));
        loader = l;
    } else {
        // An unknown kind falls through to a plain BossLoader without a log entry.
        if (kind == "Boss11Loader") loader = obj.AddComponent<Boss11Loader>();
        else if (kind == "Boss13Loader") loader = obj.AddComponent<Boss13Loader>();
        else loader = obj.AddComponent<BossLoader>();
        loader->m_StageEnemy = EnemyOf(j.value("m_StageEnemy", nlohmann::json()));
    }
    loader->m_ShowBossHealthBarOnly = j.value("m_ShowBossHealthBarOnly", true);
    std::string image = j.value("m_EnemyInfo", "");
    if (!image.empty()) loader->m_EnemyInfo = engine::Textures::Get(image);
    return loader;
}

// A key that is absent keeps the value the component already has. A value of the wrong type makes
// the JSON library throw, which Build catches.
void Fill(StageEnemyData& data, engine::SceneObject& obj, const nlohmann::json& j) {
    data.m_TotalStage = j.value("m_TotalStage", data.m_TotalStage);
    data.m_DefaultDPS = j.value("m_DefaultDPS", data.m_DefaultDPS);
    data.m_LastStageDPSRatio = j.value("m_LastStageDPSRatio", data.m_LastStageDPSRatio);
    data.m_LastStageHealthRatio = j.value("m_LastStageHealthRatio", data.m_LastStageHealthRatio);
    data.m_DefaultTotalHealth = j.value("m_DefaultTotalHealth", data.m_DefaultTotalHealth);
    data.m_BossStage = j.value("m_BossStage", data.m_BossStage);
    data.m_GiveUpStage = j.value("m_GiveUpStage", data.m_GiveUpStage);
    // Reading an absent key with brackets is undefined on a const JSON object, so each list is
    // tested with contains first.
    if (j.contains("m_NormalEnemy"))
        for (const auto& e : j["m_NormalEnemy"]) data.m_NormalEnemy.push_back(EnemyOf(e.value("m_Prefab", nlohmann::json()), e.value("m_StageRange", "")));
    if (j.contains("m_BossLoader")) {
        size_t i = 0;
        for (const auto& l : j["m_BossLoader"]) data.m_BossLoader.emplace_back(AddLoader(obj, l, i++));
    }
    if (j.contains("m_StageMaterials"))
        for (const auto& m : j["m_StageMaterials"]) {
            StageEnemyData::StageMaterial material;
            material.material = engine::Materials::Get(m.value("material", "enemy_body"));
            for (const auto& tex : m.value("coloredTexture", std::vector<std::string>{}))
                material.coloredTexture.push_back(engine::Textures::Get(tex));
            data.m_StageMaterials.push_back(std::move(material));
        }
}

}  // namespace

namespace StageTuning {

AllStageEnemyData* Build(engine::SceneObject& root, bool legend, const std::string& assetPath) {
    nlohmann::json list = ReadMode(legend, assetPath);
    // Checked before the component is added, so a failed read leaves the root untouched. An empty
    // list is not null and gives a component without entries.
    if (list.is_null()) return nullptr;
    auto* all = root.AddComponent<AllStageEnemyData>();
    int index = 0;
    for (const auto& record : list) {
        ++index;
        engine::SceneObject& obj = root.CreateChild("Stage" + std::to_string(index));
        auto* data = obj.AddComponent<StageEnemyData>();
        // The catch is inside the loop so that one damaged record does not stop the rest. Values
        // read before the throw stay set, and the entry is still appended below, because leaving
        // it out would shift all later major stages by one.
        try {
            if (!record.is_object()) throw std::invalid_argument("not an object");
            Fill(*data, obj, record);
        } catch (const std::exception& e) {
            LuDebugLog::LogError("stage tuning: major stage " + std::to_string(index) + " is damaged: " + e.what());
        }
        all->stageEnemyData.emplace_back(data);
    }
    return all;
}

int MajorStageCount(bool legend, const std::string& assetPath) {
    nlohmann::json list = ReadMode(legend, assetPath);
    return list.is_array() ? static_cast<int>(list.size()) : 0;
}

int TotalStage(int majorStage, bool legend, const std::string& assetPath) {
    nlohmann::json list = ReadMode(legend, assetPath);
    // Major stages count from 1: with ten records, 3 reads index 2, while 0 and 11 give -1. The
    // test for less than 1 comes before the subtraction, so the cast cannot wrap.
    if (!list.is_array() || majorStage < 1 || static_cast<size_t>(majorStage) > list.size()) return -1;
    const auto& record = list[static_cast<size_t>(majorStage - 1)];
    return record.is_object() ? record.value("m_TotalStage", -1) : -1;
}

}  // namespace StageTuning
