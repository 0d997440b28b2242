#pragma once
// The row base. Row objects are owned by their table: they are made with `new` (which adds the
// row to a table at once) and never freed by anyone else, so the destructor is not public and
// a row object cannot live on the stack. A deleted row stays a valid object, marked deleted, for
// as long as the database lives.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Object.h"
#include "engine/db/Column.h"
#include "engine/db/EntityId.h"

namespace engine {

class DbTable;

// One cell read by column name (D22): the value as the column's kind holds it.
using DbValue = std::variant<std::monostate, std::string, int32_t, float, bool, OptText, IntList, TextList,
                             DbEntity*, const NestedRows*, TemplateRef, PictureRef>;

class DbEntity : public Object {
public:
    DbEntity(const DbEntity&) = delete;
    DbEntity& operator=(const DbEntity&) = delete;

    const EntityId& Id() const { return m_Id; }
    std::string IdText() const { return m_Id.ToText(); }
    bool IsDeleted() const { return m_Deleted; }
    // Position in the table and index into every column; -1 once deleted.
    int32_t RowIndex() const { return m_Position; }
    DbTable& Table() const { return *m_Table; }

    // The row name (the `name` column). A deleted row still answers with its last name.
    const std::string& Name() const;
    void SetName(std::string name);  // D21

    // D22: the cell of the column with that name. Unknown names are an error.
    DbValue GetCell(std::string_view columnName) const;
    // The related row in a relation column named `columnName`, or none.
    DbEntity* GetRelation(std::string_view columnName) const;

    // Throws DbError when the row was deleted: its cells are gone.
    void CheckAlive() const;

protected:
    // Adds the row to `table` (D15): with a fresh id and the columns' defaults, or with `id` and
    // no on-create defaults. No table, or an id the table already holds, is an error.
    explicit DbEntity(DbTable* table);
    DbEntity(DbTable* table, const EntityId& id);
    ~DbEntity() override = default;

private:
    friend class DbTable;
    friend class TableDatabase;
    friend class SaveBlockReader;
    DbTable* m_Table = nullptr;
    EntityId m_Id;
    int32_t m_Position = -1;
    bool m_Deleted = false;
    std::string m_DeletedName;
};

// Converts a base row to a row class; another class is a cast error, none stays none.
template <class T>
T* EntityCast(DbEntity* row) {
    if (!row) return nullptr;
    T* typed = dynamic_cast<T*>(row);
    if (!typed) throw DbCastError("row " + row->IdText() + " is not of the class asked for");
    return typed;
}

// Builds the row objects of a table, so that every row of a table is an object of its row class.
class RowFactory {
public:
    virtual ~RowFactory() = default;
    // A row with a fresh id, added to `table` with the columns' defaults.
    virtual DbEntity* NewEntity(DbTable& table) = 0;
    // A row with `id`, added to `table` without on-create defaults.
    virtual DbEntity* NewEntity(DbTable& table, const EntityId& id) = 0;
};

// Factories by row class name, as the database asset names them.
class RowFactories {
public:
    static void Register(const std::string& rowClass, RowFactory* factory);
    static RowFactory* Find(const std::string& rowClass);
    // Plain rows of the base class, for tables the asset gives no row class.
    static RowFactory& Plain();
};

}  // namespace engine
