// The database asset: `schema.json` (tables, ids, columns, kinds, defaults, row classes, which
// tables the save holds) and one rows file per root table, nested rows written inside their owner.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
using nlohmann::json;

// Being noreturn, it lets a caller go on as if its check had passed, and lets the catch in
// ParseJson end without a value to return.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw DbError(where + ": " + what); }

// A missing id reaches this as a null value from LoadSchema and is refused as not being a text. An
// id that parses but is none is refused too, so no table, column or row loads without a usable
// one.
EntityId ParseId(const json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "an id is a 22-character text");
    auto id = EntityId::TryFromText(value.get<std::string>());
    if (!id || id->IsNone()) Fail(where, "not a row id: \"" + value.get<std::string>() + "\"");
    return *id;
}

int32_t ParseInt(const json& v, const std::string& where) {
    // The test goes by how the number is written: 3 passes, while 3.0 is held as a float and is
    // refused, even though no precision would be lost.
    if (!v.is_number_integer()) Fail(where, "an integer is expected");
    int64_t n = v.get<int64_t>();
    // 18446744073709551615 is held as unsigned and reads as -1 through int64_t, which would pass
    // the 32-bit check below. Comparing the unsigned value first stops it.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        Fail(where, "integer out of range");
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        Fail(where, "integer out of the 32-bit range");
    return static_cast<int32_t>(n);
}

float ParseFloat(const json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "a number is expected");
    double d = v.get<double>();
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well. 1e39 fails because the largest float is about 3.4e38; 0.1 passes and is
    // rounded to the nearest float.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) Fail(where, "number out of the 32-bit float range");
    return static_cast<float>(d);
}

// Null gives none, which stays distinct from an empty text.
OptText ParseText(const json& v, const std::string& where) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) Fail(where, "a text or null is expected");
    return v.get<std::string>();
}

std::string ParseName(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "a text is expected");
    return v.get<std::string>();
}

// Null gives no list, while [] gives a list object with no items. Each call makes a new object, so
// two cells filled from equal JSON do not share one.
IntList ParseIntList(const json& v, const std::string& where) {
    if (v.is_null()) return nullptr;
    if (!v.is_array()) Fail(where, "a list of integers or null is expected");
    auto list = MakeIntList();
    for (const auto& e : v) list->push_back(ParseInt(e, where));
    return list;
}

TextList ParseTextList(const json& v, const std::string& where) {
    if (v.is_null()) return nullptr;
    if (!v.is_array()) Fail(where, "a list of texts or null is expected");
    auto list = MakeTextList();
    // Items go through ParseName, so a null inside the list is an error although null in place of
    // the whole list is not.
    for (const auto& e : v) list->push_back(ParseName(e, where));
    return list;
}

// Null and an empty text both come out as the empty name, which the reference types treat as none.
// Whether an asset of that name exists is not looked at here.
std::string AssetName(const json& v, const std::string& where) {
    if (v.is_null()) return {};
    if (!v.is_string()) Fail(where, "an asset name or null is expected");
    return v.get<std::string>();
}

// Writes a plain (not relation, not nested) value, or sets the column default.
void AssignValue(DbColumn& column, int row, const json& v, const std::string& where, bool asDefault) {
    // SetQuiet checks no range and sends no notification, so row must already exist in the column.
    // With asDefault the row is never used, which is why LoadSchema can pass -1 before the table
    // has rows.
    auto put = [&](auto& typed, auto value) {
        if (asDefault)
            typed.SetDefaultValue(std::move(value));
        else
            typed.SetQuiet(row, std::move(value));
    };
    switch (column.Kind()) {
        case ColumnKind::Name: put(static_cast<NameColumn&>(column), ParseName(v, where)); break;
        case ColumnKind::Int: put(static_cast<IntColumn&>(column), ParseInt(v, where)); break;
        case ColumnKind::Float: put(static_cast<FloatColumn&>(column), ParseFloat(v, where)); break;
        case ColumnKind::Bool:
            if (!v.is_boolean()) Fail(where, "true or false is expected");
            put(static_cast<BoolColumn&>(column), v.get<bool>());
            break;
        case ColumnKind::Text: put(static_cast<TextColumn&>(column), ParseText(v, where)); break;
        case ColumnKind::IntList:
            // A default is copied into every new cell, and for a list that copies the pointer: all
            // those rows would share one object, and a write through one would show in the rest.
            // Even a null default is refused.
            if (asDefault) Fail(where, "list columns have no default but none");
            put(static_cast<IntListColumn&>(column), ParseIntList(v, where));
            break;
        case ColumnKind::TextList:
            if (asDefault) Fail(where, "list columns have no default but none");
            put(static_cast<TextListColumn&>(column), ParseTextList(v, where));
            break;
        case ColumnKind::Template: put(static_cast<TemplateColumn&>(column), TemplateRef{AssetName(v, where)}); break;
        case ColumnKind::Picture: put(static_cast<PictureColumn&>(column), PictureRef{AssetName(v, where)}); break;
        // LoadRow handles both kinds itself before it gets to this function, so this is reached
        // only for a default in the schema.
        case ColumnKind::Relation:
        case ColumnKind::Nested: Fail(where, "relations and nested rows have no default");
    }
}

// Builds the tables in passes, because each pass looks up what the one before created: first all
// tables, then their columns, then the owner links, then the checks on the whole. Rows must not be
// loaded before it has finished.
void LoadSchema(TableDatabase& db, const json& schema) {
    if (!schema.is_object() || !schema.contains("tables") || !schema["tables"].is_array())
        Fail("schema", "a \"tables\" list is expected");
    const json& tables = schema["tables"];
    for (const auto& t : tables) {
        std::string name = t.value("name", "");
        if (name.empty()) Fail("schema", "a table without a name");
        DbTable& table = db.AddTable(ParseId(t.value("id", json()), "schema " + name), name);
        table.SetSaved(t.value("save", false));
        std::string rowClass = t.value("rowClass", "");
        // The factory is looked up now, so a row class has to be registered before the schema is
        // loaded. For a class that is not registered, the table gets the name with a null factory.
        table.SetRowClass(rowClass, rowClass.empty() ? nullptr : RowFactories::Find(rowClass));
    }
    // Relation and nested columns name another table, which may stand later in the schema or be
    // the table itself. With every table already added, the order in the file does not matter.
    for (const auto& t : tables) {
        std::string name = t["name"];
        DbTable& table = *db.TableByName(name);
        if (!t.contains("columns") || !t["columns"].is_array()) Fail("schema " + name, "a \"columns\" list is expected");
        for (const auto& c : t["columns"]) {
            std::string cname = c.value("name", "");
            std::string where = "schema " + name + "." + cname;
            if (cname.empty()) Fail("schema " + name, "a column without a name");
            EntityId id = ParseId(c.value("id", json()), where);
            auto kind = ColumnKindFromName(c.value("kind", ""));
            if (!kind) Fail(where, "unknown column kind \"" + c.value("kind", "") + "\"");
            DbColumn* column = nullptr;
            // Called only for relation and nested columns, so other kinds may leave out "table".
            // Fail does not return, so the reference is valid.
            auto target = [&]() -> DbTable& {
                DbTable* other = db.TableByName(c.value("table", ""));
                if (!other) Fail(where, "unknown table \"" + c.value("table", "") + "\"");
                return *other;
            };
            switch (*kind) {
                case ColumnKind::Name: column = &table.AddColumn<NameColumn>(id, cname); break;
                case ColumnKind::Int: column = &table.AddColumn<IntColumn>(id, cname); break;
                case ColumnKind::Float: column = &table.AddColumn<FloatColumn>(id, cname); break;
                case ColumnKind::Bool: column = &table.AddColumn<BoolColumn>(id, cname); break;
                case ColumnKind::Text: column = &table.AddColumn<TextColumn>(id, cname); break;
                case ColumnKind::IntList: column = &table.AddColumn<IntListColumn>(id, cname); break;
                case ColumnKind::TextList: column = &table.AddColumn<TextListColumn>(id, cname); break;
                case ColumnKind::Template: column = &table.AddColumn<TemplateColumn>(id, cname); break;
                case ColumnKind::Picture: column = &table.AddColumn<PictureColumn>(id, cname); break;
                case ColumnKind::Relation: column = &table.AddColumn<RelationColumn>(id, cname, target()); break;
                case ColumnKind::Nested: column = &table.AddColumn<NestedColumn>(id, cname, target()); break;
            }
            if (c.contains("default")) AssignValue(*column, -1, c["default"], where, true);
        }
    }
    // An owner link joins a relation column of the nested table to a nested-rows column of the
    // owner, so the columns of both tables must exist first.
    for (const auto& t : tables) {
        std::string name = t["name"];
        DbTable& table = *db.TableByName(name);
        if (!t.contains("owner")) continue;
        DbTable* owner = db.TableByName(t.value("owner", ""));
        if (!owner) Fail("schema " + name, "unknown owner table");
        DbColumn* link = table.FindColumn(t.value("ownerColumn", ""));
        if (!link || link->Kind() != ColumnKind::Relation) Fail("schema " + name, "the owner link must be a relation");
        NestedColumn* list = nullptr;
        // The owner's column is found by the table it holds, not by name: its kind must be nested
        // and its nested table must be this very table.
        for (size_t i = 0; i < owner->ColumnCount(); ++i) {
            DbColumn& c = owner->ColumnAt(i);
            if (c.Kind() == ColumnKind::Nested && &static_cast<NestedColumn&>(c).NestedTable() == &table)
                list = &static_cast<NestedColumn&>(c);
        }
        if (!list) Fail("schema " + name, "the owner has no nested-rows column for it");
        db.LinkNested(table, static_cast<RelationColumn&>(*link), *list);
    }
    // These checks wait until the owners are linked, since only then is it known which tables are
    // nested. The row-name column is required because rows read and write their name through it.
    for (DbTable* table : db.Tables()) {
        bool hasName = false;
        for (size_t i = 0; i < table->ColumnCount(); ++i) hasName |= table->ColumnAt(i).Kind() == ColumnKind::Name;
        if (!hasName) Fail("schema " + table->Name(), "every table needs a row-name column");
        for (size_t i = 0; i < table->ColumnCount(); ++i) {
            DbColumn& c = table->ColumnAt(i);
            if (c.Kind() == ColumnKind::Nested && !static_cast<NestedColumn&>(c).NestedTable().IsNested())
                Fail("schema " + table->Name() + "." + c.Name(), "nested rows of a table that is not nested");
        }
    }
}

// A relation cell put off until its target can be looked up. The value points into the parsed
// JSON, so that document must outlive the call to ResolveRelations. The row is kept as an object
// and its index is read only when the cell is written.
struct PendingRelation {
    RelationColumn* column;
    DbEntity* row;
    const json* value;
    std::string where;
};

// Loads in two steps: LoadRow makes rows and fills plain cells while queueing relations, and
// ResolveRelations then fills those. Call the second once, after the last row, or the queued
// relations stay none.
class RowLoader {
public:
    explicit RowLoader(std::string source) : m_Source(std::move(source)) {}

    DbEntity* LoadRow(DbTable& table, const json& r, DbEntity* owner) {
        std::string where = m_Source + ": " + table.Name();
        if (!r.is_object()) Fail(where, "a row is an object");
        if (!r.contains("$id")) Fail(where, "every row needs its \"$id\"");
        EntityId id = ParseId(r["$id"], where);
        where += " " + id.ToText();
        // Ids are compared within one table, against rows already in the database as well as those
        // of the same file.
        if (table.RowById(id)) Fail(where, "two rows with this id");
        DbEntity* row = table.Factory().NewEntity(table, id);
        int pos = row->RowIndex();
        // Columns the file leaves out keep these defaults. This has to come before the owner link
        // is set, because resetting a relation cell clears it.
        for (size_t i = 0; i < table.ColumnCount(); ++i) table.ColumnAt(i).ResetToDefault(pos);
        if (owner) table.OwnerLink()->SetQuiet(pos, owner);  // the caller appends it to the owner's list
        for (auto it = r.begin(); it != r.end(); ++it) {
            if (it.key() == "$id") continue;
            DbColumn* column = table.FindColumn(it.key());
            std::string at = where + "." + it.key();
            if (!column) Fail(at, "no such column");
            // Accepting a written owner could contradict the row that this one is nested in, whose
            // list it is about to join.
            if (column == table.OwnerLink()) Fail(at, "the owner link follows from the nesting");
            if (column->Kind() == ColumnKind::Relation) {
                // The target may be a later row, a row of another file or this row itself, so only
                // the place and the value are noted.
                m_Pending.push_back({static_cast<RelationColumn*>(column), row, &it.value(), at});
            } else if (column->Kind() == ColumnKind::Nested) {
                auto& nested = static_cast<NestedColumn&>(*column);
                if (it.value().is_null()) continue;
                if (!it.value().is_array()) Fail(at, "nested rows are a list of rows");
                // The recursive call sets the child's link to its owner, and this push adds the
                // child to the owner's list; both sides must agree. Children keep their order in
                // the file, and null is the same as an empty list.
                for (const auto& child : it.value())
                    nested.Cell(row->RowIndex()).push_back(LoadRow(nested.NestedTable(), child, row));
            } else {
                AssignValue(*column, row->RowIndex(), it.value(), at, false);
            }
        }
        return row;
    }

    // Accepts null, a row name, or an object holding only "$id". Names and ids are searched in the
    // column's target table alone, so a row of another table is reported as not found.
    void ResolveRelations() {
        for (const auto& p : m_Pending) {
            const json& v = *p.value;
            DbEntity* target = nullptr;
            DbTable& targetTable = p.column->TargetTable();
            if (v.is_null()) {
                target = nullptr;
            } else if (v.is_string()) {
                target = targetTable.RowByName(v.get<std::string>());
                if (!target) Fail(p.where, "no row named \"" + v.get<std::string>() + "\" in " + targetTable.Name());
            } else if (v.is_object() && v.contains("$id") && v.size() == 1) {
                target = targetTable.RowById(ParseId(v["$id"], p.where));
                if (!target) Fail(p.where, "no row " + v["$id"].get<std::string>() + " in " + targetTable.Name());
            } else {
                Fail(p.where, "a relation is a row name, {\"$id\": id} or null");
            }
            // The target came from the right table a moment ago, so the unchecked write is enough,
            // and loading sends no change notifications.
            p.column->SetQuiet(p.row->RowIndex(), target);
        }
        m_Pending.clear();
    }

private:
    std::string m_Source;
    std::vector<PendingRelation> m_Pending;
};

// Turns the library's parse errors into DbError with the name of the source, so callers meet a
// single error type.
json ParseJson(std::string_view text, const std::string& where) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        Fail(where, std::string("not JSON: ") + e.what());
    }
}

std::unique_ptr<TableDatabase> BuildFromJson(std::string_view schema, const std::vector<std::string>& rowFiles) {
    auto db = std::make_unique<TableDatabase>();
    LoadSchema(*db, ParseJson(schema, "schema"));
    // Relations may point into files loaded later: load all rows first, then resolve.
    std::vector<json> docs;
    // Every document is parsed before the first row loads and is kept to the end of the function,
    // because the queued relations point into them.
    for (size_t i = 0; i < rowFiles.size(); ++i) docs.push_back(ParseJson(rowFiles[i], "rows " + std::to_string(i)));
    RowLoader loader("rows");
    for (size_t i = 0; i < docs.size(); ++i) {
        const json& doc = docs[i];
        std::string where = "rows file " + std::to_string(i);
        if (!doc.is_object() || !doc.contains("table") || !doc["table"].is_string() || !doc.contains("rows") ||
            !doc["rows"].is_array())
            Fail(where, "a rows file is {\"table\": name, \"rows\": [...]}");
        DbTable* table = db->TableByName(doc["table"].get<std::string>());
        if (!table) Fail(where, "unknown table \"" + doc["table"].get<std::string>() + "\"");
        // A nested row at the top level would have no owner, and so an empty owner link and no
        // list that holds it.
        if (table->IsNested()) Fail(where, "nested rows are written inside their owner rows");
        for (const auto& r : doc["rows"]) loader.LoadRow(*table, r, nullptr);
    }
    loader.ResolveRelations();
    return db;
}
}  // namespace

// Adds rows to a database that already has its schema. Relations can point to rows loaded earlier
// or to others in this text, and they are resolved before doc goes out of scope.
void TableDatabase::LoadRowsJson(std::string_view rowsJson, const std::string& sourceName) {
    json doc = ParseJson(rowsJson, sourceName);
    if (!doc.is_object() || !doc.contains("table") || !doc["table"].is_string() || !doc.contains("rows") ||
        !doc["rows"].is_array())
        Fail(sourceName, "a rows file is {\"table\": name, \"rows\": [...]}");
    DbTable* table = TableByName(doc["table"].get<std::string>());
    if (!table) Fail(sourceName, "unknown table \"" + doc["table"].get<std::string>() + "\"");
    if (table->IsNested()) Fail(sourceName, "nested rows are written inside their owner rows");
    RowLoader loader(sourceName);
    for (const auto& r : doc["rows"]) loader.LoadRow(*table, r, nullptr);
    loader.ResolveRelations();
}

std::unique_ptr<TableDatabase> TableDatabase::FromJson(std::string_view schema, const std::vector<std::string>& rowFiles) {
    // A member of the wrong kind where the loader reads it plainly ("name" as a number, a table
    // that is not an object) surfaces as a JSON type error: it is a bad asset like any other.
    try {
        // Errors raised with Fail are not JSON exceptions, so they pass through with their own
        // message. On any error the half-built database is destroyed and the caller gets none.
        return BuildFromJson(schema, rowFiles);
    } catch (const json::exception& e) {
        throw DbError(std::string("the database asset is malformed: ") + e.what());
    }
}

std::unique_ptr<TableDatabase> TableDatabase::LoadAsset(const std::string& folder) {
    auto schema = Assets::LoadText(folder + "/schema.json");
    if (!schema) throw DbError("the table database asset " + Assets::Path(folder + "/schema.json") + " is missing");
    // Which root tables have a rows file is the asset's business; a table without one is empty.
    json doc = ParseJson(*schema, "schema");
    std::vector<std::string> files;
    if (doc.contains("tables") && doc["tables"].is_array())
        for (const auto& t : doc["tables"]) {
            if (t.contains("owner") || !t.contains("name") || !t["name"].is_string()) continue;
            // Files keep schema order, but their numbers in error messages count only those found:
            // with root tables A, B and C and no file for B, C is "rows file 1".
            if (auto rows = Assets::LoadText(folder + "/rows/" + t["name"].get<std::string>() + ".json"))
                files.push_back(std::move(*rows));
        }
    return FromJson(*schema, files);
}

}  // namespace engine
