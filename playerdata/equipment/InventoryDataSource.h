#pragma once
// List data sources of the equipment screen: one per kind, between the screen and one
// inventory table. A source holds the records the screen shows (in table order), builds the
// material and fuse-partner lists from the table, deletes consumed items, and writes a changed
// record back into its row and its list entry. Sources never save; the screen does.
//
// Records are shared: `Get` hands out a new list holding the same record objects, so later
// changes to a record show through it, while later additions and removals do not. The other
// lists hold new records that belong to the caller.
#include <memory>
#include <string>

#include "engine/db/Table.h"
#include "engine/ui/ObservableList.h"
#include "playerdata/equipment/EquipTileItem.h"
#include "playerdata/equipment/EquipTileItemGear.h"
#include "playerdata/equipment/EquipTileItemMinion.h"

class E_WeaponInventory;
class E_ArmorInventory;
class E_HelmetInventory;
class E_OrbInventory;

using EquipItemList = engine::ObservableList<std::shared_ptr<EquipTileItem>>;

class IDataSource {
public:
    virtual ~IDataSource() = default;
    // (Re)builds the source's own list from the table.
    virtual void Initialize() = 0;
    // A new list with the source's records.
    virtual std::shared_ptr<EquipItemList> Get() = 0;
    // A new record of the first row in use; none when no row is.
    virtual std::shared_ptr<EquipTileItem> GetUsingItem() = 0;
    // Every idle item of the kind but the target: the level-up materials.
    virtual std::shared_ptr<EquipItemList> GetWithout(const EquipTileItem& target) = 0;
    // The idle items of the target's template and grade (the target itself only with
    // `withSelected`): the fuse partners.
    virtual std::shared_ptr<EquipItemList> GetUpgradeMergedItem(const EquipTileItem& target, bool withSelected) = 0;
    // Deletes the target's row unless it is in use, and drops its records from the list.
    virtual void Remove(const EquipTileItem& target) = 0;
    // Writes the record into its row and into its entry of the list.
    virtual void UpdateEntity(const EquipTileItem& item) = 0;
};

// The shared part of the six sources. `T` is the kind's record, `Row` its inventory row class.
template <class T, class Row>
class DataSource : public IDataSource {
public:
    using List = engine::ObservableList<std::shared_ptr<T>>;

    void Initialize() override;
    std::shared_ptr<EquipItemList> Get() override;
    std::shared_ptr<EquipTileItem> GetUsingItem() override;
    std::shared_ptr<EquipItemList> GetWithout(const EquipTileItem& target) override;
    std::shared_ptr<EquipItemList> GetUpgradeMergedItem(const EquipTileItem& target, bool withSelected) override;
    void Remove(const EquipTileItem& target) override;
    void UpdateEntity(const EquipTileItem& item) override;

    // The table, asked for by name on every read.
    virtual engine::DbTable* DBTable() const;
    virtual std::shared_ptr<T> CreateItem(Row* row) const { return std::make_shared<T>(row); }

    // The source's own list (none before the first Initialize).
    const std::shared_ptr<List>& Items() const { return m_DataSource; }

protected:
    // The kind's columns written by UpdateEntity besides the shared ones.
    virtual void WriteKindColumns(Row& row, const T& item) const = 0;
    // Start of the log line when the list holds no record with the item's id.
    virtual const char* ListLogPrefix() const = 0;
    virtual const char* TableName() const = 0;

    std::shared_ptr<List> m_DataSource;

private:
    template <class Keep>
    std::shared_ptr<EquipItemList> BuildList(Keep keep) const;
};

class WeaponInventoryDataSource : public DataSource<EquipTileItemWeapon, E_WeaponInventory> {
protected:
    const char* TableName() const override { return "WeaponInventory"; }
    void WriteKindColumns(E_WeaponInventory& row, const EquipTileItemWeapon& item) const override;
    const char* ListLogPrefix() const override { return "m_WeaponDataSource에서 "; }
};

class ArmorInventoryDataSource : public DataSource<EquipTileItemArmor, E_ArmorInventory> {
protected:
    const char* TableName() const override { return "ArmorInventory"; }
    void WriteKindColumns(E_ArmorInventory& row, const EquipTileItemArmor& item) const override;
    const char* ListLogPrefix() const override { return "E_ArmorInventory에서 "; }
};

class HelmetInventoryDataSource : public DataSource<EquipTileItemHelmet, E_HelmetInventory> {
protected:
    const char* TableName() const override { return "HelmetInventory"; }
    void WriteKindColumns(E_HelmetInventory& row, const EquipTileItemHelmet& item) const override;
    const char* ListLogPrefix() const override { return "E_HelmetInventory에서 "; }
};

class OrbInventoryDataSource : public DataSource<EquipTileItemOrb, E_OrbInventory> {
protected:
    const char* TableName() const override { return "OrbInventory"; }
    void WriteKindColumns(E_OrbInventory& row, const EquipTileItemOrb& item) const override;
    const char* ListLogPrefix() const override { return "E_OrbInventory에서 "; }
};

// The minion sources list every row, owned or not, and never write the owned flag: ownership
// changes only through the minion record itself.
class WarriorInventoryDataSource : public DataSource<EquipTileItemWarrior, E_WarriorInventory> {
protected:
    const char* TableName() const override { return "WarriorInventory"; }
    void WriteKindColumns(E_WarriorInventory& row, const EquipTileItemWarrior& item) const override;
    const char* ListLogPrefix() const override { return "E_WarriorInventory에서 "; }
};

class ArcherInventoryDataSource : public DataSource<EquipTileItemArcher, E_ArcherInventory> {
protected:
    const char* TableName() const override { return "ArcherInventory"; }
    void WriteKindColumns(E_ArcherInventory& row, const EquipTileItemArcher& item) const override;
    const char* ListLogPrefix() const override { return "E_ArcherInventory에서 "; }
};
