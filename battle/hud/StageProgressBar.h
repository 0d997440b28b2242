#pragma once
// The bar across the top of the battle that shows how far the hero has come in the major
// stage: the gauge up to the current minor stage, rest and boss markers that light when
// reached, the current stage's icon and the furthest stage reached in earlier runs.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class StageEnemyData;

class StageProgressBarWaypoint : public engine::ComponentT<StageProgressBarWaypoint> {
public:
    void Reach();
    bool IsReached() const;

    template <class V>
    void Fields(V& v) {
        v("m_Image", m_Image);
        v("m_OffSprite", m_OffSprite);
        v("m_OnSprite", m_OnSprite);
    }

    engine::Ref<engine::Image> m_Image;
    std::string m_OffSprite, m_OnSprite;
};

class StageProgressBar : public engine::ComponentT<StageProgressBar> {
public:
    // Once per scene: lays out the markers and the furthest-reached icon.
    void Initialize(int majorStage, StageEnemyData* stageEnemyData);
    void SetMinorStage(int minorStage);
    bool IsGiveUpStage(int minorStage) const;
    // A boss stage other than the last (the last is the bar's end and has no marker).
    bool IsBossStage(int minorStage) const;
    void RestoreProgressUntilMinorStage(int minorStage);

    template <class V>
    void Fields(V& v) {
        v("m_Gauge", m_Gauge);
        v("m_Waypoints", m_Waypoints);
        v("m_Boss", m_Boss);
        v("m_DiedIcon", m_DiedIcon);
        v("m_CurrentIcon", m_CurrentIcon);
    }

    engine::Ref<engine::Image> m_Gauge;
    std::vector<engine::Ref<StageProgressBarWaypoint>> m_Waypoints;
    std::vector<engine::Ref<StageProgressBarWaypoint>> m_Boss;
    engine::Ref<engine::RectTransform> m_DiedIcon;
    engine::Ref<engine::RectTransform> m_CurrentIcon;
    std::map<int, engine::Ref<StageProgressBarWaypoint>> m_WaypointByStageNum;
    std::map<int, engine::Ref<StageProgressBarWaypoint>> m_BossByStageNum;
    engine::Ref<StageEnemyData> m_StageEnemyData;
    float m_MaxWidth = 0;
    float m_MaxStage = 0;
    float m_MaxReachStage = 0;
    bool m_IsFirstCall = true;

private:
    float XOf(float stage) const { return m_MaxStage > 0 ? stage / m_MaxStage * m_MaxWidth : 0.f; }
    static void Place(engine::RectTransform* rect, float x);
};
