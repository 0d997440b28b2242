#pragma once
// The part of a major stage's record that stage progress fills in. Battle and the lobby's
// stage selection keep one per major stage and own everything else about it; this is the
// whole of it that player data knows.
struct MajorStageInfo {
    int majorStage = 0;  // key of the stage's progress row
    int maxReachMinorStage = 0;
    bool receiveReward = false;
    int maxReachLegendMinorStage = 0;
    bool receiveLegendReward = false;
};
