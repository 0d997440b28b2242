/*
 * Produces the fixed table of major stages from a loop index, with image and name keys numbered
 * from 1.
 */
#include "lobby/MajorStageRecords.h"

#include <string>

namespace {
constexpr int kMajorStageCount = 10;
// Minor stages after the opening one, normal mode; legend runs are as long.
constexpr int kMinorStages[kMajorStageCount] = {45, 45, 45, 45, 45, 45, 45, 45, 45, 45};
}  // namespace

std::vector<MajorStageInfo> MajorStageRecords() {
    std::vector<MajorStageInfo> list;
    for (int k = 0; k < kMajorStageCount; ++k) {
        MajorStageInfo info;
        info.majorStage = k + 1;
        info.stageImage = "stage_" + std::to_string(k + 1);
        info.nameLocalizationKey = "STAGE_NAME_" + std::to_string(k + 1);
        info.minorStageCount = kMinorStages[k];
        info.legendMinorStageCount = kMinorStages[k];
        // Grows by 10 gems a stage: 30 for stage 1 and 120 for stage 10, with legend paying
        // double, 60 and 240.
        info.rewardGem = 30 + 10 * k;
        info.legendRewardGem = 2 * (30 + 10 * k);
        list.push_back(info);
    }
    return list;
}
