/*
 * Walks the rows of each template column in the database and asks the registry whether the stored
 * name is known. The registry must be filled before the call, since every non-empty name not
 * registered by then is reported.
 */
#include "engine/assets/TemplateReferences.h"

#include "engine/assets/TemplateRegistry.h"
#include "engine/db/Column.h"
#include "engine/db/Table.h"
#include "engine/db/TableDatabase.h"

namespace engine {

std::vector<std::string> UnresolvedTemplateReferences(const TableDatabase& database, const TemplateRegistry& registry,
                                                      size_t* checked) {
    std::vector<std::string> missing;
    size_t count = 0;
    for (DbTable* table : database.Tables())
        for (size_t c = 0; c < table->ColumnCount(); ++c) {
            DbColumn& column = table->ColumnAt(c);
            if (column.Kind() != ColumnKind::Template) continue;
            // static_cast checks nothing at run time, so this relies on the Kind test just before
            // it.
            auto& templates = static_cast<TemplateColumn&>(column);
            for (int row = 0; row < table->Count(); ++row) {
                const std::string& name = templates.Get(row).name;
                if (name.empty()) continue;
                // Counted before the lookup, so the total covers found and missing names, and a
                // name used by three rows counts three times.
                ++count;
                if (!registry.Has(name))
                    missing.push_back(table->Name() + "." + column.Name() + " of " + table->RowAt(row)->Name() + ": " + name);
            }
        }
    if (checked) *checked = count;
    return missing;
}

}  // namespace engine
