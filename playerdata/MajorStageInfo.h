#pragma once
// The record of one major stage, shared by the battle and the lobby's stage selection: how it
// looks on the stage card, how many minor stages it counts and what its first clears pay, in
// normal and in legend mode, plus the progress that stage progress fills in from the save.
#include <string>

struct MajorStageInfo {
    std::string stageImage;           // picture of the stage card
    std::string nameLocalizationKey;  // text key of the stage's name
    int majorStage = 0;               // its number (1-based), the key of its progress row
    int minorStageCount = 0;          // minor stages shown in the lobby, normal mode
    int legendMinorStageCount = 0;    // the same in legend mode
    int rewardGem = 0;                // gems of the first clear, normal mode
    int legendRewardGem = 0;          // the same in legend mode
    // From the save.
    int maxReachMinorStage = 0;
    bool receiveReward = false;
    int maxReachLegendMinorStage = 0;
    bool receiveLegendReward = false;
};
