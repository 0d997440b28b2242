/*
 * Fills a mission row's reward slots from its parsed rewards. InitWithRewards gives each entry to
 * a slot's Init, which reads the kind from the key and lays the icon out as currency, equipment or
 * unknown. The entry's number is text for a currency but selects the background frame for
 * equipment.
 */
#include "lobby/missions/MissionRewardIcon.h"

#include "engine/platform/Culture.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"

void MissionRewardIcon::Init(const std::string& rewardTypeWithId, int rewardCount) {
    const std::string kind = RewardKind(rewardTypeWithId);
    engine::Image* icon = m_Icon.Get();
    engine::Text* count = m_RewardCount.Get();
    auto place = [&](float size, float up) {
        if (!icon) return;
        if (auto* rt = icon->rectTransform()) {
            rt->SetSizeDelta({size, size});
            rt->SetAnchoredPosition({0, up});
        }
    };
    // A grade outside the frame list leaves the background as it was; the four default frames
    // accept 0 to 3.
    auto background = [&](int grade) {
        if (engine::Image* bg = m_Background.Get())
            if (grade >= 0 && grade < int(m_UniquenessIcon.size())) bg->SetSprite(m_UniquenessIcon[size_t(grade)]);
    };
    const std::string number = engine::Culture::Current().FormatNumber(rewardCount, "N0");
    const std::string* currency = kind == "gold" ? &m_GoldIcon : kind == "gem" ? &m_GemIcon
                                  : kind == "cardpoint" ? &m_CardPointIcon : kind == "exp" ? &m_ExpIcon : nullptr;
    const std::string* equipment = kind == "weapon" ? &m_WeaponIcon : kind == "armor" ? &m_ArmorIcon
                                   : kind == "ring" ? &m_RingIcon : kind == "necklace" ? &m_NecklaceIcon
                                   : kind == "minion" ? &m_MinionIcon : nullptr;
    if (currency) {
        if (icon) icon->SetSprite(*currency);
        background(0);
        place(kind == "exp" ? 80.f : 50.f, 5.f);
        if (count) {
            // Switched on again because this icon may have shown equipment before, which hides the
            // text.
            count->Owner().SetActive(true);
            count->SetText(number);
        }
    } else if (equipment) {
        if (icon) icon->SetSprite(*equipment);
        // Here the number is a grade: "weapon_2" gets the frame at index 2, the third one.
        background(rewardCount);
        place(80.f, 0.f);
        if (count) count->Owner().SetActive(false);
    } else {
        background(0);
        place(50.f, 0.f);
        if (count) count->SetText(number);
        engine::Log::Error("잘못 된 type 값이 입력 됨 : " + kind);
    }
}

void MissionRewardPreview::InitWithRewards(const MissionRewards& rewards) {
    for (auto& icon : m_RewardIcons)
        if (MissionRewardIcon* i = icon.Get()) i->Owner().SetActive(false);
    size_t next = 0;
    for (const auto& [key, amount] : rewards) {
        // Rewards beyond the last slot are left out of the preview only; the payout does not pass
        // through here.
        if (next >= m_RewardIcons.size()) break;
        if (MissionRewardIcon* i = m_RewardIcons[next++].Get()) {
            i->Owner().SetActive(true);
            i->Init(key, amount);
        }
    }
}
