#pragma once
// The stage driver: walks a major stage's chain of minor stages. It sets up the major stage
// (tuning, arena bounds and ground, prop templates, progress bar), builds each minor stage by
// its type behind a white fade, scales the fights to the minor stage, opens and closes the door,
// records progress and saves the run on every clear, and reports the end of the major stage.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/stage/StageEnemyData.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "foundation/BoxedValue.h"
#include "playerdata/MajorStageInfo.h"

#include "battle/hud/CardGaugeToggleView.h"
#include "battle/hud/HeaderViewController.h"
#include "battle/hud/StageProgressBar.h"
#include "battle/map/Door.h"
#include "battle/map/StagePixelLoader.h"
#include "battle/stage/AllStageEnemyData.h"
#include "battle/stage/Torch.h"
#include "battle/stage/TutorialStageMaker.h"
#include "engine/ui/Graphic.h"
#include "foundation/views/ProgressBar.h"

class StageManager : public engine::ComponentT<StageManager> {
public:
    static constexpr float m_FadeDuration = 0.5f;
    static constexpr float m_Interval = 0.5f;

    static StageManager* Instance();

    void OnCreated() override;
    void OnActivated() override;
    void StartUp() override;
    void OnRemoved() override;

    void InitWithMajorStage(int majorStage);
    void GoToFirstStage();
    void LoadStage(int minorStage);
    void GoToStage(int majorStage, int minorStage);
    void GoToStageEmpty(int majorStage, int minorStage);
    // The hero entered the door's trigger. Taken once per clear: a pass while the stage changes
    // or after the major stage ended does nothing.
    void GoToNextStage();
    void ClearStageAction();
    void EventReceived(const std::string& eventId, const engine::AnyRef& target, const BoxedValue& param);

    bool IsLastStage() const;
    bool IsNextStageLast() const;
    bool IsBossStage() const { return m_CurrStageType == StageEnemyData::Type::BOSS; }
    bool IsInBound(const glm::vec3& position, float margin) const;
    // A map grid has been built (IsInBound answers false for every point without one).
    bool HasMap() const;

    void FadeIn(float duration, std::function<void()> after = {});
    void FadeOut(std::function<void()> after = {});
    void LoadMain();
    void NotifyFailed();
    Lumbra::ProgressBar* GetBossHealthBar() const;

    std::string StageName() const;
    StageEnemyData* currStageEnemyData() const;
    int majorStage() const { return m_MajorStage; }
    int minorStage() const { return m_MinorStage; }
    bool IsCleared() const { return m_ClearStage; }
    bool IsLegendMode() const { return m_IsLegendMode; }
    bool HasEnded() const { return m_StageEnded; }
    bool IsChangingStage() const { return m_ChangingStage; }

    template <class V>
    void Fields(V& v) {
        v("m_MajorStage", m_MajorStage);
        v("m_StagePixelLoader", m_StagePixelLoader);
        v("m_AllStageEnemyData", m_AllStageEnemyData);
        v("m_AllStageEnemyDataLegend", m_AllStageEnemyDataLegend);
        v("BoundTop", BoundTop);
        v("BoundBottom", BoundBottom);
        v("BoundLeft", BoundLeft);
        v("BoundRight", BoundRight);
        v("GroundObject", GroundObject);
        v("m_NextStageDoor", m_NextStageDoor);
        v("m_LeftTorch", m_LeftTorch);
        v("m_RightTorch", m_RightTorch);
        v("m_GiveUp", m_GiveUp);
        v("m_HeaderViewController", m_HeaderViewController);
        v("m_CardGaugeToggleView", m_CardGaugeToggleView);
        v("m_FadeWhite", m_FadeWhite);
        v("m_BossHealthBar", m_BossHealthBar);
        v("m_StageProgressBar", m_StageProgressBar);
        v("m_TutorialStageMaker", m_TutorialStageMaker);
    }

    int m_MajorStage = 1;
    int m_MinorStage = 0;
    bool m_ClearStage = false;
    engine::Ref<Kelvane::StagePixelLoader> m_StagePixelLoader;
    engine::Ref<AllStageEnemyData> m_AllStageEnemyData, m_AllStageEnemyDataLegend, m_CurrAllStageEnemyData;
    engine::Ref<engine::SceneObject> BoundTop, BoundBottom, BoundLeft, BoundRight, GroundObject;
    engine::Ref<Kelvane::Door> m_NextStageDoor;
    engine::Ref<Torch> m_LeftTorch, m_RightTorch;
    engine::Ref<engine::SceneObject> m_GiveUp;
    engine::Ref<HeaderViewController> m_HeaderViewController;
    engine::Ref<CardGaugeToggleView> m_CardGaugeToggleView;
    engine::Ref<engine::Image> m_FadeWhite;
    engine::Ref<Lumbra::ProgressBar> m_BossHealthBar;
    engine::Ref<StageProgressBar> m_StageProgressBar;
    std::vector<MajorStageInfo> m_StageProps;
    engine::Ref<TutorialStageMaker> m_TutorialStageMaker;
    StageEnemyData::Type m_CurrStageType = StageEnemyData::Type::NORMAL;
    StageEnemyData::Type m_NextStageType = StageEnemyData::Type::NORMAL;
    bool m_LoadFromSaveData = false;
    bool m_IsLegendMode = false;

private:
    void LoadMajorStageProps();
    engine::SceneObject* ReplaceBound(engine::Ref<engine::SceneObject>& bound, const engine::TemplateRef& prefab);
    void LoadNextStage();
    engine::Routine LoadRoutine(int minorStage);
    void LoadStageData(int minorStage);
    // The camera keeps to the room just built: its floor and the far wall with the door.
    void FitCameraToRoom();
    void MakeTutorialStage();
    void MakeNormalStage(int minorStage, StageEnemyData& data);
    void MakeBossStage(int minorStage, StageEnemyData& data);
    void MakeFirstStage();
    void MakeGiveUpStage();
    void EndOfMajorStage();
    void ShowBossBar(bool value);
    void TurnOffTorches();

    static inline engine::Ref<StageManager> s_Instance;
    static inline bool s_SearchWanted = true;
    bool m_ChangingStage = false;
    bool m_StageEnded = false;
};
