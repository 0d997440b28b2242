#pragma once
// One scripted step of the tutorial stage. The stage builder hands it the map builder, the
// text view, the type of the stage after it, the door, both torches and the rest-stage group,
// then calls Load; the step before it gets Exit.
#include "battle/stage/StageEnemyData.h"
#include "engine/core/Component.h"

#include "battle/map/Door.h"
#include "battle/map/StagePixelLoader.h"
#include "battle/stage/Torch.h"
#include "battle/tutorial/TutorialText.h"

class TutorialInfo : public engine::Component {
public:
    virtual void Load() = 0;
    virtual void Exit() = 0;
    virtual bool isStageCleared() const = 0;

    engine::Ref<Kelvane::StagePixelLoader> stagePixelLoader;
    engine::Ref<TutorialText> tutorialText;
    StageEnemyData::Type nextStageType = StageEnemyData::Type::NORMAL;
    engine::Ref<Kelvane::Door> nextStageDoor;
    engine::Ref<Torch> leftTorch, rightTorch;
    engine::Ref<engine::SceneObject> giveUp;
};
