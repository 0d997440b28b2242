#pragma once
// Cells of a row read and written by column name, so the tests can build and inspect rows of
// any table alike. A column the row's table lacks, or one of another kind, is the database's
// error.
#include <string>
#include <string_view>
#include <vector>

#include "engine/db/Table.h"

namespace RowCells {

template <class C>
C& Column(const engine::DbEntity& row, std::string_view name) {
    engine::DbColumn* column = row.Table().FindColumn(name);
    if (!column) throw engine::DbError("table " + row.Table().Name() + " has no column " + std::string(name));
    return engine::ColumnCast<C>(*column);
}

inline int GetInt(const engine::DbEntity& row, std::string_view name) {
    return Column<engine::IntColumn>(row, name).Get(row.RowIndex());
}
inline void SetInt(engine::DbEntity& row, std::string_view name, int value) {
    Column<engine::IntColumn>(row, name).Set(row.RowIndex(), value);
}
inline bool GetBool(const engine::DbEntity& row, std::string_view name) {
    return Column<engine::BoolColumn>(row, name).Get(row.RowIndex());
}
inline void SetBool(engine::DbEntity& row, std::string_view name, bool value) {
    Column<engine::BoolColumn>(row, name).Set(row.RowIndex(), value);
}
inline float GetFloat(const engine::DbEntity& row, std::string_view name) {
    return Column<engine::FloatColumn>(row, name).Get(row.RowIndex());
}
// The row's nested rows in a nested-rows column, in their order; none reads as empty.
inline std::vector<engine::DbEntity*> GetNested(const engine::DbEntity& row, std::string_view name) {
    const engine::NestedRows* rows = Column<engine::NestedColumn>(row, name).Get(row.RowIndex());
    return rows ? *rows : std::vector<engine::DbEntity*>{};
}
inline engine::TemplateRef GetTemplate(const engine::DbEntity& row, std::string_view name) {
    return Column<engine::TemplateColumn>(row, name).Get(row.RowIndex());
}
// None reads as "".
inline std::string GetText(const engine::DbEntity& row, std::string_view name) {
    return Column<engine::TextColumn>(row, name).Get(row.RowIndex()).value_or(std::string());
}
inline void SetText(engine::DbEntity& row, std::string_view name, std::string value) {
    Column<engine::TextColumn>(row, name).Set(row.RowIndex(), std::move(value));
}
// A copy of the list; none reads as empty.
inline std::vector<std::string> GetTexts(const engine::DbEntity& row, std::string_view name) {
    const engine::TextList& list = Column<engine::TextListColumn>(row, name).Get(row.RowIndex());
    return list ? *list : std::vector<std::string>{};
}
// Stores a list object of the row's own.
inline void SetTexts(engine::DbEntity& row, std::string_view name, std::vector<std::string> values) {
    Column<engine::TextListColumn>(row, name).Set(row.RowIndex(), engine::MakeTextList(std::move(values)));
}

}  // namespace RowCells
