#pragma once
// Columns of a table: one value per row, in row order. Each value kind has its own column class,
// so a column fetched as the wrong kind is a cast error rather than a misread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/db/DbError.h"
#include "engine/db/EntityId.h"

namespace engine {

class DbEntity;
class DbTable;
class SceneObject;

enum class ColumnKind : uint8_t {
    Name = 1,     // the row name
    Int = 2,      // signed 32-bit
    Float = 3,    // 32-bit, kept bit for bit
    Bool = 4,
    Text = 5,     // may be none
    IntList = 6,  // shared list object, may be none
    TextList = 7, // shared list object, may be none
    Relation = 8, // a row of the target table, may be none
    Nested = 9,   // the owner row's nested rows
    Template = 10,// engine object template, by name
    Picture = 11, // sprite, by name
};
const char* ColumnKindName(ColumnKind kind);
std::optional<ColumnKind> ColumnKindFromName(std::string_view name);

// A list cell holds the list object itself: a read gives that very object, and writing through
// it changes the stored value. None is no list.
using IntList = std::shared_ptr<std::vector<int32_t>>;
using TextList = std::shared_ptr<std::vector<std::string>>;
using OptText = std::optional<std::string>;
using NestedRows = std::vector<DbEntity*>;

inline IntList MakeIntList(std::vector<int32_t> v = {}) { return std::make_shared<std::vector<int32_t>>(std::move(v)); }
inline TextList MakeTextList(std::vector<std::string> v = {}) {
    return std::make_shared<std::vector<std::string>>(std::move(v));
}

// Engine assets are referred to by name and resolved by whoever needs the object (the template
// registry for templates); an empty name is none.
struct TemplateRef {
    std::string name;
    bool IsNone() const { return name.empty(); }
    // The registered template of that name, or none.
    SceneObject* Resolve() const;
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};
struct PictureRef {
    std::string name;
    bool IsNone() const { return name.empty(); }
    friend bool operator==(const PictureRef&, const PictureRef&) = default;
};

class DbColumn {
public:
    DbColumn(DbTable& table, const EntityId& id, std::string name, ColumnKind kind)
        : m_Table(&table), m_Id(id), m_Name(std::move(name)), m_Kind(kind) {}
    virtual ~DbColumn() = default;
    DbColumn(const DbColumn&) = delete;
    DbColumn& operator=(const DbColumn&) = delete;

    const EntityId& Id() const { return m_Id; }
    const std::string& Name() const { return m_Name; }
    ColumnKind Kind() const { return m_Kind; }
    DbTable& Table() const { return *m_Table; }
    bool IsDeleted() const { return m_Deleted; }

    // Row storage, driven by the table.
    virtual size_t Size() const = 0;
    // Appends one cell: the column default when `withDefault`, else the kind's zero value.
    virtual void AppendCell(bool withDefault) = 0;
    virtual void ResetToDefault(int row) = 0;
    // Keeps the cells whose flag is set, in order.
    virtual void Compact(const std::vector<uint8_t>& keep) = 0;
    // New cell i is old cell from[i].
    virtual void Permute(const std::vector<int>& from) = 0;

protected:
    void CheckRow(int row) const;
    void NotifyChanged(int row);

private:
    friend class TableDatabase;
    DbTable* m_Table;
    EntityId m_Id;
    std::string m_Name;
    ColumnKind m_Kind;
    bool m_Deleted = false;
};

template <ColumnKind K, class T>
class DbValueColumn : public DbColumn {
public:
    using Value = T;
    static constexpr ColumnKind kKind = K;
    using GetResult = std::conditional_t<std::is_same_v<T, bool>, bool, const T&>;

    DbValueColumn(DbTable& table, const EntityId& id, std::string name) : DbColumn(table, id, std::move(name), K) {}

    GetResult Get(int row) const {
        CheckRow(row);
        return m_Values[static_cast<size_t>(row)];
    }
    // Stores the value and sends the field-changed notification.
    void Set(int row, T value) {
        CheckRow(row);
        m_Values[static_cast<size_t>(row)] = std::move(value);
        NotifyChanged(row);
    }
    // Without notification: the loaders fill cells this way.
    void SetQuiet(int row, T value) { m_Values[static_cast<size_t>(row)] = std::move(value); }

    const T& DefaultValue() const { return m_Default; }
    void SetDefaultValue(T value) { m_Default = std::move(value); }

    size_t Size() const override { return m_Values.size(); }
    void AppendCell(bool withDefault) override { m_Values.push_back(withDefault ? m_Default : T{}); }
    void ResetToDefault(int row) override { m_Values[static_cast<size_t>(row)] = m_Default; }
    void Compact(const std::vector<uint8_t>& keep) override {
        size_t out = 0;
        for (size_t i = 0; i < m_Values.size(); ++i)
            if (keep[i]) {
                if (out != i) m_Values[out] = std::move(m_Values[i]);
                ++out;
            }
        m_Values.resize(out);
    }
    void Permute(const std::vector<int>& from) override {
        std::vector<T> next;
        next.reserve(from.size());
        for (int f : from) next.push_back(std::move(m_Values[static_cast<size_t>(f)]));
        m_Values = std::move(next);
    }

private:
    std::vector<T> m_Values;
    T m_Default{};
};

using NameColumn = DbValueColumn<ColumnKind::Name, std::string>;
using IntColumn = DbValueColumn<ColumnKind::Int, int32_t>;
using FloatColumn = DbValueColumn<ColumnKind::Float, float>;
using BoolColumn = DbValueColumn<ColumnKind::Bool, bool>;
using TextColumn = DbValueColumn<ColumnKind::Text, OptText>;
using IntListColumn = DbValueColumn<ColumnKind::IntList, IntList>;
using TextListColumn = DbValueColumn<ColumnKind::TextList, TextList>;
using TemplateColumn = DbValueColumn<ColumnKind::Template, TemplateRef>;
using PictureColumn = DbValueColumn<ColumnKind::Picture, PictureRef>;

class NestedColumn;

// A relation to a row of the target table. The owner link of a nested table is a relation whose
// writes also move the row between the owners' nested-row lists.
class RelationColumn : public DbColumn {
public:
    static constexpr ColumnKind kKind = ColumnKind::Relation;
    RelationColumn(DbTable& table, const EntityId& id, std::string name, DbTable& target)
        : DbColumn(table, id, std::move(name), ColumnKind::Relation), m_Target(&target) {}

    DbTable& TargetTable() const { return *m_Target; }
    bool IsOwnerLink() const { return m_OwnerList != nullptr; }
    // For an owner link: the owner table's nested-rows column that lists this table's rows.
    NestedColumn* OwnerList() const { return m_OwnerList; }

    // The related row, or none (also when that row was deleted since).
    DbEntity* Get(int row) const;
    // Stores `target` (none clears). A row of another table, or a deleted row, is an error.
    void Set(int row, DbEntity* target);
    void SetQuiet(int row, DbEntity* target) { m_Values[static_cast<size_t>(row)] = target; }
    DbEntity* Raw(int row) const { return m_Values[static_cast<size_t>(row)]; }

    size_t Size() const override { return m_Values.size(); }
    void AppendCell(bool) override { m_Values.push_back(nullptr); }
    void ResetToDefault(int row) override { m_Values[static_cast<size_t>(row)] = nullptr; }
    void Compact(const std::vector<uint8_t>& keep) override;
    void Permute(const std::vector<int>& from) override;

private:
    friend class TableDatabase;
    friend class DbTable;
    DbTable* m_Target;
    NestedColumn* m_OwnerList = nullptr;  // set for the owner link of a nested table
    std::vector<DbEntity*> m_Values;
};

// The nested rows of each owner row, in the order they were attached.
class NestedColumn : public DbColumn {
public:
    static constexpr ColumnKind kKind = ColumnKind::Nested;
    NestedColumn(DbTable& table, const EntityId& id, std::string name, DbTable& nested)
        : DbColumn(table, id, std::move(name), ColumnKind::Nested), m_Nested(&nested) {}

    DbTable& NestedTable() const { return *m_Nested; }
    // The owner's nested rows, or none when it has none.
    const NestedRows* Get(int row) const {
        CheckRow(row);
        const NestedRows& rows = m_Values[static_cast<size_t>(row)];
        return rows.empty() ? nullptr : &rows;
    }

    size_t Size() const override { return m_Values.size(); }
    void AppendCell(bool) override { m_Values.emplace_back(); }
    void ResetToDefault(int row) override { m_Values[static_cast<size_t>(row)].clear(); }
    void Compact(const std::vector<uint8_t>& keep) override;
    void Permute(const std::vector<int>& from) override;

    NestedRows& Cell(int row) { return m_Values[static_cast<size_t>(row)]; }

private:
    DbTable* m_Nested;
    std::vector<NestedRows> m_Values;
};

// Converts a column to the class of its kind; another kind is a cast error.
template <class C>
C& ColumnCast(DbColumn& column) {
    if (column.Kind() != C::kKind)
        throw DbCastError("column \"" + column.Name() + "\" holds " + ColumnKindName(column.Kind()) +
                          " values, not " + ColumnKindName(C::kKind));
    return static_cast<C&>(column);
}

}  // namespace engine
