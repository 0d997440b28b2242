#pragma once
// The reward icons of a mission row: a picture per kind on a grade background, with the
// amount for currencies and experience; equipment shows its grade instead.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "lobby/missions/MissionRewards.h"

class MissionRewardIcon : public engine::ComponentT<MissionRewardIcon> {
public:
    void Init(const std::string& rewardTypeWithId, int rewardCount);

    template <class V>
    void Fields(V& v) {
        v("m_Background", m_Background);
        v("m_Icon", m_Icon);
        v("m_RewardCount", m_RewardCount);
    }

    engine::Ref<engine::Image> m_Background, m_Icon;
    engine::Ref<engine::Text> m_RewardCount;
    std::string m_GoldIcon = "coin", m_GemIcon = "gem", m_CardPointIcon = "card_point", m_ExpIcon = "icon_exp";
    std::string m_WeaponIcon = "icon_weapon", m_ArmorIcon = "icon_armor", m_RingIcon = "icon_helmet",
                m_NecklaceIcon = "icon_orb", m_MinionIcon = "icon_warrior";
    std::vector<std::string> m_UniquenessIcon{"frame_0", "frame_1", "frame_2", "frame_3"};
};

class MissionRewardPreview : public engine::ComponentT<MissionRewardPreview> {
public:
    // Hides every icon, then shows one per reward in order.
    void InitWithRewards(const MissionRewards& rewards);

    template <class V>
    void Fields(V& v) {
        v("m_RewardIcons", m_RewardIcons);
    }

    std::vector<engine::Ref<MissionRewardIcon>> m_RewardIcons;
};
