/*
 * Runs the scripted tutorial steps: MakeStage picks the step for a minor stage, ends the one
 * before it, hands over the shared scene objects and loads it. InitWithProps must come first,
 * since the door, torches and give-up group are copied into the step from here.
 */
#include "battle/stage/TutorialStageMaker.h"

#include "battle/map/Door.h"
#include "battle/map/StagePixelLoader.h"
#include "battle/stage/Torch.h"
#include "battle/tutorial/TutorialInfo.h"
#include "battle/tutorial/TutorialText.h"
#include "engine/platform/TextFormat.h"
#include "foundation/LuDebugLog.h"
#include "foundation/services/AnalyticsManager.h"

void TutorialStageMaker::InitWithProps(Kelvane::Door* door, Torch* left, Torch* right, engine::SceneObject* giveUpGroup) {
    nextStageDoor.Reset(door);
    leftTorch.Reset(left);
    rightTorch.Reset(right);
    giveUp.Reset(giveUpGroup);
}

bool TutorialStageMaker::IsStageCleared() const {
    TutorialInfo* info = currTutorialInfo.Get();
    // Having no current step counts as cleared, which fits the empty stage and its open door.
    return info ? info->isStageCleared() : true;
}

void TutorialStageMaker::MakeStage(int minorStage, StageEnemyData::Type type) {
    nextStageType = type;
    if (tutorialInfos.empty()) {
        // No scripted steps: an empty stage with the door open, so the tutorial can be walked.
        if (!m_WarnedNoSteps) LuDebugLog::LogWarning("TutorialStageMaker has no tutorial steps; an empty stage is built");
        m_WarnedNoSteps = true;
        currTutorialInfo.Reset();
        if (auto* loader = m_StagePixelLoader.Get()) loader->Load(Kelvane::MapGrid::SizeType::_11x15, true);
        if (auto* door = nextStageDoor.Get()) door->Open();
        return;
    }
    // A negative stage uses step 0. One past the end is logged and uses the last step: with 5
    // steps, stage 7 gives index 4.
    size_t index = static_cast<size_t>(minorStage < 0 ? 0 : minorStage);
    if (index >= tutorialInfos.size()) {
        std::string error = "index " + std::to_string(minorStage) + " is outside the tutorial steps";
        AnalyticsManager::Instance().CrashLog(
            engine::Format("tutorialInfos.Length {0}, minorStage {1}", static_cast<int>(tutorialInfos.size()), minorStage));
        AnalyticsManager::Instance().CrashLog(error);
        index = tutorialInfos.size() - 1;
    }
    currTutorialInfo = tutorialInfos[index];
    if (minorStage != 0) {
        // A negative stage wraps to a huge index here, which the size check rejects.
        size_t previous = static_cast<size_t>(minorStage - 1);
        if (previous < tutorialInfos.size())
            if (TutorialInfo* p = tutorialInfos[previous].Get()) p->Exit();
    }
    TutorialInfo* info = currTutorialInfo.Get();
    if (!info) return;
    // The step gets its references before Load, so that Load can already use them.
    info->stagePixelLoader = m_StagePixelLoader;
    info->tutorialText = tutorialText;
    info->nextStageType = nextStageType;
    info->nextStageDoor = nextStageDoor;
    info->leftTorch = leftTorch;
    info->rightTorch = rightTorch;
    info->giveUp = giveUp;
    info->Load();
}
