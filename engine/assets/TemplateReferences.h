#pragma once
// The data check's template side: every template a row names must be one the game registers.
#include <string>
#include <vector>

namespace engine {

class TableDatabase;
class TemplateRegistry;

// Each template reference of `database` (every template column of every table) that names no
// template of `registry`, as "Table.column of Row: name"; empty names are none and pass.
// `checked`, when given, counts the references looked at.
std::vector<std::string> UnresolvedTemplateReferences(const TableDatabase& database, const TemplateRegistry& registry,
                                                      size_t* checked = nullptr);

}  // namespace engine
