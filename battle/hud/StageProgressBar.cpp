/*
 * Turns stage numbers into positions along a gauge and lights markers as stages are reached.
 * Initialize has to run first: it records the full width, the stage count and the two maps from
 * stage number to marker. Each SetMinorStage call then resizes the gauge, lights the marker of
 * that stage and moves the current icon, all through the same XOf scale.
 */
#include "battle/hud/StageProgressBar.h"

#include <algorithm>

#include "battle/stage/StageEnemyData.h"
#include "foundation/StaticParams.h"
#include "playerdata/StageClearDatabase.h"
#include "tables/E_StageClear.h"

void StageProgressBarWaypoint::Reach() {
    if (engine::Image* image = m_Image.Get()) image->SetSprite(m_OnSprite);
}

bool StageProgressBarWaypoint::IsReached() const {
    engine::Image* image = m_Image.Get();
    return image && image->sprite() == m_OnSprite;
}

void StageProgressBar::Place(engine::RectTransform* rect, float x) {
    if (rect) rect->SetAnchoredPosition({x, 0.f});
}

void StageProgressBar::Initialize(int majorStage, StageEnemyData* data) {
    m_StageEnemyData.Reset(data);
    if (!data) return;
    m_MaxStage = static_cast<float>(data->totalStage());
    // Must be read while the gauge still has its full size, because SetMinorStage overwrites this
    // same width and XOf scales by it.
    if (engine::Image* gauge = m_Gauge.Get()) m_MaxWidth = gauge->rectTransform()->SizeDelta().x;

    for (auto& w : m_Waypoints)
        if (auto* p = w.Get()) p->Owner().SetActive(false);
    const std::vector<int>& rests = data->giveUpStage();
    // Rest stages and markers pair up by index, so surplus markers stay hidden and surplus rest
    // stages get none.
    for (size_t i = 0; i < rests.size() && i < m_Waypoints.size(); ++i) {
        StageProgressBarWaypoint* marker = m_Waypoints[i].Get();
        if (!marker) continue;
        marker->Owner().SetActive(true);
        Place(marker->Owner().GetComponent<engine::RectTransform>(), XOf(static_cast<float>(rests[i])));
        m_WaypointByStageNum.emplace(rests[i], m_Waypoints[i]);
    }
    for (auto& b : m_Boss)
        if (auto* p = b.Get()) p->Owner().SetActive(false);
    const std::vector<int>& bosses = data->bossStage();
    // Stops one short of the list's end to leave out the last boss. Written as i + 1 < size so
    // that an empty list ends the loop at once, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < bosses.size() && i < m_Boss.size(); ++i) {
        StageProgressBarWaypoint* marker = m_Boss[i].Get();
        if (!marker) continue;
        marker->Owner().SetActive(true);
        Place(marker->Owner().GetComponent<engine::RectTransform>(), XOf(static_cast<float>(bosses[i])));
        m_BossByStageNum.emplace(bosses[i], m_Boss[i]);
    }

    bool legend = StaticParams::GetValue("legendMode", false).AsBool();
    E_StageClear* row = StageClearDatabase::Instance().FindEntityWithMajorStage(majorStage);
    engine::RectTransform* died = m_DiedIcon.Get();
    // With no saved row, or with the reward already received, the icon is hidden and
    // m_MaxReachStage is left as it was.
    if (!row || (legend ? row->f_receiveLegendReward() : row->f_receiveReward())) {
        if (died) died->Owner().SetActive(false);
        return;
    }
    m_MaxReachStage = static_cast<float>(legend ? row->f_maxReachLegendMinorStage() : row->f_maxReachMinorStage());
    Place(died, XOf(m_MaxReachStage));
}

void StageProgressBar::SetMinorStage(int minorStage) {
    if (engine::Image* gauge = m_Gauge.Get()) {
        engine::RectTransform* rect = gauge->rectTransform();
        // With a full width of 600 and 20 stages, stage 5 gives 5 / 20 * 600 = 150.
        rect->SetSizeDelta({XOf(static_cast<float>(minorStage)), rect->SizeDelta().y});
    }
    if (IsGiveUpStage(minorStage)) {
        // A listed stage that got no marker is not in the map; operator[] then adds an empty
        // reference, whose Get() result is checked before use.
        if (auto* m = m_WaypointByStageNum[minorStage].Get()) m->Reach();
    } else if (IsBossStage(minorStage)) {
        if (auto* m = m_BossByStageNum[minorStage].Get()) m->Reach();
    }
    // Strictly greater, so the icon still shows while the hero stands on the furthest stage
    // itself.
    if (static_cast<float>(minorStage) > m_MaxReachStage)
        if (engine::RectTransform* died = m_DiedIcon.Get()) died->Owner().SetActive(false);
    // A battle may begin at a later stage, so the first call also lights the markers already
    // passed; later calls light only the exact stage.
    if (m_IsFirstCall) {
        m_IsFirstCall = false;
        RestoreProgressUntilMinorStage(minorStage);
    }
    Place(m_CurrentIcon.Get(), XOf(static_cast<float>(minorStage)));
}

bool StageProgressBar::IsGiveUpStage(int minorStage) const {
    StageEnemyData* data = m_StageEnemyData.Get();
    if (!data) return false;
    const auto& rests = data->giveUpStage();
    return std::find(rests.begin(), rests.end(), minorStage) != rests.end();
}

bool StageProgressBar::IsBossStage(int minorStage) const {
    StageEnemyData* data = m_StageEnemyData.Get();
    if (!data || data->bossStage().empty()) return false;
    const auto& bosses = data->bossStage();
    // end() - 1 serves both as the search limit and as the not-found result, which is why the
    // empty list is turned away first. For bosses 10, 20 and 30, stage 20 is found and 30 is not.
    return std::find(bosses.begin(), bosses.end() - 1, minorStage) != bosses.end() - 1;
}

void StageProgressBar::RestoreProgressUntilMinorStage(int minorStage) {
    for (auto& [stage, marker] : m_WaypointByStageNum)
        if (stage <= minorStage)
            if (auto* m = marker.Get()) m->Reach();
    for (auto& [stage, marker] : m_BossByStageNum)
        if (stage <= minorStage)
            if (auto* m = marker.Get()) m->Reach();
}
