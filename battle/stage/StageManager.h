#pragma once
// The stage driver as the fighters see it: where the run stands and the door to the next
// minor stage. The driver itself grows here; until then a run has one endless minor stage.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

class StageManager : public engine::ComponentT<StageManager> {
public:
    // The scene's driver, or none.
    static StageManager* Instance() { return engine::FindObjectOfType<StageManager>(); }

    bool IsBossStage() const { return false; }
    bool IsNextStageLast() const { return false; }
    void GoToNextStage() {}
};
