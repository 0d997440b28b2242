/*
 * Implements the shared checks of table columns and the cells that link rows to each other. Cells
 * are addressed by row position, while a relation stores a pointer to its target row, so
 * reordering the target table does not disturb it. RelationColumn::Set also maintains the owner's
 * nested list where one is attached, then reports the change. Compact and Permute rearrange cells
 * without sending events.
 */
#include "engine/db/Column.h"

#include <algorithm>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Component.h"
#include "engine/db/Entity.h"
#include "engine/db/Table.h"
#include "engine/db/TableDatabase.h"

namespace engine {
namespace {
struct KindName {
    ColumnKind kind;
    const char* name;
};
// Serves both lookups below. A kind without an entry reads as "unknown", which does not convert
// back to a kind.
constexpr KindName kKindNames[] = {
    {ColumnKind::Name, "name"},         {ColumnKind::Int, "int"},           {ColumnKind::Float, "float"},
    {ColumnKind::Bool, "bool"},         {ColumnKind::Text, "text"},         {ColumnKind::IntList, "intList"},
    {ColumnKind::TextList, "textList"}, {ColumnKind::Relation, "relation"}, {ColumnKind::Nested, "nested"},
    {ColumnKind::Template, "template"}, {ColumnKind::Picture, "picture"},
};
}  // namespace

const char* ColumnKindName(ColumnKind kind) {
    for (const auto& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "unknown";
}

std::optional<ColumnKind> ColumnKindFromName(std::string_view name) {
    for (const auto& k : kKindNames)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

SceneObject* TemplateRef::Resolve() const {
    if (name.empty()) return nullptr;
    return TemplateRegistry::Instance().Get(name);
}

void DbColumn::CheckRow(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= Size())
        throw DbError("row position " + std::to_string(row) + " is outside column \"" + m_Name + "\" of table \"" +
                      m_Table->Name() + "\"");
}

void DbColumn::NotifyChanged(int row) {
    DbEvents& events = m_Table->Database().Events();
    // Leaves before the row lookup and the event are made when nobody listens.
    if (!events.HasListeners()) return;
    events.Send({DbEvent::Kind::FieldChanged, m_Table, this, m_Table->RowAt(row)});
}

// A link to a deleted row may remain in the cell; it reads as null here.
DbEntity* RelationColumn::Get(int row) const {
    CheckRow(row);
    DbEntity* target = m_Values[static_cast<size_t>(row)];
    return target && !target->IsDeleted() ? target : nullptr;
}

// Both target checks come before the first write, so a refused target leaves the cell and the
// owner lists unchanged. A null target clears the link. Setting the same target again skips the
// lists but still sends an event.
void RelationColumn::Set(int row, DbEntity* target) {
    CheckRow(row);
    if (target) {
        if (&target->Table() != m_Target)
            throw DbError("column \"" + Name() + "\" relates to rows of table \"" + m_Target->Name() +
                          "\", not of \"" + target->Table().Name() + "\"");
        if (target->IsDeleted()) throw DbError("column \"" + Name() + "\" cannot relate to a deleted row");
    }
    DbEntity*& cell = m_Values[static_cast<size_t>(row)];
    if (m_OwnerList && cell != target) {
        // Keep the owners' lists in step with the owner link.
        DbEntity* self = Table().RowAt(row);
        // Moving a row from owner A to owner B takes it out of A's list and appends it to B's. A
        // deleted owner's list is left alone.
        if (cell && !cell->IsDeleted()) {
            NestedRows& old = m_OwnerList->Cell(cell->RowIndex());
            old.erase(std::remove(old.begin(), old.end(), self), old.end());
        }
        if (target) m_OwnerList->Cell(target->RowIndex()).push_back(self);
    }
    cell = target;
    NotifyChanged(row);
}

// Needs one flag per row. Cells a, b, c, d with flags 1, 0, 1, 1 become a, c, d; the write
// position never passes the read position, so no unread cell is overwritten.
void RelationColumn::Compact(const std::vector<uint8_t>& keep) {
    size_t out = 0;
    for (size_t i = 0; i < m_Values.size(); ++i)
        if (keep[i]) m_Values[out++] = m_Values[i];
    m_Values.resize(out);
}

// Each entry names the old position for a new one: a, b, c with {2, 0, 1} becomes c, a, b.
void RelationColumn::Permute(const std::vector<int>& from) {
    std::vector<DbEntity*> next;
    next.reserve(from.size());
    for (int f : from) next.push_back(m_Values[static_cast<size_t>(f)]);
    m_Values = std::move(next);
}

void NestedColumn::Compact(const std::vector<uint8_t>& keep) {
    size_t out = 0;
    for (size_t i = 0; i < m_Values.size(); ++i)
        if (keep[i]) {
            // Until a row is dropped both positions are equal, and moving a list onto itself could
            // empty it.
            if (out != i) m_Values[out] = std::move(m_Values[i]);
            ++out;
        }
    m_Values.resize(out);
}

void NestedColumn::Permute(const std::vector<int>& from) {
    std::vector<NestedRows> next;
    next.reserve(from.size());
    // Lists are moved out, unlike the pointers copied in RelationColumn, so an old position must
    // not appear twice in the order.
    for (int f : from) next.push_back(std::move(m_Values[static_cast<size_t>(f)]));
    m_Values = std::move(next);
}

}  // namespace engine
