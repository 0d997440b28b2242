#pragma once
// The major stages the lobby offers, one record per stage in stage order (entry k is major
// stage k+1), without progress: the stage selection fills that in from the save.
#include <vector>

#include "playerdata/MajorStageInfo.h"

std::vector<MajorStageInfo> MajorStageRecords();
