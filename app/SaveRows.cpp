/*
 * Reads database tables as JSON, for a scenario's row checks and its save dump. CellJson turns one
 * cell into a value; MatchingRows compares such values with the wanted ones, and SavedTablesJson
 * gathers them into a document. Both therefore see a cell in the same form, so a value seen in a
 * dump can be used as a condition.
 */
#include "app/SaveRows.h"

#include "engine/db/TableDatabase.h"

namespace app {

using json = nlohmann::json;
using namespace engine;

json CellJson(const DbColumn& column, int row) {
    // Const is dropped only to reach the typed column; the cases below just read through it.
    DbColumn& c = const_cast<DbColumn&>(column);
    switch (column.Kind()) {
        case ColumnKind::Name: return ColumnCast<NameColumn>(c).Get(row);
        case ColumnKind::Int: return ColumnCast<IntColumn>(c).Get(row);
        case ColumnKind::Float: return ColumnCast<FloatColumn>(c).Get(row);
        case ColumnKind::Bool: return ColumnCast<BoolColumn>(c).Get(row);
        case ColumnKind::Text: {
            const OptText& text = ColumnCast<TextColumn>(c).Get(row);
            // A missing text becomes null and an empty one stays "", so a condition can tell them
            // apart.
            return text ? json(*text) : json(nullptr);
        }
        case ColumnKind::IntList: {
            const IntList& list = ColumnCast<IntListColumn>(c).Get(row);
            return list ? json(*list) : json(nullptr);
        }
        case ColumnKind::TextList: {
            const TextList& list = ColumnCast<TextListColumn>(c).Get(row);
            return list ? json(*list) : json(nullptr);
        }
        case ColumnKind::Relation: {
            DbEntity* target = ColumnCast<RelationColumn>(c).Get(row);
            return target ? json(target->Name()) : json(nullptr);
        }
        case ColumnKind::Nested: {
            const NestedRows* rows = ColumnCast<NestedColumn>(c).Get(row);
            // No nested rows and an empty set both read as 0, unlike the lists above, where a
            // missing list is null.
            return rows ? rows->size() : 0;
        }
        case ColumnKind::Template: return ColumnCast<TemplateColumn>(c).Get(row).name;
        case ColumnKind::Picture: return ColumnCast<PictureColumn>(c).Get(row).name;
    }
    return nullptr;
}

namespace {

// Whole numbers compare as numbers, so 3 matches a float cell holding 3.0.
bool SameValue(const json& cell, const json& want) {
    // The comparison is exact, with no tolerance for rounding.
    if (cell.is_number() && want.is_number()) return cell.get<double>() == want.get<double>();
    return cell == want;
}

}  // namespace

// An empty `where`, or one that is not an object, sets no condition and returns every row. An
// empty result can mean no match or an unknown column; only the latter writes `error`, which is
// not cleared here.
std::vector<DbEntity*> MatchingRows(const DbTable& table, const json& where, std::string& error) {
    // Columns are looked up once, before the rows, so a wrong name is reported even for an empty
    // table. The pointers refer into `where`, which outlives them.
    std::vector<std::pair<DbColumn*, const json*>> tests;
    if (where.is_object()) {
        for (auto& [name, value] : where.items()) {
            DbColumn* column = table.FindColumn(name);
            if (!column) {
                error = "table " + table.Name() + " has no column '" + name + "'";
                return {};
            }
            tests.emplace_back(column, &value);
        }
    }
    std::vector<DbEntity*> rows;
    for (DbEntity* row : table.Rows()) {
        bool all = true;
        // After the first mismatch, && skips the remaining cells of that row.
        for (auto& [column, value] : tests) all = all && SameValue(CellJson(*column, row->RowIndex()), *value);
        if (all) rows.push_back(row);
    }
    return rows;
}

json SavedTablesJson(const TableDatabase& db) {
    json out = json::object();
    for (DbTable* table : db.Tables()) {
        if (!table->IsSaved()) continue;
        json rows = json::array();
        for (DbEntity* row : table->Rows()) {
            json cells = json::object();
            for (size_t i = 0; i < table->ColumnCount(); ++i) {
                const DbColumn& column = table->ColumnAt(i);
                cells[column.Name()] = CellJson(column, row->RowIndex());
            }
            rows.push_back(std::move(cells));
        }
        // A saved table without rows still appears, as an empty list.
        out[table->Name()] = std::move(rows);
    }
    return out;
}

}  // namespace app
