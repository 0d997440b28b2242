/*
 * Drives the choice of a major stage and the start of its battle. StartUp loads the records,
 * restores the last selection, lights its button and pays rewards still due. A button's
 * STAGE_SELECT event comes back through EventReceived, which stores the selection for the current
 * mode and redraws the card; the arrows reach the card through ShowStage instead. Normal and
 * legend mode keep separate selections over one record list, and m_IsLegendMode decides which is
 * used. Starting a run sets m_RunStarted, saves the selection and passes stage and mode on through
 * StaticParams.
 */
#include "lobby/StageSelectController.h"

#include <string>

#include "engine/platform/Settings.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/StaticParams.h"
#include "foundation/Utility.h"
#include "foundation/views/ShopUtil.h"
#include "playerdata/MissionDatabase.h"
#include "playerdata/StageClearDatabase.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
std::string Counter(int reached, int count) { return std::to_string(reached) + "/" + std::to_string(count); }
}  // namespace

void StageSelectController::OnCreated() {
    engine::Ref<StageSelectController> self(this);
    EventManager::Instance().Listen("STAGE_SELECT", engine::AnyRef(this),
                                    [self](const std::string&, const engine::AnyRef&, const BoxedValue& v) {
                                        if (StageSelectController* me = self.Get()) me->EventReceived(v);
                                    });
}

void StageSelectController::OnRemoved() { EventManager::Instance().Unlisten("STAGE_SELECT", engine::AnyRef(this)); }

// The order matters: the buttons need both the records and the restored selection, and the reward
// checks look up the selected stage in the same records.
void StageSelectController::StartUp() {
    FadeIn();
    LoadStageClearData();
    InitLastPlayedMajorStage();
    InitStageButtons(false);
    GiveRewardIfAvailable();
    GiveLegendRewardIfAvailable();
}

void StageSelectController::FadeIn() {
    engine::CanvasGroup* fade = m_Fade.Get();
    if (!fade) return;
    // Starts fully opaque, then clears over half a second.
    fade->SetAlpha(1.f);
    engine::Tweens::Fade(*fade, 0.f, 0.5f);
}

// m_SelectedMajorStageInfo points into this list, so refilling it later can leave that pointer
// dangling until a stage is shown again.
void StageSelectController::LoadStageClearData() { StageClearDatabase::Instance().InitMajorStageList(m_MajorStageList); }

void StageSelectController::InitLastPlayedMajorStage() {
    // With nothing saved, normal mode starts at stage 1 and legend mode at 0, which stands for no
    // selection.
    m_SelectedMajorStage = engine::Settings::GetInt("LAST_PLAYED_MAJOR_STAGE", 1);
    m_SelectedMajorLegendStage = engine::Settings::GetInt("LAST_PLAYED_MAJOR_LEGEND_STAGE", 0);
}

// Stage numbers start at 1 and list positions at 0: stage 3 is element 2. Stage 0 and numbers past
// the end give null, which callers use as the test for a stage that has no record.
const MajorStageInfo* StageSelectController::Record(int majorStage) const {
    return majorStage >= 1 && majorStage <= int(m_MajorStageList.size()) ? &m_MajorStageList[size_t(majorStage - 1)]
                                                                          : nullptr;
}
// The writable twin, through which the reward methods mark a record as paid.
MajorStageInfo* StageSelectController::Record(int majorStage) {
    return majorStage >= 1 && majorStage <= int(m_MajorStageList.size()) ? &m_MajorStageList[size_t(majorStage - 1)]
                                                                          : nullptr;
}

void StageSelectController::InitStageButtons(bool isLegendMode) {
    // Buttons and records are paired by position, and the loop stops at the shorter of the two
    // lists.
    for (size_t k = 0; k < m_StageButtons.size() && k < m_MajorStageList.size(); ++k) {
        StageButton* button = m_StageButtons[k].Get();
        if (!button) continue;
        const MajorStageInfo& record = m_MajorStageList[k];
        if (isLegendMode) {
            button->InitStageCounter(record.maxReachLegendMinorStage, record.legendMinorStageCount);
            button->CheckClear(record.receiveLegendReward);
        } else {
            button->InitStageCounter(record.maxReachMinorStage, record.minorStageCount);
            button->CheckClear(record.receiveReward);
        }
        button->SetSelectable(IsSelectable(record.majorStage, isLegendMode));
    }
    // With no legend stage chosen, no button is selected and so no STAGE_SELECT goes out; the
    // start button has to be refreshed here by hand.
    if (isLegendMode && m_SelectedMajorLegendStage == 0) {
        for (auto& b : m_StageButtons)
            if (StageButton* button = b.Get()) button->Deselect();
        UpdateStartButton();
        return;
    }
    const int index = GetValidMajorStageIndex(isLegendMode ? m_SelectedMajorLegendStage : m_SelectedMajorStage);
    // Select broadcasts STAGE_SELECT, and EventReceived then fills the card, so nothing here draws
    // it.
    if (index >= 0 && index < int(m_StageButtons.size()))
        if (StageButton* button = m_StageButtons[size_t(index)].Get()) button->Select();
}

// Turns a stage number into a button index. With 5 buttons, 3 gives index 2, while 6, the card
// past the last stage, gives index 4 and pulls m_SelectedMajorStage back to 5.
int StageSelectController::GetValidMajorStageIndex(int selected) {
    const int count = int(m_StageButtons.size());
    if (selected <= count) return selected - 1;
    m_SelectedMajorStage = count;
    return count - 1;
}

bool StageSelectController::IsPlayable(int majorStage) const {
    // Answered before the list is looked at, so stage 1 is open even with no records.
    if (majorStage == 1) return true;
    if (majorStage > int(m_MajorStageList.size()) || majorStage < 1) return false;
    // Each later stage opens once the one before it is cleared: stage 3 needs all minor stages of
    // stage 2. The number just past the list was refused above, even when the last stage is
    // cleared.
    return ClearAllMinorStages(majorStage - 1);
}

bool StageSelectController::ClearAllMinorStages(int majorStage) const {
    const MajorStageInfo* r = Record(majorStage);
    // Cleared means the reached count equals the stage's own count, as in 10 of 10; a stage
    // without a record is not cleared.
    return r && r->maxReachMinorStage == r->minorStageCount;
}

bool StageSelectController::ClearAllLegendMinorStages(int majorStage) const {
    const MajorStageInfo* r = Record(majorStage);
    return r && r->maxReachLegendMinorStage == r->legendMinorStageCount;
}

bool StageSelectController::IsSelectable(int majorStage, bool legend) const {
    if (!legend) return IsPlayable(majorStage);
    const MajorStageInfo* r = Record(majorStage);
    // The legend version opens when the normal reward has been received; clearing the normal stage
    // is not enough by itself.
    return r && r->receiveReward;
}

void StageSelectController::GiveRewardIfAvailable() {
    MajorStageInfo* r = Record(m_SelectedMajorStage);
    // The receiveReward flag makes this a one-time payment, since StartUp runs the check on each
    // visit.
    if (!r || !ClearAllMinorStages(m_SelectedMajorStage) || r->receiveReward) return;
    StageClearDatabase::Instance().SetReceiveReward(m_SelectedMajorStage);
    // The database and this list are both marked: the first for later loads, the second because
    // the card and the legend lock read the list.
    r->receiveReward = true;
    Utility::ShowRateMyApp();
    const int reward = r->rewardGem;
    // The gems are credited before the icons fly, so the balance does not depend on the animation
    // reaching its end; the callback just announces the amount.
    UserInfoDatabase::Instance().AddRuby(reward, true);
    ShopUtil::SpreadIcons(kFlyingGems, m_GemPrefab.Get(), m_CanvasRoot.Get(), m_GemStart.Get(), m_GemDestination.Get(),
                          [reward] { EventManager::Instance().Broadcast("INCREASE_GEM", BoxedValue(reward)); });
    if (engine::SceneObject* overlap = m_ClearOverlap.Get()) overlap->SetActive(true);
}

void StageSelectController::GiveLegendRewardIfAvailable() {
    // The legend twin of the stage last played in legend mode.
    const int stage = m_SelectedMajorLegendStage;
    MajorStageInfo* r = Record(stage);
    // Stage 0, the value for no legend selection, has no record and ends the check here.
    if (!r || !ClearAllLegendMinorStages(stage) || r->receiveLegendReward) return;
    StageClearDatabase::Instance().SetReceiveLegendReward(stage);
    r->receiveLegendReward = true;
    const int reward = r->legendRewardGem;
    UserInfoDatabase::Instance().AddRuby(reward, true);
    ShopUtil::SpreadIcons(kFlyingGems, m_GemPrefab.Get(), m_CanvasRoot.Get(), m_GemStart.Get(), m_GemDestination.Get(),
                          [reward] { EventManager::Instance().Broadcast("INCREASE_GEM", BoxedValue(reward)); });
    if (engine::SceneObject* overlap = m_ClearOverlap.Get()) overlap->SetActive(true);
}

void StageSelectController::OnStartButton() {
    if (m_RunStarted) return;
    // A false result also means the heart counter exists, which is why the next line uses it
    // without a null test.
    if (ShowHeartPopupIfEmpty()) return;
    // The heart is spent after both early returns, so neither a second tap nor an empty counter
    // costs one.
    m_HeartCounter->UseHeart();
    BeginRun();
}

void StageSelectController::StartBattle() {
    if (m_RunStarted || ShowHeartPopupIfEmpty()) return;
    BeginRun();
}

bool StageSelectController::ShowHeartPopupIfEmpty() {
    HeartCounter* hearts = m_HeartCounter.Get();
    // A missing counter is treated like an empty one: the run is refused.
    if (hearts && !hearts->IsEmpty()) return false;
    if (HeartPopupView* popup = m_HeartPopupView.Get()) popup->Show(true);
    return true;
}

void StageSelectController::BeginRun() {
    // Set before anything else, so later calls to the start methods return early and
    // UpdateStartButton keeps the button off.
    m_RunStarted = true;
    if (engine::Button* start = m_StartBattleButton.Get()) start->SetInteractable(false);
    // Must be set before MoveToBattleScene, which asks for the scene load.
    StaticParams::SetValue("legendMode", BoxedValue(m_IsLegendMode));
    MoveToBattleScene();
    EventManager::Instance().Broadcast("TUTORIAL_HIDE_VIEW");
}

void StageSelectController::MoveToBattleScene() {
    EventManager::Instance().Broadcast("START_BATTLE", BoxedValue(1));
    MissionDatabase::Instance().Save();
    // The normal selection is saved even for a legend run, so the next lobby restores it.
    engine::Settings::SetInt("LAST_PLAYED_MAJOR_STAGE", m_SelectedMajorStage);
    engine::Settings::SetInt("IS_LEGEND_MODE", m_IsLegendMode ? 1 : 0);
    int majorStage = m_SelectedMajorStage;
    if (m_IsLegendMode) {
        // A legend run plays the legend selection, and the next lobby checks its reward.
        majorStage = m_SelectedMajorLegendStage;
        // Written for legend runs alone, so a normal run leaves the last legend stage as it was.
        engine::Settings::SetInt("LAST_PLAYED_MAJOR_LEGEND_STAGE", majorStage);
    }
    StaticParams::SetValue("majorStage", BoxedValue(majorStage));
    if (LoadingController* loader = m_LoadingController.Get()) loader->LoadScene("2.InGame");
}

void StageSelectController::StartTutorial() {
    if (m_RunStarted) return;
    m_RunStarted = true;
    // The tutorial run is stage 0. It spends no heart and leaves the last-played settings
    // untouched, so the next lobby restores the earlier selection.
    StaticParams::SetValue("majorStage", BoxedValue(0));
    if (LoadingController* loader = m_LoadingController.Get()) loader->LoadScene("2.InGame");
}

void StageSelectController::ToggleLegendMode(bool isOn) {
    if (isOn) {
        // The mode has to change before the buttons are set up: selecting one ends in
        // EventReceived, which reads m_IsLegendMode to decide which selection to overwrite.
        ChangeToLegendMode();
        InitStageButtons(true);
    } else {
        ChangeToNormalMode();
        InitStageButtons(false);
    }
    UpdateStartButton();
}

void StageSelectController::ChangeToNormalMode() {
    if (engine::Image* top = m_StageMapTop.Get()) top->SetSprite(m_NormalBg.at(0));
    if (engine::Image* bottom = m_StageMapBottom.Get()) bottom->SetSprite(m_NormalBg.at(1));
    m_IsLegendMode = false;
}

void StageSelectController::ChangeToLegendMode() {
    if (engine::Image* top = m_StageMapTop.Get()) top->SetSprite(m_LegendBg.at(0));
    if (engine::Image* bottom = m_StageMapBottom.Get()) bottom->SetSprite(m_LegendBg.at(1));
    m_IsLegendMode = true;
}

void StageSelectController::InitLegendModeToggle() {
    // Restores the mode of the last run. The toggle's state is assigned directly, so its look and
    // its event are then triggered by separate calls.
    m_IsLegendMode = engine::Settings::GetInt("IS_LEGEND_MODE", 0) == 1;
    if (UIToggle* toggle = m_LegendToggleButton.Get()) {
        toggle->isOn = m_IsLegendMode;
        toggle->ChangeUI();
        toggle->InvokeEvent();
    }
}

void StageSelectController::NextStage() {
    // The card may go one past the last stage (the stages still to come); the button row
    // keeps the last one.
    const int target = m_SelectedMajorStage + 1;
    // Stored before the toggle changes, because a handler that reaches InitStageButtons picks the
    // button from it. That path may clamp the value: with 5 stages and buttons, target 6 becomes
    // 5. ShowStage therefore gets the local target and sets 6 again.
    m_SelectedMajorStage = target;
    if (UIToggle* toggle = m_LegendToggleButton.Get()) toggle->SetIsOn(false);
    ChangeToNormalMode();
    ShowStage(target);
    PopupStagCell();
}

void StageSelectController::PrevStage() {
    // Stops at 1: from stage 2 it goes to 1, and from 1 it stays there.
    const int target = m_SelectedMajorStage - 1 < 1 ? 1 : m_SelectedMajorStage - 1;
    m_SelectedMajorStage = target;
    if (UIToggle* toggle = m_LegendToggleButton.Get()) toggle->SetIsOn(false);
    ChangeToNormalMode();
    ShowStage(target);
    PopupStagCell();
}

// Shows the card for a stage, or the to-be-continued cell when the number has no record. The
// button row is not touched.
void StageSelectController::ShowStage(int majorStage) {
    m_SelectedMajorStage = majorStage;
    const MajorStageInfo* info = Record(majorStage);
    if (engine::SceneObject* cell = m_StageCell.Get()) cell->SetActive(info != nullptr);
    if (engine::SceneObject* more = m_StageCellToBeContinue.Get()) more->SetActive(info == nullptr);
    if (info) {
        // Past the last stage this is skipped, so the pointer keeps the record shown before.
        m_SelectedMajorStageInfo = info;
        DrawStageCard(*info);
    }
    UpdateNextPrevButton();
    LockStage(!IsPlayable(majorStage));
}

void StageSelectController::DrawStageCard(const MajorStageInfo& info) {
    if (engine::Text* t = m_Title.Get()) t->SetText(LocalizationManager::Instance().LocalizedText(info.nameLocalizationKey));
    if (engine::Image* image = m_StageImage.Get()) image->SetSprite(info.stageImage);
    const bool legend = m_IsLegendMode;
    // Counter, reward and clear mark are all taken from the same mode, so m_IsLegendMode must be
    // up to date before this is called.
    m_MaxReachMinorStage = legend ? info.maxReachLegendMinorStage : info.maxReachMinorStage;
    if (engine::Text* t = m_MaxReachMinorStageText.Get())
        t->SetText(Counter(m_MaxReachMinorStage, legend ? info.legendMinorStageCount : info.minorStageCount));
    if (engine::Text* t = m_ClearRewardText.Get())
        t->SetText(std::to_string(legend ? info.legendRewardGem : info.rewardGem));
    if (engine::SceneObject* overlap = m_ClearOverlap.Get())
        overlap->SetActive(legend ? info.receiveLegendReward : info.receiveReward);
}

void StageSelectController::UpdateNextPrevButton() {
    if (engine::Button* next = m_NextStageButton.Get())
        next->SetInteractable(m_SelectedMajorStage != int(m_MajorStageList.size()) + 1);
    if (engine::Button* prev = m_PrevStageButton.Get()) prev->SetInteractable(m_SelectedMajorStage != 1);
}

void StageSelectController::LockStage(bool locked) {
    if (engine::SceneObject* lock = m_LockIcon.Get()) lock->SetActive(locked);
    if (engine::Image* image = m_StageImage.Get())
        image->SetColor(locked ? engine::Color(0.3f, 0.3f, 0.3f, 1.f) : engine::Color::White());
    // Refreshes the start button too, so callers of LockStage need no call of their own.
    UpdateStartButton();
}

void StageSelectController::UpdateStartButton() {
    engine::Button* start = m_StartBattleButton.Get();
    if (!start) return;
    bool can;
    // Checked first, so redrawing the card while the battle loads can't switch the button on
    // again.
    if (m_RunStarted)
        can = false;
    else if (m_IsLegendMode)
        can = m_SelectedMajorLegendStage > 0 && IsSelectable(m_SelectedMajorLegendStage, true);
    else
        can = IsPlayable(m_SelectedMajorStage);
    start->SetInteractable(can);
}

void StageSelectController::PopupStagCell() {
    engine::SceneObject* cell = m_StageCell.Get();
    // An inactive cell means the to-be-continued card is showing, and there is nothing to animate.
    if (!cell || !cell->ActiveSelf()) return;
    // Ends a bounce still running from a quick earlier tap, so two sequences don't scale the cell
    // at once. The new one grows it to 1.07 and returns it to 1, in 0.3 seconds altogether.
    engine::Tweens::Kill(cell);
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(*cell, 1.07f, 0.15f).SetEase(engine::Ease::OutCubic))
        .Append(engine::Tweens::Scale(*cell, 1.f, 0.15f).SetEase(engine::Ease::OutCubic))
        .SetTarget(cell);
}

void StageSelectController::EventReceived(const BoxedValue& value) {
    // Buttons send an index from 0, while selections and records count from 1: index 2 selects
    // stage 3.
    const int index = value.AsInt();
    if (m_IsLegendMode)
        m_SelectedMajorLegendStage = index + 1;
    else
        m_SelectedMajorStage = index + 1;
    // The selection is already stored at this point; without a record the card simply stays as it
    // was.
    const MajorStageInfo* info = Record(index + 1);
    if (info) m_SelectedMajorStageInfo = info;
    // The card follows the selection in both modes.
    if (info) {
        if (engine::SceneObject* cell = m_StageCell.Get()) cell->SetActive(true);
        if (engine::SceneObject* more = m_StageCellToBeContinue.Get()) more->SetActive(false);
        DrawStageCard(*info);
        if (!m_IsLegendMode) {
            UpdateNextPrevButton();
            // LockStage also updates the start button; the legend branch sets the lock by the
            // legend rule and so makes that call itself.
            LockStage(!IsPlayable(index + 1));
        } else {
            if (engine::SceneObject* lock = m_LockIcon.Get()) lock->SetActive(!IsSelectable(index + 1, true));
            UpdateStartButton();
        }
    }
}
