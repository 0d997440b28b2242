#pragma once
// The save as a scenario reads it: one cell of a table as JSON, the rows of a table that match
// a few column values, and the whole saved part of the database as one JSON document (for the
// check that a repeated play-through ends with the same save).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class DbColumn;
class DbEntity;
class DbTable;
class TableDatabase;
}  // namespace engine

namespace app {

// Numbers, texts (null for none), lists; a relation as its row's name, nested rows as their count,
// templates and pictures as their names.
nlohmann::json CellJson(const engine::DbColumn& column, int row);

// The rows of `table` whose columns hold the values of `where` (column name to value); a column
// the table lacks is named in `error`.
std::vector<engine::DbEntity*> MatchingRows(const engine::DbTable& table, const nlohmann::json& where,
                                            std::string& error);

// Every saved table, row by row in row order, each row as column name to value (ids left out:
// fresh rows draw theirs from the system).
nlohmann::json SavedTablesJson(const engine::TableDatabase& db);

}  // namespace app
