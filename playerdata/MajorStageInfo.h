#pragma once
// The record of one major stage, shared by the battle (the arena's templates) and the lobby's
// stage selection (name, picture, counts, rewards and progress). Both read the same generated
// file, assets/data/major_stages.json; the progress fields come from the save.
#include <string>
#include <vector>

#include "engine/db/Column.h"

struct MajorStageInfo {
    std::string stageImage;  // picture of the stage card
    std::string nameLocalizationKey;
    int majorStage = 0;  // key of the stage's progress row
    int minorStageCount = 0;
    int legendMinorStageCount = 0;
    int rewardGem = 0;
    int legendRewardGem = 0;
    int maxReachMinorStage = 0;
    bool receiveReward = false;
    int maxReachLegendMinorStage = 0;
    bool receiveLegendReward = false;

    // The arena: four bounds (the up bound carries the door and two torches) and the ground.
    engine::TemplateRef m_UpPrefab, m_DownPrefab, m_LeftPrefab, m_RightPrefab;
    engine::TemplateRef m_GroundPrefab;
    // The map builder's prop templates, entries 0-4 by obstacle type (entry 0 is never placed).
    engine::TemplateRef m_PropWall1, m_PropWall2, m_PropObstacle1, m_PropOnstacle2, m_PropTrap1;

    // Every record of the file in file order; a missing or damaged file gives none (logged),
    // a record with fields of the wrong kind is skipped (logged).
    static std::vector<MajorStageInfo> LoadAll(const std::string& assetPath = "data/major_stages.json");
};
