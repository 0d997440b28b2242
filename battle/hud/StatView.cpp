/*
 * Shows the account's stat points and bonuses from a local copy. Activation loads the stats,
 * copies them and then writes the texts, in that order, because Refresh reads only the copy.
 */
#include "battle/hud/StatView.h"

#include <string>

#include "engine/platform/TextFormat.h"
#include "playerdata/UserInfoDatabase.h"

using namespace engine;

namespace {
void Show(const Ref<Text>& pointText, const Ref<Text>& valueText, int points, int bonus) {
    if (Text* t = pointText.Get()) t->SetText(std::to_string(points));
    if (Text* t = valueText.Get()) t->SetText(Format("(+{0})", bonus));
}
}  // namespace

void StatView::OnActivated() {
    // The health text stands for the whole set: when it is not assigned, nothing is loaded or
    // drawn.
    if (!m_HealthPointText) return;
    LoadData();
    Refresh();
}

void StatView::LoadData() {
    UserStat& stat = UserInfoDatabase::Instance().Stat();
    stat.Load();
    // Refresh draws this copy, so a later change to the account's points needs another LoadData
    // before it can show.
    m_Stat = stat;
}

void StatView::Refresh() {
    Show(m_HealthPointText, m_HealthValueText, m_Stat.Health, m_Stat.GetStatHealth());
    Show(m_DamagePointText, m_DamageValueText, m_Stat.Damage, m_Stat.GetStatDamage());
    Show(m_DefensePointText, m_DefenseValueText, m_Stat.Defense, m_Stat.GetStatDefense());
    Show(m_HealPointText, m_HealValueText, m_Stat.Heal, m_Stat.GetStatHeal());
    Show(m_MinionHealthPointText, m_MinionHealthValueText, m_Stat.MinionHealth, m_Stat.GetStatMinionHealth());
    Show(m_MinionDamagePointText, m_MinionDamageValueText, m_Stat.MinionDamage, m_Stat.GetStatMinionDamage());
}
