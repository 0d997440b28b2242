#pragma once
// The player's stat points and what one point is worth. The points are a working copy of the
// account's stat row: readers call Load first; the level-up screen adds points and calls Save,
// which also writes the save file.
#include <string>

#include "engine/core/Object.h"
#include "tables/E_stat.h"

class UserStat {
public:
    UserStat() = default;
    explicit UserStat(E_stat* stat);

    // What one point adds.
    int m_HealthUp = 20;
    int m_DamageUp = 10;
    int m_DefenseUp = 5;
    int m_HealUp = 10;
    int m_MinionHealthUp = 50;
    int m_MinionDamgeUp = 20;

    // Points; 0 until Load.
    int Health = 0;
    int Damage = 0;
    int Defense = 0;
    int Heal = 0;
    int MinionHealth = 0;
    int MinionDamage = 0;

    std::string SaveFileName = "Inventory.dat";

    // Copies the six point columns of the row into the fields.
    void Load();
    // Writes the six fields back into the row, then the whole database to the save file.
    bool Save();

    int GetStatHealth() const { return m_HealthUp * Health; }
    int GetStatDamage() const { return m_DamageUp * Damage; }
    int GetStatDefense() const { return m_DefenseUp * Defense; }
    int GetStatHeal() const { return m_HealUp * Heal; }
    int GetStatMinionHealth() const { return m_MinionHealthUp * MinionHealth; }
    int GetStatMinionDamage() const { return m_MinionDamgeUp * MinionDamage; }

    E_stat* StatRow() const { return m_Stat.Get(); }

private:
    engine::Ref<E_stat> m_Stat;
};
