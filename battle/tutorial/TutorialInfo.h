#pragma once
// One scripted step of the tutorial stage. The stage builder hands it the map builder, the
// caption, the type of the stage after it, the door, both torches and the rest-stage group,
// then calls Load; the step before it gets Exit.
#include <memory>
#include <string>
#include <vector>

#include "battle/stage/StageEnemy.h"
#include "battle/stage/StageEnemyData.h"
#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"

#include "battle/map/Door.h"
#include "battle/map/MapGrid.h"
#include "battle/map/StagePixelLoader.h"
#include "battle/stage/Torch.h"
#include "battle/tutorial/TutorialText.h"

class TutorialInfo : public engine::Component {
public:
    // Base form: the caption shows the step's text and the card gauge runs. Each kind calls it first.
    virtual void Load();
    // Base form: the door closes behind the step.
    virtual void Exit();
    bool isStageCleared() const { return m_IsStageCleared; }

    void TurnOnTorch();
    void TurnOffTorch();

    template <class V>
    void Fields(V& v) {
        v("descriptionKey", descriptionKey);
    }

    std::string descriptionKey;
    std::shared_ptr<engine::Texture2D> mapInfoSprite;
    std::shared_ptr<engine::Texture2D> enemyPositionInfoSprite;
    std::vector<StageEnemy> enemies;
    Kelvane::MapGrid::SizeType fixedMapSize = Kelvane::MapGrid::SizeType::_11x15;

    engine::Ref<Kelvane::StagePixelLoader> stagePixelLoader;
    engine::Ref<TutorialText> tutorialText;
    StageEnemyData::Type nextStageType = StageEnemyData::Type::NORMAL;
    engine::Ref<Kelvane::Door> nextStageDoor;
    engine::Ref<Torch> leftTorch, rightTorch;
    engine::Ref<engine::SceneObject> giveUp;

protected:
    // The shared pieces of the step rows.
    void BlockCardGauge(bool value);
    void SwitchMinionsToFollow(bool follow);
    void LoadEmptyMap();
    void LoadFixedMap();
    // A walk-through step: door open, counted as cleared, torches lit.
    void OpenWay();
    // A fight step: door shut until the enemies are down, torches dark.
    void CloseWay();

    bool m_IsStageCleared = false;
};
