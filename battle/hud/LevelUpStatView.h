#pragma once
// The stat points a level-up grants: one random stat per level gained, each shown in a slot of
// two rows (the second row only for more than three levels).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class UserStat;

// One slot: the short name of the stat it drew.
class LevelUpStatText : public engine::ComponentT<LevelUpStatText> {
public:
    // The labels by draw: health, damage, defence, heal, minion health, minion damage.
    static const std::vector<std::string>& Labels();
    // Adds one point to a uniformly drawn stat of `stat` and shows its label; the draw.
    static int AddRandomStat(UserStat& stat);
    // The slot's own draw on the account's stat points (loaded by the caller).
    int SetRandomStat();

    template <class V>
    void Fields(V& v) {
        v("m_TitleText", m_TitleText);
    }

    engine::Ref<engine::Text> m_TitleText;
};

class LevelUpStatView : public engine::ComponentT<LevelUpStatView> {
public:
    // Draws `count` stat points onto the account and saves them. A slot shows each; more levels
    // than slots still grant every point (only the slots there are show).
    void ShowStats(int count);
    void InactiveAllStatText();

    template <class V>
    void Fields(V& v) {
        v("m_Row1", m_Row1);
        v("m_Row2", m_Row2);
        v("m_LevelUpStatTextList", m_LevelUpStatTextList);
    }

    engine::Ref<engine::SceneObject> m_Row1, m_Row2;
    std::vector<engine::Ref<LevelUpStatText>> m_LevelUpStatTextList;
};
