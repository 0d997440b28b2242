#pragma once
// The mission popup's list: one row per daily mission or folded achievement, rewards waiting
// first, received ones last. Each row shows its icon, title, progress and rewards, and pays
// them once through its receive button.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "lobby/missions/MissionRewardIcon.h"
#include "lobby/missions/MissionRewards.h"
#include "playerdata/MissionData.h"
#include "playerdata/MissionRecord.h"

// A bar of value against maximum with its "value/max" text.
class MissionProgress : public engine::ComponentT<MissionProgress> {
public:
    void Set(int value, int max);
    template <class V>
    void Fields(V& v) {
        v("m_Fill", m_Fill);
        v("m_Text", m_Text);
    }
    engine::Ref<engine::Image> m_Fill;
    engine::Ref<engine::Text> m_Text;
};

class ListViewMissionItemComponent : public engine::ComponentT<ListViewMissionItemComponent, engine::ListViewTileT<MissionData>> {
public:
    void SetData(const MissionData& item) override;
    static std::string GetIconContentFromType(const std::string& category);
    // The receive button: pays, marks the mission received, saves and has the list rebuilt.
    void OnPresentRewards();
    static void PresentAllRewards(const MissionRewards& rewards);
    static void PresentReward(const std::string& typeWithId, int value);

    template <class V>
    void Fields(V& v) {
        v("m_MissionRewardPreview", m_MissionRewardPreview);
        v("m_IconContent", m_IconContent);
        v("m_Title", m_Title);
        v("m_ReceiveButton", m_ReceiveButton);
        v("m_Progress", m_Progress);
        v("m_ReceiveOverlap", m_ReceiveOverlap);
    }

    engine::Ref<MissionRewardPreview> m_MissionRewardPreview;
    engine::Ref<engine::Image> m_IconContent;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Button> m_ReceiveButton;
    engine::Ref<MissionProgress> m_Progress;
    engine::Ref<engine::SceneObject> m_ReceiveOverlap;
    MissionData m_Data;
    MissionRewards m_RewardsByKey;

private:
    // The row's mission is in the save and its reward not yet taken (else logged).
    bool CanReceive() const;
};

class ListViewMission : public engine::ComponentT<ListViewMission, engine::ListView<MissionData, ListViewMissionItemComponent>> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    void ShowMission(MissionData::Type type);
    // Sorts the records in place (stable, rewards waiting first) and shows one row each.
    void InitWithDatabase(std::vector<MissionRecord>& missionList, MissionData::Type type);

    template <class V>
    void Fields(V&) {}

private:
    engine::Routine ScrollToPositionInternal();
    std::shared_ptr<engine::ObservableList<MissionData>> m_Items;
    MissionData::Type m_Type = MissionData::Type::DAILY;
};
