#pragma once
// The mission button with its "reward waiting" mark, and the popup with the daily and the
// achievement tab over one list.
#include "engine/ui/Selectable.h"
#include "foundation/views/VoView.h"
#include "lobby/missions/ListViewMission.h"

class MissionPopupView;

class MissionButton : public engine::ComponentT<MissionButton> {
public:
    void OnActivated() override { RefreshNewIcon(); }
    void RefreshNewIcon();
    // Shows the popup on its daily tab.
    void ShowMissionView();

    template <class V>
    void Fields(V& v) {
        v("m_NewIcon", m_NewIcon);
    }

    engine::Ref<engine::SceneObject> m_NewIcon;
    engine::Ref<engine::Component> m_MissionPopupView;  // a MissionPopupView
};

class MissionPopupView : public engine::ComponentT<MissionPopupView, VoPopupView> {
public:
    // On hiding, the mission button's mark is brought up to date.
    void Show(bool value) override;
    void ShowDailyMission();
    void ShowAchievement();
    void SaveData();

    template <class V>
    void Fields(V& v) {
        VoPopupView::Fields(v);
        v("m_ListViewMission", m_ListViewMission);
        v("m_DailiyMissionButton", m_DailiyMissionButton);
        v("m_AchievementButton", m_AchievementButton);
        v("m_MissionButton", m_MissionButton);
    }

    engine::Ref<ListViewMission> m_ListViewMission;
    engine::Ref<engine::Button> m_DailiyMissionButton, m_AchievementButton;
    engine::Ref<MissionButton> m_MissionButton;
};
