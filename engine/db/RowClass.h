#pragma once
// What every generated row class shares: finding, walking, getting and adding its rows. A row
// class derives from RowClass<itself> and gives
//   kTableId, kTableName, kNested   the table it is the row class of, and whether it is nested;
//   static void StaticSetUp()       makes sure the row factories are registered (private is fine
//                                   with `friend class engine::RowClass<...>`).
// The generated code then holds only the typed properties.
#include <functional>
#include <string>
#include <vector>

#include "engine/db/DbError.h"
#include "engine/db/Entity.h"
#include "engine/db/Table.h"
#include "engine/db/TableDatabase.h"

namespace engine {

template <class T>
class RowClass : public DbEntity {
public:
    using Filter = std::function<bool(T&)>;
    // Negative when the first row goes first.
    using Sort = std::function<int(T&, T&)>;
    using Action = std::function<void(T&)>;

    // The table (none when the database lacks it).
    static DbTable* MetaDefault() {
        T::StaticSetUp();
        return s_MetaDefault.Get(T::kTableId, T::kNested);
    }
    static DbEvents& Events() { return TableDatabase::Instance().Events(); }
    static int CountEntities() { return Meta().Count(); }

    static T* FindEntity(const Filter& filter = nullptr) {
        DbTable::Predicate predicate = [&](DbEntity& row) { return !filter || filter(*EntityCast<T>(&row)); };
        return dynamic_cast<T*>(Meta().Find(predicate));
    }
    // Appends the matches to `result` (never cleared) and returns it. The search keeps its own
    // list, so a filter or a sort may search this table (or any other) again.
    static std::vector<T*>& FindEntities(const Filter& filter, std::vector<T*>& result, const Sort& sort = nullptr) {
        DbTable& table = Meta();
        std::vector<DbEntity*> rows;
        table.FindAll(Typed(filter), rows, Typed(sort));
        result.reserve(result.size() + rows.size());
        for (DbEntity* row : rows) result.push_back(EntityCast<T>(row));
        return result;
    }
    static std::vector<T*> FindEntities(const Filter& filter = nullptr, const Sort& sort = nullptr) {
        std::vector<T*> result;
        FindEntities(filter, result, sort);
        return result;
    }
    static void ForEachEntity(const Action& action, const Filter& filter = nullptr, const Sort& sort = nullptr) {
        Meta().ForEach([&](DbEntity& row) { action(*EntityCast<T>(&row)); }, Typed(filter), Typed(sort));
    }
    static T* GetEntity(const EntityId& entityId) { return EntityCast<T>(Meta().RowById(entityId)); }
    static T* GetEntity(int index) { return EntityCast<T>(Meta().RowAt(index)); }
    static T* GetEntity(const std::string& entityName) { return EntityCast<T>(Meta().RowByName(entityName)); }
    static T* NewEntity() { return EntityCast<T>(Meta().NewRow()); }

    class Factory : public RowFactory {
    public:
        DbEntity* NewEntity(DbTable& table) override { return new T(&table); }
        DbEntity* NewEntity(DbTable& table, const EntityId& id) override { return new T(&table, id); }
    };

protected:
    explicit RowClass(DbTable* table) : DbEntity(table) {}
    RowClass(DbTable* table, const EntityId& id) : DbEntity(table, id) {}
    ~RowClass() override = default;

    static DbTable& Meta() {
        DbTable* table = MetaDefault();
        if (!table)
            throw DbError(std::string("the table database has no table ") + T::kTableName + " (" + T::kTableId.ToText() +
                          ")");
        return *table;
    }

private:
    static DbTable::Predicate Typed(const Filter& filter) {
        if (!filter) return nullptr;
        return [&filter](DbEntity& row) { return filter(*EntityCast<T>(&row)); };
    }
    static DbTable::Comparison Typed(const Sort& sort) {
        if (!sort) return nullptr;
        return [&sort](DbEntity& a, DbEntity& b) { return sort(*EntityCast<T>(&a), *EntityCast<T>(&b)); };
    }

    static inline TableCache s_MetaDefault;
};

}  // namespace engine
