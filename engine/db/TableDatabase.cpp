/*
 * Runs the process-wide database: it creates the instance on demand, registers tables under id and
 * name, pairs nested tables with their owners, deletes rows and checks that the stored links
 * agree. Deletion collects all affected rows first, then unlinks them from surviving owners,
 * compacts the tables and finally sends events. Deleted row objects move to m_Discarded and live
 * until the database is destroyed. A generation counter rises whenever the instance is loaded or
 * replaced, which tells caches to drop their pointers.
 */
#include "engine/db/TableDatabase.h"

#include <algorithm>
#include <random>
#include <unordered_set>

#include "engine/platform/Log.h"

namespace engine {
namespace {
// A function-local static is built on first call, so the slot is ready even when asked for during
// static initialization.
std::unique_ptr<TableDatabase>& InstanceSlot() {
    static std::unique_ptr<TableDatabase> instance;
    return instance;
}
// Starts at 1 so that a new cache, whose generation is 0, can't match it.
uint64_t g_Generation = 1;
}  // namespace

// --- events -------------------------------------------------------------------------------

int DbEvents::Subscribe(Listener listener) {
    // Tokens count up from 1 and aren't reused after Unsubscribe, so an old token can't remove a
    // newer listener.
    int token = m_Next++;
    m_Listeners.emplace_back(token, std::move(listener));
    return token;
}

void DbEvents::Unsubscribe(int token) {
    m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                     [&](const auto& l) { return l.first == token; }),
                      m_Listeners.end());
}

// Works on a copy of the list: a listener removed during a send still gets this event, and one
// added during it gets only later events.
void DbEvents::Send(const DbEvent& event) {
    if (m_Listeners.empty()) return;
    auto listeners = m_Listeners;  // a listener may unsubscribe
    for (auto& l : listeners) l.second(event);
}

// --- ids ----------------------------------------------------------------------------------

DbIdGenerator::DbIdGenerator() {
    std::random_device device;
    // Two draws make one 64-bit seed, the first moved into the upper half.
    m_Random.Seed((uint64_t(device()) << 32) ^ device());
}

// Draws again on a none id or one held by a live row of this table. Other tables aren't asked, so
// ids are unique per table.
EntityId DbIdGenerator::Fresh(const DbTable& table) {
    for (;;) {
        EntityId id(m_Random.NextU64(), m_Random.NextU64());
        if (!id.IsNone() && !table.RowById(id)) return id;
    }
}

// --- instance -----------------------------------------------------------------------------

TableDatabase::TableDatabase() = default;

// Rows are raw pointers and are freed by hand, the live ones from their tables and the deleted
// ones from m_Discarded. DeleteRows moves a row from one list to the other, so none is freed
// twice.
TableDatabase::~TableDatabase() {
    for (auto& table : m_Tables) {
        table->m_Deleted = true;
        for (auto& column : table->m_Columns) column->m_Deleted = true;
        for (DbEntity* row : table->m_Rows) delete row;
        table->m_Rows.clear();
    }
    for (DbEntity* row : m_Discarded) delete row;
}

// If LoadAsset throws, the slot stays empty and the generation unchanged, so the next call tries
// again.
TableDatabase& TableDatabase::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        slot = LoadAsset();
        ++g_Generation;
    }
    return *slot;
}

bool TableDatabase::HasInstance() { return InstanceSlot() != nullptr; }

// The assignment destroys the previous database, so table, column and row pointers into it dangle
// from here on.
void TableDatabase::SetInstance(std::unique_ptr<TableDatabase> db) {
    InstanceSlot() = std::move(db);
    ++g_Generation;
}

uint64_t TableDatabase::InstanceGeneration() { return g_Generation; }

// --- schema -------------------------------------------------------------------------------

DbTable& TableDatabase::AddTable(const EntityId& id, std::string name) {
    // All checks come before the first change, so a refused table leaves the maps and lists as
    // they were.
    if (id.IsNone()) throw DbError("table \"" + name + "\" needs an id");
    if (m_ById.count(id)) throw DbError("two tables have the id " + id.ToText());
    if (m_ByName.count(name)) throw DbError("two tables are named \"" + name + "\"");
    auto table = std::make_unique<DbTable>(*this, id, name);
    // Taken before the unique_ptr is moved; the table itself keeps its address, which both maps
    // and m_TableOrder rely on.
    DbTable& ref = *table;
    m_ById.emplace(id, &ref);
    m_ByName.emplace(std::move(name), &ref);
    m_TableOrder.push_back(&ref);
    m_Tables.push_back(std::move(table));
    return ref;
}

DbTable& TableDatabase::AddNestedTable(const EntityId& id, std::string name, DbTable& owner,
                                       const EntityId& ownerLinkId, std::string ownerLinkName,
                                       const EntityId& nestedColumnId, std::string nestedColumnName) {
    // The order matters: the list column needs the nested table to exist, and LinkNested needs
    // both columns. The owner must not have rows yet, or LinkNested throws.
    DbTable& table = AddTable(id, std::move(name));
    NestedColumn& list = owner.AddColumn<NestedColumn>(nestedColumnId, std::move(nestedColumnName), table);
    RelationColumn& link = table.AddColumn<RelationColumn>(ownerLinkId, std::move(ownerLinkName), owner);
    LinkNested(table, link, list);
    return table;
}

void TableDatabase::LinkNested(DbTable& nested, RelationColumn& ownerLink, NestedColumn& ownerList) {
    // The link must sit in `nested` and point at the table that holds the list, and the list must
    // hold rows of `nested`.
    if (&ownerLink.Table() != &nested || &ownerList.NestedTable() != &nested ||
        &ownerLink.TargetTable() != &ownerList.Table())
        throw DbError("table \"" + nested.Name() + "\": owner link and nested-rows column do not match");
    if (nested.m_Owner) throw DbError("table \"" + nested.Name() + "\" already has an owner");
    if (nested.Count() != 0 || ownerList.Table().Count() != 0)
        throw DbError("table \"" + nested.Name() + "\" is linked to its owner before it has rows");
    nested.m_Owner = &ownerList.Table();
    nested.m_OwnerLink = &ownerLink;
    // Lets DeleteRows get from a nested row's link to the list that names it.
    ownerLink.m_OwnerList = &ownerList;
}

DbTable* TableDatabase::Table(const EntityId& id) const {
    auto it = m_ById.find(id);
    return it == m_ById.end() ? nullptr : it->second;
}

// Null for an unknown id and also for the id of a nested table.
DbTable* TableDatabase::RootTable(const EntityId& id) const {
    DbTable* t = Table(id);
    return t && !t->IsNested() ? t : nullptr;
}

DbTable* TableDatabase::NestedTable(const EntityId& id) const {
    DbTable* t = Table(id);
    return t && t->IsNested() ? t : nullptr;
}

DbTable* TableDatabase::TableByName(std::string_view name) const {
    auto it = m_ByName.find(std::string(name));
    return it == m_ByName.end() ? nullptr : it->second;
}

// --- deleting -----------------------------------------------------------------------------

void TableDatabase::Discard(DbEntity* row) {
    // The name is read first because it needs the row's position, which becomes -1 below. This
    // must run before the name column is compacted. m_Table stays set, so RowDeleted events can
    // still name the table.
    row->m_DeletedName = row->m_Table->Names().Get(row->m_Position);
    row->m_Table->m_Index.erase(row->m_Id);
    row->m_Deleted = true;
    row->m_Position = -1;
    m_Discarded.push_back(row);
}

void TableDatabase::DeleteRows(const std::vector<DbEntity*>& requested) {
    // Every row nested under a deleted row goes with it.
    std::vector<DbEntity*> doomed;
    // Drops duplicates, such as a child requested together with its parent, and later serves as
    // the set of all rows to delete.
    std::unordered_set<DbEntity*> seen;
    // Copies the request, which may be a table's own m_Rows (DeleteAll passes it) and would
    // otherwise shrink during the work.
    std::vector<DbEntity*> stack(requested.begin(), requested.end());
    while (!stack.empty()) {
        DbEntity* row = stack.back();
        stack.pop_back();
        if (!row || row->IsDeleted() || !seen.insert(row).second) continue;
        doomed.push_back(row);
        // Nested lists are read by position, so the whole walk must finish before any table is
        // compacted.
        for (NestedColumn* nested : row->m_Table->m_NestedColumns)
            for (DbEntity* child : nested->Cell(row->m_Position)) stack.push_back(child);
    }
    if (doomed.empty()) return;

    // Out of the lists of owners that stay.
    for (DbEntity* row : doomed) {
        DbTable& table = *row->m_Table;
        if (!table.m_OwnerLink) continue;
        DbEntity* owner = table.m_OwnerLink->Raw(row->m_Position);
        // An owner that is being deleted too loses its whole list with its cell, so only surviving
        // owners need the entry removed.
        if (!owner || owner->IsDeleted() || seen.count(owner)) continue;
        NestedRows& list = table.m_OwnerLink->m_OwnerList->Cell(owner->m_Position);
        list.erase(std::remove(list.begin(), list.end(), row), list.end());
    }

    std::vector<DbTable*> tables;
    for (DbEntity* row : doomed)
        if (std::find(tables.begin(), tables.end(), row->m_Table) == tables.end()) tables.push_back(row->m_Table);
    // Each table is compacted once, however many of its rows go. With rows A, B, C and B deleted,
    // `keep` is 1, 0, 1: C moves from position 2 to 1 and the size becomes 2.
    for (DbTable* table : tables) {
        std::vector<uint8_t> keep(table->m_Rows.size(), 1);
        for (size_t i = 0; i < table->m_Rows.size(); ++i)
            if (seen.count(table->m_Rows[i])) keep[i] = 0;
        for (size_t i = 0; i < table->m_Rows.size(); ++i)
            if (!keep[i]) Discard(table->m_Rows[i]);
        // The columns get the same mask as the rows, which keeps cell i belonging to row i.
        for (auto& column : table->m_Columns) column->Compact(keep);
        size_t out = 0;
        for (size_t i = 0; i < table->m_Rows.size(); ++i)
            if (keep[i]) {
                table->m_Rows[out] = table->m_Rows[i];
                table->m_Rows[out]->m_Position = static_cast<int32_t>(out);
                ++out;
            }
        table->m_Rows.resize(out);
    }
    // Sent after all tables are compacted, so listeners see the final state. The rows they get are
    // already marked deleted and have position -1.
    if (m_Events.HasListeners())
        for (DbEntity* row : doomed) m_Events.Send({DbEvent::Kind::RowDeleted, row->m_Table, nullptr, row});
}

// --- caches -------------------------------------------------------------------------------

DbTable* TableCache::Get(const EntityId& tableId, bool nested) {
    uint64_t generation = TableDatabase::InstanceGeneration();
    // The generation is compared before m_Table is touched, because after a replacement the
    // pointer dangles. The id isn't compared, so one cache must serve one table. A missing table
    // is looked up again on each call.
    if (m_Table && m_Generation == generation && !m_Table->IsDeleted()) return m_Table;
    TableDatabase& db = TableDatabase::Instance();
    m_Table = nested ? db.NestedTable(tableId) : db.RootTable(tableId);
    // Read again because Instance() may have just loaded the database and raised the number.
    m_Generation = TableDatabase::InstanceGeneration();
    return m_Table;
}

}  // namespace engine

namespace engine {

std::string TableDatabase::CheckConsistency() const {
    for (const DbTable* table : m_TableOrder) {
        const std::string& name = table->Name();
        // Cell counts and row positions are checked first, since the later loops read this table's
        // cells by position.
        for (size_t c = 0; c < table->ColumnCount(); ++c)
            if (table->ColumnAt(c).Size() != static_cast<size_t>(table->Count()))
                return name + "." + table->ColumnAt(c).Name() + " holds a different number of cells than rows";
        for (int i = 0; i < table->Count(); ++i) {
            const DbEntity* row = table->RowAt(i);
            if (!row || row->IsDeleted() || row->RowIndex() != i || &row->Table() != table)
                return "row " + std::to_string(i) + " of " + name + " is not where its table says";
        }
        for (size_t c = 0; c < table->ColumnCount(); ++c) {
            const DbColumn& column = table->ColumnAt(c);
            if (column.Kind() == ColumnKind::Relation) {
                const auto& relation = static_cast<const RelationColumn&>(column);
                for (int i = 0; i < table->Count(); ++i) {
                    DbEntity* target = relation.Raw(i);
                    if (target && (target->IsDeleted() || &target->Table() != &relation.TargetTable()))
                        return name + "." + column.Name() + " of row " + table->RowAt(i)->IdText() +
                               " names a row that is gone";
                }
            } else if (column.Kind() == ColumnKind::Nested) {
                // The cast is only there to call Cell; the lists are read, not changed.
                auto& lists = const_cast<NestedColumn&>(static_cast<const NestedColumn&>(column));
                const DbTable& nested = lists.NestedTable();
                for (int o = 0; o < table->Count(); ++o)
                    for (DbEntity* child : lists.Cell(o)) {
                        if (!child || child->IsDeleted() || &child->Table() != &nested)
                            return name + "." + column.Name() + " of row " + table->RowAt(o)->IdText() +
                                   " lists a row that is gone";
                        // Checks from list to link: the child's link must name the very row whose
                        // list holds it.
                        if (nested.OwnerLink() && nested.OwnerLink()->Raw(child->RowIndex()) != table->RowAt(o))
                            return "nested row " + child->IdText() + " of " + nested.Name() +
                                   " does not link back to the owner that lists it";
                    }
            }
        }
        // Checks the other way, from link to list.
        if (table->IsNested()) {
            const RelationColumn& link = *table->OwnerLink();
            NestedColumn& lists = *link.OwnerList();
            for (int i = 0; i < table->Count(); ++i) {
                DbEntity* owner = link.Raw(i);
                if (!owner) continue;
                if (owner->IsDeleted() || &owner->Table() != table->OwnerTable())
                    return "nested row " + table->RowAt(i)->IdText() + " of " + name + " links to an owner that is gone";
                const NestedRows& list = lists.Cell(owner->RowIndex());
                // A count of 0 means the owner doesn't list the row. A count of 2 would pass the
                // list-to-link check above, as both entries link back correctly, so it is caught
                // here.
                if (std::count(list.begin(), list.end(), table->RowAt(i)) != 1)
                    return "nested row " + table->RowAt(i)->IdText() + " of " + name +
                           " is not listed once by the owner it links to";
            }
        }
    }
    return {};
}

}  // namespace engine
