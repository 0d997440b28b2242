/*
 * Holds the shared actions that a tutorial step is composed of. Load and Exit are the base forms
 * the step kinds build on, and the protected helpers are picked by their Load. References and the
 * actor manager are checked before use, so an absent one just skips its action. OpenWay and
 * CloseWay change door, cleared flag and torches together, which keeps the three in agreement.
 */
#include "battle/tutorial/TutorialInfo.h"

#include "battle/actors/ActorManager.h"
#include "foundation/LocalizationManager.h"

void TutorialInfo::Load() {
    if (TutorialText* caption = tutorialText.Get()) {
        caption->Owner().SetActive(true);
        caption->text(LocalizationManager::Instance().LocalizedText(descriptionKey));
    }
    // Lifts a block left by an earlier step; a kind that wants the gauge blocked sets it again
    // after this call.
    BlockCardGauge(false);
}

void TutorialInfo::Exit() {
    if (Kelvane::Door* door = nextStageDoor.Get()) door->Close();
}

void TutorialInfo::TurnOnTorch() {
    bool boss = nextStageType == StageEnemyData::Type::BOSS;
    for (Torch* t : {leftTorch.Get(), rightTorch.Get()})
        if (t) boss ? t->TurnOnBoss() : t->TurnOnNormal();
}

void TutorialInfo::TurnOffTorch() {
    for (Torch* t : {leftTorch.Get(), rightTorch.Get()})
        if (t) t->TurnOff();
}

void TutorialInfo::BlockCardGauge(bool value) {
    if (ActorManager* actors = ActorManager::Instance()) actors->blockCardGagueIncrease = value;
}

void TutorialInfo::SwitchMinionsToFollow(bool follow) {
    if (ActorManager* actors = ActorManager::Instance()) actors->SwitchAllMinionNonBattle(follow);
}

void TutorialInfo::LoadEmptyMap() {
    if (Kelvane::StagePixelLoader* loader = stagePixelLoader.Get()) loader->Load(Kelvane::MapGrid::SizeType::_11x15, true);
}

void TutorialInfo::LoadFixedMap() {
    if (ActorManager* actors = ActorManager::Instance()) {
        std::vector<StageEnemy*> kinds;
        kinds.reserve(enemies.size());
        // These point into `enemies`, in list order, so its elements must stay in place while the
        // pointers are in use.
        for (StageEnemy& e : enemies) kinds.push_back(&e);
        actors->AssignEnemyToFixedEnemyType(kinds);
    }
    if (Kelvane::StagePixelLoader* loader = stagePixelLoader.Get())
        loader->LoadFixedMap(fixedMapSize, mapInfoSprite, enemyPositionInfoSprite);
}

void TutorialInfo::OpenWay() {
    if (Kelvane::Door* door = nextStageDoor.Get()) door->Open();
    m_IsStageCleared = true;
    TurnOnTorch();
}

void TutorialInfo::CloseWay() {
    if (Kelvane::Door* door = nextStageDoor.Get()) door->Close();
    m_IsStageCleared = false;
    TurnOffTorch();
}
