#include "engine/db/Table.h"

#include <algorithm>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"

namespace engine {

DbTable::DbTable(TableDatabase& db, const EntityId& id, std::string name) : m_Db(&db), m_Id(id), m_Name(std::move(name)) {}

DbTable::~DbTable() = default;

void DbTable::AdoptColumn(std::unique_ptr<DbColumn> column) {
    if (column->Id().IsNone()) throw DbError("table \"" + m_Name + "\": a column needs an id");
    for (const auto& c : m_Columns) {
        if (c->Id() == column->Id())
            throw DbError("table \"" + m_Name + "\" already has a column with id " + column->Id().ToText());
        if (c->Name() == column->Name())
            throw DbError("table \"" + m_Name + "\" already has a column named \"" + column->Name() + "\"");
    }
    if (column->Kind() == ColumnKind::Name) {
        if (m_NameColumn) throw DbError("table \"" + m_Name + "\" has two row-name columns");
        m_NameColumn = static_cast<NameColumn*>(column.get());
    }
    if (column->Kind() == ColumnKind::Nested) m_NestedColumns.push_back(static_cast<NestedColumn*>(column.get()));
    // A column added to a table that has rows starts with defaults in every row.
    for (size_t i = 0; i < m_Rows.size(); ++i) column->AppendCell(true);
    m_Columns.push_back(std::move(column));
}

DbColumn* DbTable::FindColumn(const EntityId& id) const {
    for (const auto& c : m_Columns)
        if (c->Id() == id) return c.get();
    return nullptr;
}

DbColumn* DbTable::FindColumn(std::string_view name) const {
    for (const auto& c : m_Columns)
        if (c->Name() == name) return c.get();
    return nullptr;
}

DbColumn& DbTable::Column(const EntityId& id) const {
    DbColumn* column = FindColumn(id);
    if (!column) throw DbError("table \"" + m_Name + "\" has no column with id " + id.ToText());
    return *column;
}

void DbTable::SetRowClass(std::string rowClass, RowFactory* factory) {
    m_RowClass = std::move(rowClass);
    m_Factory = factory;
}

RowFactory& DbTable::Factory() const {
    // Looked up late: the row classes register their factories when their library is linked in,
    // which may be after this table was made.
    if (!m_Factory && !m_RowClass.empty()) m_Factory = RowFactories::Find(m_RowClass);
    if (m_Factory) return *m_Factory;
    if (!m_RowClass.empty() && !m_FactoryMissingLogged) {
        m_FactoryMissingLogged = true;
        Log::Error("TableDatabase - no row factory registered for {0}; rows of {1} are plain rows", m_RowClass, m_Name);
    }
    return RowFactories::Plain();
}

void DbTable::AddConstructed(DbEntity& row, const EntityId* id) {
    if (!m_NameColumn) throw DbError("table \"" + m_Name + "\" has no row-name column");
    EntityId rowId = id ? *id : m_Db->Ids().Fresh(*this);
    if (rowId.IsNone()) throw DbError("table \"" + m_Name + "\": the none id is no row id");
    if (m_Index.count(rowId)) throw DbError("table \"" + m_Name + "\" already holds a row with id " + rowId.ToText());
    m_Rows.reserve(m_Rows.size() + 1);
    m_Index.emplace(rowId, &row);
    row.m_Table = this;
    row.m_Id = rowId;
    row.m_Position = static_cast<int32_t>(m_Rows.size());
    m_Rows.push_back(&row);
    // The on-create hook: only a row made with a fresh id gets the columns' defaults.
    for (auto& c : m_Columns) c->AppendCell(id == nullptr);
}

DbEntity* DbTable::RowById(const EntityId& id) const {
    auto it = m_Index.find(id);
    return it == m_Index.end() ? nullptr : it->second;
}

DbEntity* DbTable::RowAt(int position) const {
    if (position < 0 || position >= Count()) return nullptr;
    return m_Rows[static_cast<size_t>(position)];
}

DbEntity* DbTable::RowByName(std::string_view name) const {
    if (!m_NameColumn) return nullptr;
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_NameColumn->Get(static_cast<int>(i)) == name) return m_Rows[i];
    return nullptr;
}

DbEntity* DbTable::NewRow() {
    DbEntity* row = Factory().NewEntity(*this);
    m_Db->Events().Send({DbEvent::Kind::RowAdded, this, nullptr, row});
    return row;
}

DbEntity* DbTable::NewNestedRow(DbEntity& owner) {
    if (!m_Owner) throw DbError("table \"" + m_Name + "\" is not a nested table");
    if (&owner.Table() != m_Owner)
        throw DbError("rows of \"" + m_Name + "\" are owned by rows of \"" + m_Owner->Name() + "\", not of \"" +
                      owner.Table().Name() + "\"");
    owner.CheckAlive();
    DbEntity* row = Factory().NewEntity(*this);
    m_OwnerLink->Set(row->RowIndex(), &owner);
    m_Db->Events().Send({DbEvent::Kind::RowAdded, this, nullptr, row});
    return row;
}

// A predicate is game code and may add or delete rows of this very table: the walks below see
// the rows there were when they started and skip any row deleted meanwhile.
DbEntity* DbTable::Find(const Predicate& predicate) const {
    const size_t count = m_Rows.size();
    for (size_t i = 0; i < count && i < m_Rows.size(); ++i) {
        DbEntity* row = m_Rows[i];
        if (row->IsDeleted()) continue;
        if (!predicate || predicate(*row)) return row;
    }
    return nullptr;
}

namespace {
void SortRows(std::vector<DbEntity*>& rows, const DbTable::Comparison& sort) {
    std::stable_sort(rows.begin(), rows.end(), [&](DbEntity* a, DbEntity* b) { return sort(*a, *b) < 0; });
}
}  // namespace

std::vector<DbEntity*>& DbTable::FindAll(const Predicate& predicate, std::vector<DbEntity*>& result,
                                         const Comparison& sort) const {
    // The rows as they are now, filtered in place: the predicate may add or delete rows.
    result.assign(m_Rows.begin(), m_Rows.end());
    size_t kept = 0;
    for (size_t i = 0; i < result.size(); ++i) {
        DbEntity* row = result[i];
        if (!row->IsDeleted() && (!predicate || predicate(*row))) result[kept++] = row;
    }
    result.resize(kept);
    // A predicate that deleted a row it had already taken leaves it out.
    std::erase_if(result, [](DbEntity* row) { return row->IsDeleted(); });
    if (sort) SortRows(result, sort);
    return result;
}

std::vector<DbEntity*> DbTable::FindAll(const Predicate& predicate, const Comparison& sort) const {
    std::vector<DbEntity*> result;
    FindAll(predicate, result, sort);
    return result;
}

void DbTable::ForEach(const Action& action, const Predicate& predicate, const Comparison& sort) const {
    // Walk a copy, so an action may add or delete rows; rows deleted meanwhile are skipped.
    std::vector<DbEntity*> rows;
    FindAll(predicate, rows, sort);
    for (DbEntity* row : rows)
        if (!row->IsDeleted()) action(*row);
}

void DbTable::DeleteAll() { m_Db->DeleteRows(m_Rows); }

void DbTable::Delete(const std::vector<DbEntity*>& rows) {
    for (DbEntity* row : rows)
        if (row && &row->Table() != this)
            throw DbError("row " + row->IdText() + " is not a row of table \"" + m_Name + "\"");
    m_Db->DeleteRows(rows);
}

}  // namespace engine
