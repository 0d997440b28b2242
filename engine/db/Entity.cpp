/*
 * A row object stands for one position in its table: constructing it adds it there, and cell reads
 * and writes go to the columns at its current position. After deletion the object still answers
 * with its name, while cell access and renaming throw. The registry at the end maps row class
 * names to the factories through which the loader makes rows.
 */
#include "engine/db/Entity.h"

#include <map>

#include "engine/db/Table.h"
#include "engine/db/TableDatabase.h"

namespace engine {

DbEntity::DbEntity(DbTable* table) {
    if (!table) throw DbError("a row object needs a table to belong to");
    // Runs inside the base constructor, when the derived part does not exist yet, so a virtual
    // call on the row from there would reach only DbEntity's version. The null pointer says that
    // the caller gave no id.
    table->AddConstructed(*this, nullptr);
}

DbEntity::DbEntity(DbTable* table, const EntityId& id) {
    if (!table) throw DbError("a row object needs a table to belong to");
    table->AddConstructed(*this, &id);
}

const std::string& DbEntity::Name() const {
    // A deleted row has no cell to read, so the name kept in the object is returned instead of an
    // error.
    if (m_Deleted) return m_DeletedName;
    return m_Table->Names().Get(m_Position);
}

void DbEntity::SetName(std::string name) {
    CheckAlive();
    m_Table->Names().Set(m_Position, std::move(name));
}

void DbEntity::CheckAlive() const {
    if (m_Deleted)
        throw DbError("row " + m_Id.ToText() + " (\"" + m_DeletedName + "\") of table \"" + m_Table->Name() +
                      "\" was deleted");
}

DbValue DbEntity::GetCell(std::string_view columnName) const {
    CheckAlive();
    DbColumn* column = m_Table->FindColumn(columnName);
    if (!column)
        throw DbError("table \"" + m_Table->Name() + "\" has no column \"" + std::string(columnName) + "\"");
    int row = m_Position;
    // Kind tells the column's class, so the casts need no further check. A nested cell without
    // rows gives a null pointer, not an empty list.
    switch (column->Kind()) {
        case ColumnKind::Name: return static_cast<NameColumn&>(*column).Get(row);
        case ColumnKind::Int: return static_cast<IntColumn&>(*column).Get(row);
        case ColumnKind::Float: return static_cast<FloatColumn&>(*column).Get(row);
        case ColumnKind::Bool: return static_cast<BoolColumn&>(*column).Get(row);
        case ColumnKind::Text: return static_cast<TextColumn&>(*column).Get(row);
        case ColumnKind::IntList: return static_cast<IntListColumn&>(*column).Get(row);
        case ColumnKind::TextList: return static_cast<TextListColumn&>(*column).Get(row);
        case ColumnKind::Relation: return static_cast<RelationColumn&>(*column).Get(row);
        case ColumnKind::Nested: return static_cast<NestedColumn&>(*column).Get(row);
        case ColumnKind::Template: return static_cast<TemplateColumn&>(*column).Get(row);
        case ColumnKind::Picture: return static_cast<PictureColumn&>(*column).Get(row);
    }
    return std::monostate{};
}

DbEntity* DbEntity::GetRelation(std::string_view columnName) const {
    CheckAlive();
    DbColumn* column = m_Table->FindColumn(columnName);
    if (!column)
        throw DbError("table \"" + m_Table->Name() + "\" has no column \"" + std::string(columnName) + "\"");
    // A column of another kind, nested rows included, throws DbCastError.
    return ColumnCast<RelationColumn>(*column).Get(m_Position);
}

namespace {
std::map<std::string, RowFactory*>& Registry() {
    // Built on first use, so factories can register during static initialization in any order.
    static std::map<std::string, RowFactory*> registry;
    return registry;
}

class PlainRow : public DbEntity {
public:
    explicit PlainRow(DbTable* table) : DbEntity(table) {}
    PlainRow(DbTable* table, const EntityId& id) : DbEntity(table, id) {}

protected:
    // Protected, so code outside cannot put a row on the stack or delete it through this type.
    ~PlainRow() override = default;
};

class PlainFactory : public RowFactory {
public:
    DbEntity* NewEntity(DbTable& table) override { return new PlainRow(&table); }
    DbEntity* NewEntity(DbTable& table, const EntityId& id) override { return new PlainRow(&table, id); }
};
}  // namespace

// A second registration under the same name replaces the first. Only the pointer is kept and it is
// never freed here, so the factory must outlive its use.
void RowFactories::Register(const std::string& rowClass, RowFactory* factory) { Registry()[rowClass] = factory; }

RowFactory* RowFactories::Find(const std::string& rowClass) {
    auto it = Registry().find(rowClass);
    return it == Registry().end() ? nullptr : it->second;
}

RowFactory& RowFactories::Plain() {
    static PlainFactory plain;
    return plain;
}

}  // namespace engine
