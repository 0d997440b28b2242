#pragma once
// The embedded table database: every design row and every saved player value of the game, in
// root and nested tables. One instance serves the process (D1), loaded from `assets/data/` the
// first time it is asked for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/db/Column.h"
#include "engine/db/DbError.h"
#include "engine/db/Entity.h"
#include "engine/db/EntityId.h"
#include "engine/db/Table.h"
#include "engine/platform/Random.h"

namespace engine {

// Change notifications. Nothing in the game listens; tools and tests may.
struct DbEvent {
    enum class Kind { RowAdded, FieldChanged, RowDeleted } kind;
    DbTable* table = nullptr;
    DbColumn* column = nullptr;  // FieldChanged only
    DbEntity* row = nullptr;
};

class DbEvents {
public:
    using Listener = std::function<void(const DbEvent&)>;
    int Subscribe(Listener listener);
    void Unsubscribe(int token);
    bool HasListeners() const { return !m_Listeners.empty(); }
    void Send(const DbEvent& event);

private:
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_Next = 1;
};

// Fresh row ids, from a generator of their own so that making rows never moves the game's
// random stream. Seeded from the system at start; tests may seed it.
class DbIdGenerator {
public:
    DbIdGenerator();
    void Seed(uint64_t seed) { m_Random.Seed(seed); }
    // A random id that is not none and not yet held by `table`.
    EntityId Fresh(const DbTable& table);

private:
    RandomGenerator m_Random;
};

class TableDatabase {
public:
    TableDatabase();
    ~TableDatabase();
    TableDatabase(const TableDatabase&) = delete;
    TableDatabase& operator=(const TableDatabase&) = delete;

    // D1: the process's database, loaded from the asset on first use.
    static TableDatabase& Instance();
    static bool HasInstance();
    // Replaces the process's database (none: the asset is loaded again on next use). Every row
    // class re-fetches its tables and columns afterwards; row objects of the old one are gone.
    static void SetInstance(std::unique_ptr<TableDatabase> db);
    static void ResetInstance() { SetInstance(nullptr); }
    // Changes whenever the instance is replaced; the row classes' caches compare it.
    static uint64_t InstanceGeneration();

    // The default database: `data/schema.json` and the rows in `data/rows/<table>.json`.
    static std::unique_ptr<TableDatabase> LoadAsset(const std::string& folder = "data");
    // A database from a schema text and row texts (one per file), in the asset's format.
    static std::unique_ptr<TableDatabase> FromJson(std::string_view schema,
                                                   const std::vector<std::string>& rowFiles = {});
    // Adds rows in the asset's row format to this database.
    void LoadRowsJson(std::string_view rowsJson, const std::string& sourceName = "rows");

    // Schema. A nested table names its owner; `ownerLinkId`/`ownerLinkName` make its owner-link
    // column, and the owner gets a nested-rows column.
    DbTable& AddTable(const EntityId& id, std::string name);
    DbTable& AddNestedTable(const EntityId& id, std::string name, DbTable& owner, const EntityId& ownerLinkId,
                            std::string ownerLinkName, const EntityId& nestedColumnId, std::string nestedColumnName);
    // Makes `nested` a nested table of the table of `ownerList`, before either has rows.
    void LinkNested(DbTable& nested, RelationColumn& ownerLink, NestedColumn& ownerList);

    DbTable* Table(const EntityId& id) const;                          // D2
    DbTable* RootTable(const EntityId& id) const;
    DbTable* NestedTable(const EntityId& id) const;
    DbTable* TableByName(std::string_view name) const;                 // D16
    const std::vector<DbTable*>& Tables() const { return m_TableOrder; }

    DbEvents& Events() { return m_Events; }
    DbIdGenerator& Ids() { return m_Ids; }

    // D23: the saved tables as one byte block, and such a block read back. A block that fails
    // any check throws SaveBlockError and changes nothing.
    std::vector<uint8_t> Save() const;
    // Empty when the rows hold together: every row sits at its position, every nested row's
    // owner link names a live owner whose list holds it once, every list names live rows that
    // link back, and no relation names a deleted row. Else the first fault found, in words.
    std::string CheckConsistency() const;
    void Load(const uint8_t* data, size_t size);
    void Load(const std::vector<uint8_t>& bytes) { Load(bytes.data(), bytes.size()); }

    // Deletes rows and, with them, every row nested under them.
    void DeleteRows(const std::vector<DbEntity*>& rows);

    // Deleted row objects kept alive for their holders.
    size_t DiscardedCount() const { return m_Discarded.size(); }

private:
    friend class DbTable;
    friend class SaveBlockReader;
    void Discard(DbEntity* row);

    std::vector<std::unique_ptr<DbTable>> m_Tables;
    std::vector<DbTable*> m_TableOrder;
    std::unordered_map<EntityId, DbTable*, EntityIdHash> m_ById;
    std::unordered_map<std::string, DbTable*> m_ByName;
    std::vector<DbEntity*> m_Discarded;
    DbEvents m_Events;
    DbIdGenerator m_Ids;
};

// Caches of the row classes: a table or column fetched by id once, fetched again when the
// database was replaced or the object marked deleted.
class TableCache {
public:
    DbTable* Get(const EntityId& tableId, bool nested);

private:
    DbTable* m_Table = nullptr;
    uint64_t m_Generation = 0;
};

template <class C>
class ColumnCache {
public:
    // D3 on `table` (a missing column or one of another kind is an error).
    C& Get(DbTable* table, const EntityId& columnId) {
        uint64_t generation = TableDatabase::InstanceGeneration();
        if (m_Column && m_Generation == generation && !m_Column->IsDeleted() && &m_Column->Table() == table)
            return *m_Column;
        if (!table) throw DbError("the table of column " + columnId.ToText() + " is missing from the database");
        m_Column = &table->ColumnAs<C>(columnId);
        m_Generation = generation;
        return *m_Column;
    }

private:
    C* m_Column = nullptr;
    uint64_t m_Generation = 0;
};

}  // namespace engine
