/*
 * Keeps row data by column: a row object carries only its identity and position, and its values
 * are the cells at that position in the table's columns. Columns enter through AddColumn, which
 * hands them to AdoptColumn for checking. Rows come from the row factory through NewRow or
 * NewNestedRow, while deletion is passed to the database because it can reach into nested tables.
 * The owner fields stay null until TableDatabase::LinkNested ties the table to its owner.
 */
#pragma once
// A root or nested table: typed columns, rows in a kept order, an id index.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/db/Column.h"
#include "engine/db/Entity.h"

namespace engine {

class TableDatabase;

class DbTable {
public:
    using Predicate = std::function<bool(DbEntity&)>;
    // Negative: a before b. The sorts are stable, so equal rows keep their row order.
    using Comparison = std::function<int(DbEntity&, DbEntity&)>;
    using Action = std::function<void(DbEntity&)>;

    DbTable(TableDatabase& db, const EntityId& id, std::string name);
    ~DbTable();
    DbTable(const DbTable&) = delete;
    DbTable& operator=(const DbTable&) = delete;

    TableDatabase& Database() const { return *m_Db; }
    const EntityId& Id() const { return m_Id; }
    const std::string& Name() const { return m_Name; }
    bool IsDeleted() const { return m_Deleted; }
    bool IsNested() const { return m_Owner != nullptr; }
    DbTable* OwnerTable() const { return m_Owner; }
    RelationColumn* OwnerLink() const { return m_OwnerLink; }
    // Whether the save add-on writes this table.
    bool IsSaved() const { return m_Saved; }
    void SetSaved(bool saved) { m_Saved = saved; }
    const std::string& RowClass() const { return m_RowClass; }

    // Schema.
    template <class C, class... A>
    C& AddColumn(const EntityId& id, std::string name, A&&... args) {
        // AdoptColumn throws on a none id, a taken id or name, or a second row-name column, and
        // the unique_ptr then frees the new column. The returned reference survives later
        // additions, since the vector moves only the pointers.
        auto column = std::make_unique<C>(*this, id, std::move(name), std::forward<A>(args)...);
        C& ref = *column;
        AdoptColumn(std::move(column));
        return ref;
    }
    size_t ColumnCount() const { return m_Columns.size(); }
    DbColumn& ColumnAt(size_t i) const { return *m_Columns[i]; }
    DbColumn* FindColumn(const EntityId& id) const;
    DbColumn* FindColumn(std::string_view name) const;
    // D3: the column with that id; a missing column is an error.
    DbColumn& Column(const EntityId& id) const;
    template <class C>
    C& ColumnAs(const EntityId& id) const { return ColumnCast<C>(Column(id)); }
    // Needs a row-name column to exist; AddConstructed refuses to add a row without one.
    NameColumn& Names() const { return *m_NameColumn; }

    // Rows.
    int Count() const { return static_cast<int>(m_Rows.size()); }                    // D14
    DbEntity* RowById(const EntityId& id) const;                                     // D6
    DbEntity* RowAt(int position) const;                                             // D7: none outside
    DbEntity* RowByName(std::string_view name) const;                                // D8: first in order
    DbEntity* NewRow();                                                              // D9
    // Throws unless `owner` is a live row of the owner table; the owner link is set before
    // RowAdded is sent.
    DbEntity* NewNestedRow(DbEntity& owner);                                         // D10
    DbEntity* Find(const Predicate& predicate) const;                                // D11
    std::vector<DbEntity*>& FindAll(const Predicate& predicate, std::vector<DbEntity*>& result,
                                    const Comparison& sort = nullptr) const;         // D12
    std::vector<DbEntity*> FindAll(const Predicate& predicate = nullptr, const Comparison& sort = nullptr) const;
    void ForEach(const Action& action, const Predicate& predicate = nullptr,
                 const Comparison& sort = nullptr) const;                            // D13
    DbEntity* First() const { return m_Rows.empty() ? nullptr : m_Rows.front(); }    // D17
    // The live list, not a copy: adding a row may reallocate it and deleting shifts it, so copy it
    // before a walk that changes rows.
    const std::vector<DbEntity*>& Rows() const { return m_Rows; }                    // D18
    void DeleteAll();                                                                // D19
    // Null entries are let through, but one row of another table throws before any row is deleted.
    void Delete(const std::vector<DbEntity*>& rows);                                 // D20

    // With a null factory, Factory() looks the class name up on each call until one is registered.
    void SetRowClass(std::string rowClass, RowFactory* factory);
    RowFactory& Factory() const;

private:
    friend class DbEntity;
    friend class TableDatabase;
    friend class SaveBlockReader;
    void AdoptColumn(std::unique_ptr<DbColumn> column);
    // A null `id` means a fresh id and column defaults; a given id must be neither none nor taken.
    void AddConstructed(DbEntity& row, const EntityId* id);

    TableDatabase* m_Db;
    EntityId m_Id;
    std::string m_Name;
    bool m_Deleted = false;
    bool m_Saved = false;
    std::string m_RowClass;
    mutable RowFactory* m_Factory = nullptr;
    mutable bool m_FactoryMissingLogged = false;
    DbTable* m_Owner = nullptr;
    RelationColumn* m_OwnerLink = nullptr;
    std::vector<std::unique_ptr<DbColumn>> m_Columns;
    // Borrowed pointers into m_Columns, which DeleteRows follows to reach child rows.
    std::vector<NestedColumn*> m_NestedColumns;
    NameColumn* m_NameColumn = nullptr;
    // Index i here, the row's m_Position and cell i of each column must agree. The row objects are
    // freed by the database, not by the table.
    std::vector<DbEntity*> m_Rows;
    // Holds live rows only: a deleted row's id is erased, so RowById no longer finds it.
    std::unordered_map<EntityId, DbEntity*, EntityIdHash> m_Index;
};

}  // namespace engine
