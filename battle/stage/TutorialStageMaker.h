/*
 * Holds the list of tutorial steps and the scene objects they share. Some references are listed in
 * Fields, while the door, torches and give-up group arrive through InitWithProps; MakeStage then
 * passes both kinds to the current step.
 */
#pragma once
// Builds the tutorial major stage step by step from its scripted steps, one per minor stage.
#include <algorithm>
#include <vector>

#include "battle/stage/StageEnemyData.h"
#include "engine/core/Component.h"

#include "battle/map/Door.h"
#include "battle/map/StagePixelLoader.h"
#include "battle/stage/Torch.h"
#include "battle/tutorial/TutorialInfo.h"
#include "battle/tutorial/TutorialText.h"

class TutorialStageMaker : public engine::ComponentT<TutorialStageMaker> {
public:
    void MakeStage(int minorStage, StageEnemyData::Type nextStageType);
    bool IsStageCleared() const;
    // Without steps the tutorial is one empty stage.
    bool IsLastStage(int minorStage) const {
        // With 5 steps this is false for stage 4 and true from stage 5. With none, the lower limit
        // of 1 makes it false for stage 0 and true from stage 1.
        return minorStage >= std::max(1, static_cast<int>(tutorialInfos.size()));
    }
    void InitWithProps(Kelvane::Door* door, Torch* left, Torch* right, engine::SceneObject* giveUp);

    template <class V>
    void Fields(V& v) {
        v("m_StagePixelLoader", m_StagePixelLoader);
        v("tutorialText", tutorialText);
        v("tutorialInfos", tutorialInfos);
    }

    engine::Ref<Kelvane::StagePixelLoader> m_StagePixelLoader;
    engine::Ref<TutorialText> tutorialText;
    std::vector<engine::Ref<TutorialInfo>> tutorialInfos;
    StageEnemyData::Type nextStageType = StageEnemyData::Type::NORMAL;
    engine::Ref<TutorialInfo> currTutorialInfo;
    engine::Ref<Torch> leftTorch, rightTorch;
    engine::Ref<Kelvane::Door> nextStageDoor;
    engine::Ref<engine::SceneObject> giveUp;

private:
    // Limits the warning about missing steps to one per component, however often MakeStage runs.
    bool m_WarnedNoSteps = false;
};
