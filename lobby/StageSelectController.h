#pragma once
// The battle tab: the row of major-stage buttons, the stage card with its arrows, the legend
// toggle, the first-clear rewards of the last played stage and the start of a run.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/BoxedValue.h"
#include "foundation/LoadingController.h"
#include "foundation/views/Toggles.h"
#include "lobby/StageButton.h"
#include "lobby/hearts/HeartCounter.h"
#include "lobby/hearts/HeartPopupView.h"
#include "playerdata/MajorStageInfo.h"

class StageSelectController : public engine::ComponentT<StageSelectController> {
public:
    static constexpr int kFlyingGems = 20;

    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;

    void FadeIn();
    void LoadStageClearData();
    void InitLastPlayedMajorStage();
    void InitStageButtons(bool isLegendMode);
    int GetValidMajorStageIndex(int selected);
    bool IsPlayable(int majorStage) const;
    bool ClearAllMinorStages(int majorStage) const;
    bool ClearAllLegendMinorStages(int majorStage) const;
    // The stage's own button is selectable in that mode.
    bool IsSelectable(int majorStage, bool legend) const;

    void GiveRewardIfAvailable();
    void GiveLegendRewardIfAvailable();

    // The start button's one handler: with no heart left the no-hearts popup; else one heart
    // is spent, the run starts, and the button stays off so a second tap starts nothing.
    void OnStartButton();
    // The run start with its no-hearts test, spending nothing itself.
    void StartBattle();
    void MoveToBattleScene();
    void StartTutorial();

    void ToggleLegendMode(bool isOn);
    void ChangeToNormalMode();
    void ChangeToLegendMode();
    void InitLegendModeToggle();
    void NextStage();
    void PrevStage();
    void ShowStage(int majorStage);
    void UpdateNextPrevButton();
    void LockStage(bool locked);
    void PopupStagCell();

    void EventReceived(const BoxedValue& value);

    template <class V>
    void Fields(V& v) {
        v("m_LoadingController", m_LoadingController);
        v("m_StageButtons", m_StageButtons);
        v("m_StageMapTop", m_StageMapTop);
        v("m_StageMapBottom", m_StageMapBottom);
        v("m_Title", m_Title);
        v("m_MaxReachMinorStageText", m_MaxReachMinorStageText);
        v("m_ClearRewardText", m_ClearRewardText);
        v("m_StageImage", m_StageImage);
        v("m_PrevStageButton", m_PrevStageButton);
        v("m_NextStageButton", m_NextStageButton);
        v("m_StartBattleButton", m_StartBattleButton);
        v("m_LegendToggleButton", m_LegendToggleButton);
        v("m_StageCell", m_StageCell);
        v("m_StageCellToBeContinue", m_StageCellToBeContinue);
        v("m_ClearOverlap", m_ClearOverlap);
        v("m_LockIcon", m_LockIcon);
        v("m_HeartCounter", m_HeartCounter);
        v("m_Fade", m_Fade);
        v("m_HeartPopupView", m_HeartPopupView);
        v("m_CanvasRoot", m_CanvasRoot);
        v("m_GemStart", m_GemStart);
        v("m_GemDestination", m_GemDestination);
        v("m_GemPrefab", m_GemPrefab);
        v("m_SelectedMajorStage", m_SelectedMajorStage);
        v("m_SelectedMajorLegendStage", m_SelectedMajorLegendStage);
        v("m_IsLegendMode", m_IsLegendMode);
    }

    engine::Ref<LoadingController> m_LoadingController;
    std::vector<engine::Ref<StageButton>> m_StageButtons;
    engine::Ref<engine::Image> m_StageMapTop, m_StageMapBottom;
    engine::Ref<engine::Text> m_Title, m_MaxReachMinorStageText, m_ClearRewardText;
    engine::Ref<engine::Image> m_StageImage;
    engine::Ref<engine::Button> m_PrevStageButton, m_NextStageButton, m_StartBattleButton;
    engine::Ref<UIToggle> m_LegendToggleButton;
    engine::Ref<engine::SceneObject> m_StageCell, m_StageCellToBeContinue, m_ClearOverlap, m_LockIcon;
    engine::Ref<HeartCounter> m_HeartCounter;
    engine::Ref<engine::CanvasGroup> m_Fade;
    engine::Ref<HeartPopupView> m_HeartPopupView;
    engine::Ref<engine::SceneObject> m_CanvasRoot, m_GemStart, m_GemDestination, m_GemPrefab;
    std::vector<MajorStageInfo> m_MajorStageList;
    std::vector<std::string> m_NormalBg{"map_normal_top", "map_normal_bottom"};
    std::vector<std::string> m_LegendBg{"map_legend_top", "map_legend_bottom"};

    const MajorStageInfo* m_SelectedMajorStageInfo = nullptr;
    int m_SelectedMajorStage = 1;
    int m_SelectedMajorLegendStage = 0;  // 0: none
    int m_MaxReachMinorStage = 0;
    bool m_IsLegendMode = false;

private:
    const MajorStageInfo* Record(int majorStage) const;
    MajorStageInfo* Record(int majorStage);
    // The stage card for a record in the current mode (counter and reward of that mode).
    void DrawStageCard(const MajorStageInfo& info);
    void UpdateStartButton();
    // True (and the popup shown) when no heart is left.
    bool ShowHeartPopupIfEmpty();
    // Hands the stage on and loads the battle (the run start after its heart test).
    void BeginRun();
    bool m_RunStarted = false;
};
