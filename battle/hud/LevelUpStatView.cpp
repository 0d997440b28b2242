/*
 * Draws random stat points onto the account and shows them slot by slot. ShowStats loads the
 * stats, makes one draw per level and saves once at the end, so a slot's own draw relies on that
 * load and save around it.
 */
#include "battle/hud/LevelUpStatView.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Random.h"
#include "playerdata/UserInfoDatabase.h"

using namespace engine;

const std::vector<std::string>& LevelUpStatText::Labels() {
    static const std::vector<std::string> labels{"HP", "ATK", "DEF", "Heal", "M.HP", "M.ATK"};
    return labels;
}

// The returned draw is also the index into Labels(), so the cases and the labels must keep the
// same order; the default branch is draw 5.
int LevelUpStatText::AddRandomStat(UserStat& stat) {
    const int draw = Random::Range(0, 6);
    switch (draw) {
        case 0: ++stat.Health; break;
        case 1: ++stat.Damage; break;
        case 2: ++stat.Defense; break;
        case 3: ++stat.Heal; break;
        case 4: ++stat.MinionHealth; break;
        default: ++stat.MinionDamage; break;
    }
    return draw;
}

int LevelUpStatText::SetRandomStat() {
    const int draw = AddRandomStat(UserInfoDatabase::Instance().Stat());
    if (Text* t = m_TitleText.Get()) t->SetText(Labels()[size_t(draw)]);
    return draw;
}

void LevelUpStatView::InactiveAllStatText() {
    for (auto& slot : m_LevelUpStatTextList)
        if (LevelUpStatText* s = slot.Get()) s->Owner().SetActive(false);
}

void LevelUpStatView::ShowStats(int count) {
    // Otherwise slots from an earlier, longer showing would stay visible.
    InactiveAllStatText();
    if (SceneObject* row = m_Row1.Get()) row->SetActive(true);
    if (SceneObject* row = m_Row2.Get()) row->SetActive(count > 3);
    UserStat& stat = UserInfoDatabase::Instance().Stat();
    stat.Load();
    for (int i = 0; i < count; ++i) {
        LevelUpStatText* slot = size_t(i) < m_LevelUpStatTextList.size() ? m_LevelUpStatTextList[size_t(i)].Get() : nullptr;
        if (slot) {
            slot->SetRandomStat();
            slot->Owner().SetActive(true);
        } else {
            // With 8 levels and 6 slots, the last 2 points are added here unseen.
            LevelUpStatText::AddRandomStat(stat);
        }
    }
    stat.Save();
}
