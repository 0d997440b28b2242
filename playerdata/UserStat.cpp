/*
 * Copies stat points between the bound stat row and the fields, refusing when the row is absent or
 * deleted.
 */
#include "playerdata/UserStat.h"

#include "engine/platform/Log.h"
#include "playerdata/Database.h"

UserStat::UserStat(E_stat* stat) : m_Stat(stat) {}

namespace {
E_stat* Alive(E_stat* row, const char* what) {
    if (row && !row->IsDeleted()) return row;
    engine::Log::Error("UserStat::{0} - the account has no stat row", what);
    return nullptr;
}
}  // namespace

void UserStat::Load() {
    E_stat* row = Alive(m_Stat.Get(), "Load");
    if (!row) return;
    Health = row->f_health();
    Damage = row->f_damage();
    Defense = row->f_defense();
    Heal = row->f_heal();
    MinionHealth = row->f_minionHealth();
    MinionDamage = row->f_minionDamage();
}

bool UserStat::Save() {
    E_stat* row = Alive(m_Stat.Get(), "Save");
    if (!row) return false;
    // All six columns are overwritten, so fields neither loaded nor set put 0 into the row. The
    // row stays changed in memory whatever the save returns.
    row->f_health(Health);
    row->f_damage(Damage);
    row->f_defense(Defense);
    row->f_heal(Heal);
    row->f_minionHealth(MinionHealth);
    row->f_minionDamage(MinionDamage);
    return Database::SaveWholeDatabase();
}
