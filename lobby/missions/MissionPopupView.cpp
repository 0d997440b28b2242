/*
 * Keeps the mission button's mark and the popup's two tabs in step with the mission database. Each
 * tab method has the one shared list show its type and leaves only the other tab's button
 * pressable. Hiding the popup recomputes the mark, since rewards may have been taken while it was
 * open.
 */
#include "lobby/missions/MissionPopupView.h"

#include "playerdata/MissionDatabase.h"
#include "playerdata/UserInfoDatabase.h"

void MissionButton::RefreshNewIcon() {
    if (engine::SceneObject* mark = m_NewIcon.Get()) mark->SetActive(MissionDatabase::Instance().HasCompleteMission());
}

void MissionButton::ShowMissionView() {
    // The field is declared as a plain Component, so the cast skips an empty or differently typed
    // target.
    if (auto* popup = dynamic_cast<MissionPopupView*>(m_MissionPopupView.Get())) {
        popup->Show(true);
        popup->ShowDailyMission();
    }
}

void MissionPopupView::Show(bool value) {
    VoPopupView::Show(value);
    if (!value)
        if (MissionButton* button = m_MissionButton.Get()) button->RefreshNewIcon();
}

void MissionPopupView::ShowDailyMission() {
    if (engine::Button* b = m_DailiyMissionButton.Get()) b->SetInteractable(false);
    if (engine::Button* b = m_AchievementButton.Get()) b->SetInteractable(true);
    if (ListViewMission* list = m_ListViewMission.Get()) list->ShowMission(MissionData::Type::DAILY);
}

void MissionPopupView::ShowAchievement() {
    if (engine::Button* b = m_DailiyMissionButton.Get()) b->SetInteractable(true);
    if (engine::Button* b = m_AchievementButton.Get()) b->SetInteractable(false);
    if (ListViewMission* list = m_ListViewMission.Get()) list->ShowMission(MissionData::Type::ACHIEVEMENT);
}

void MissionPopupView::SaveData() { UserInfoDatabase::Instance().Save(); }
