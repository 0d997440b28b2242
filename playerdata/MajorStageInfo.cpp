/*
 * Turns the "stages" list of a JSON asset into plain stage records. A document that can't be used
 * ends the load with an empty list, while a bad entry costs only itself. The progress fields
 * (reached stages, received rewards) are not read here and keep their defaults.
 */
#include "playerdata/MajorStageInfo.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"

std::vector<MajorStageInfo> MajorStageInfo::LoadAll(const std::string& assetPath) {
    std::vector<MajorStageInfo> out;
    auto text = engine::Assets::LoadText(assetPath);
    if (!text) {
        engine::Log::Error("major stage records: {0} is missing", assetPath);
        return out;
    }
    // With exceptions turned off, a syntax error yields a discarded value. That value is not an
    // object, so the shape check below reports broken JSON too.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("stages") || !doc["stages"].is_array()) {
        engine::Log::Error("major stage records: {0} has no \"stages\" list", assetPath);
        return out;
    }
    for (const auto& s : doc["stages"]) {
        // An absent key takes the default, but a key of the wrong kind throws: "rewardGem": "5"
        // drops the record, no "rewardGem" gives 0. The push comes last, so a half-read record
        // never reaches the list.
        try {
            MajorStageInfo info;
            info.stageImage = s.value("stageImage", "");
            info.nameLocalizationKey = s.value("nameLocalizationKey", "");
            info.majorStage = s.value("majorStage", 0);
            info.minorStageCount = s.value("minorStageCount", 0);
            info.legendMinorStageCount = s.value("legendMinorStageCount", 0);
            info.rewardGem = s.value("rewardGem", 0);
            info.legendRewardGem = s.value("legendRewardGem", 0);
            // An absent template key leaves the reference with an empty name and does not reject
            // the record.
            auto ref = [&](const char* key, engine::TemplateRef& r) { r.name = s.value(key, ""); };
            ref("m_UpPrefab", info.m_UpPrefab);
            ref("m_DownPrefab", info.m_DownPrefab);
            ref("m_LeftPrefab", info.m_LeftPrefab);
            ref("m_RightPrefab", info.m_RightPrefab);
            ref("m_GroundPrefab", info.m_GroundPrefab);
            ref("m_PropWall1", info.m_PropWall1);
            ref("m_PropWall2", info.m_PropWall2);
            ref("m_PropObstacle1", info.m_PropObstacle1);
            ref("m_PropOnstacle2", info.m_PropOnstacle2);
            ref("m_PropTrap1", info.m_PropTrap1);
            out.push_back(std::move(info));
        } catch (const nlohmann::json::exception& e) {
            engine::Log::Error("major stage records: a record was skipped: {0}", e.what());
        }
    }
    return out;
}
