/*
 * Holds a snapshot of the account's stats together with the paired texts that display it. The
 * snapshot is renewed on activation, so reopening the view is enough to bring it up to date.
 */
#pragma once
// The six stat point counts of the account, each beside its bonus "(+N)".
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "playerdata/UserStat.h"

class StatView : public engine::ComponentT<StatView> {
public:
    void OnActivated() override;
    // Replaces the snapshot without touching the texts; call Refresh afterwards to show it.
    void LoadData();
    // Draws whatever the snapshot holds and loads nothing itself.
    void Refresh();

    template <class V>
    void Fields(V& v) {
        v("m_HealthPointText", m_HealthPointText);
        v("m_HealthValueText", m_HealthValueText);
        v("m_DamagePointText", m_DamagePointText);
        v("m_DamageValueText", m_DamageValueText);
        v("m_DefensePointText", m_DefensePointText);
        v("m_DefenseValueText", m_DefenseValueText);
        v("m_HealPointText", m_HealPointText);
        v("m_HealValueText", m_HealValueText);
        v("m_MinionHealthPointText", m_MinionHealthPointText);
        v("m_MinionHealthValueText", m_MinionHealthValueText);
        v("m_MinionDamagePointText", m_MinionDamagePointText);
        v("m_MinionDamageValueText", m_MinionDamageValueText);
    }

    // Each stat has a point text and a value text, and either may be left unset, since drawing
    // skips a missing one.
    engine::Ref<engine::Text> m_HealthPointText, m_HealthValueText, m_DamagePointText, m_DamageValueText,
        m_DefensePointText, m_DefenseValueText, m_HealPointText, m_HealValueText, m_MinionHealthPointText,
        m_MinionHealthValueText, m_MinionDamagePointText, m_MinionDamageValueText;
    UserStat m_Stat;
};
