#pragma once
// The tuning of every major stage in one mode: entry k is major stage k+1.
#include <vector>

#include "battle/stage/StageEnemyData.h"
#include "engine/core/Component.h"

class AllStageEnemyData : public engine::ComponentT<AllStageEnemyData> {
public:
    template <class V>
    void Fields(V& v) {
        v("stageEnemyData", stageEnemyData);
    }
    std::vector<engine::Ref<StageEnemyData>> stageEnemyData;
};
