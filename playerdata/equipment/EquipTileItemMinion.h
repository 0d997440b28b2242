#pragma once
// The two minion kinds of the item record. They have an 11-level experience curve of their own
// and no gold table; their damage and health are shares of the hero's, scaled by level and
// grade. They keep their own inventory row and read and write it themselves; their numbers in
// battle follow the player's main weapon, armour and helmet.
#include "engine/core/Object.h"
#include "playerdata/equipment/Equip.h"
#include "playerdata/equipment/EquipTileItem.h"
#include "tables/E_ArcherInventory.h"
#include "tables/E_WarriorInventory.h"

class EquipTileItemMinion : public EquipTileItem {
public:
    float m_DamageRatio = 0;  // share of the hero's weapon damage
    float m_HealthRatio = 0;  // share of the hero's armour health
    float m_CritialProb = 0;
    float m_AttackSpeed = 0;

    float DamageRatio() const { return m_DamageRatio; }
    float HealthRatio() const { return m_HealthRatio; }
    float CriticalProb() const { return m_CritialProb; }
    float AttackSpeed() const { return m_AttackSpeed; }

    // Steps (k (k + 10) - 11 + defaultPoint) x (grade + 1) for k = 1..10: max level 11.
    void InitLevelUpTotalExp(int uniqueness) override;
    virtual float CalcDamageRatio() const = 0;
    virtual float CalcHealthRatio() const = 0;

    void AddSpecialProperty() override {}

protected:
    bool CopyMinion(const EquipTileItem& item, const char* kind);
    // The minion fighter of the component's own object, and the item's id and name.
    void InitDefaultInfoOf(EquipMinion& component);
    // Writes damage, health and maximum health and both defences (by the kind's `Status`
    // formulas) into the fighter's stat record of `component`; without one, of the template's
    // own component, initialised first. Returns the component written to (none, logged, when the
    // template has none).
    template <class Status, class Component>
    Component* WriteStatsInto(Component* component, const char* componentType, const char* kind);
};

// Row access of both minion kinds; `Row` is the kind's inventory row class.
template <class Row>
class EquipTileItemMinionOf : public EquipTileItemMinion {
public:
    // The item's own row (none for a record made without one, or once the row is gone).
    Row* DBItem() const { return m_DBItem.Get(); }

    // Rereads the whole record from the row; the level is taken as stored.
    void Load() override;
    // Experience and the level as held go back into the row.
    void Save() override;
    // The row's owned flag; the record's `IsHaving` stays as it is.
    void SetHaving(bool value);
    // Load; an owned minion gains (defaultPoint x (grade + 1)) x 0.8 experience; owned; Save.
    void UpdateImmediately() override;

protected:
    EquipTileItemMinionOf() = default;
    explicit EquipTileItemMinionOf(Row* row, const char* table);
    engine::Ref<Row> m_DBItem;
    const char* m_Table = "";

private:
    // The ratios, the critical chance, the attack speed and the owned flag.
    void ReadStats(const Row& row);
    // The item's row while it lives; else none, logged with what is `otherwise` left undone.
    Row* LiveRow(const char* otherwise) const;
};

class EquipTileItemWarrior : public EquipTileItemMinionOf<E_WarriorInventory> {
public:
    EquipTileItemWarrior() { m_Table = "WarriorInventory"; }
    explicit EquipTileItemWarrior(E_WarriorInventory* row) : EquipTileItemMinionOf(row, "WarriorInventory") {}

    float CalcDamageRatio() const override;
    float CalcHealthRatio() const override;
    bool Copy(const EquipTileItem& item) override { return CopyMinion(item, "warrior"); }
    // The template's EquipWarrior with its fighter, whose stats follow the main equipment.
    Equip* ConvertToEquip() override;
    void InitDefaultInfo(EquipWarrior* component);
    // Writes damage, health and maximum health and both defences into the fighter's stat
    // record; without a component, the one on the item's template (initialised first).
    void UpdateMinionInfo(EquipWarrior* component);
    void UpdateMinionInfo() { UpdateMinionInfo(nullptr); }
};

class EquipTileItemArcher : public EquipTileItemMinionOf<E_ArcherInventory> {
public:
    EquipTileItemArcher() { m_Table = "ArcherInventory"; }
    explicit EquipTileItemArcher(E_ArcherInventory* row) : EquipTileItemMinionOf(row, "ArcherInventory") {}

    float CalcDamageRatio() const override;
    float CalcHealthRatio() const override;
    bool Copy(const EquipTileItem& item) override { return CopyMinion(item, "archer"); }
    Equip* ConvertToEquip() override;
    void InitDefaultInfo(EquipArcher* component);
    void UpdateMinionInfo(EquipArcher* component);
    void UpdateMinionInfo() { UpdateMinionInfo(nullptr); }
};

extern template class EquipTileItemMinionOf<E_WarriorInventory>;
extern template class EquipTileItemMinionOf<E_ArcherInventory>;
