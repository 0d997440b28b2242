#pragma once
// Takes a save block apart into tables, columns and rows (each value kept as its bytes) and puts
// it back together with a fresh checksum, so tests can reorder tables or drop columns and see
// what the reader does with a block that is well formed but laid out otherwise.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/db/Crc32.h"

namespace dbtest {

class SaveBlockEdit {
public:
    struct Column {
        std::vector<uint8_t> id;  // 16 bytes
        uint8_t kind = 0;
    };
    struct Row {
        std::vector<uint8_t> id;
        std::vector<std::vector<uint8_t>> values;  // one per column
    };
    struct Table {
        std::vector<uint8_t> id;
        std::vector<Column> columns;
        std::vector<Row> rows;
    };

    explicit SaveBlockEdit(const std::vector<uint8_t>& block) : m_In(block) {
        m_Header.assign(block.begin(), block.begin() + 8);
        m_At = 8;
        uint32_t count = U32();
        for (uint32_t t = 0; t < count; ++t) {
            Table table;
            table.id = Bytes(16);
            uint32_t columns = U32();
            for (uint32_t c = 0; c < columns; ++c) {
                Column column;
                column.id = Bytes(16);
                column.kind = Bytes(1)[0];
                table.columns.push_back(column);
            }
            uint32_t rows = U32();
            for (uint32_t r = 0; r < rows; ++r) {
                Row row;
                row.id = Bytes(16);
                for (const Column& c : table.columns) row.values.push_back(Value(c.kind));
                table.rows.push_back(std::move(row));
            }
            tables.push_back(std::move(table));
        }
        if (m_At + 4 != m_In.size()) throw std::runtime_error("not a whole block");
    }

    // Removes the column with this id from every table that has it.
    void DropColumn(const std::vector<uint8_t>& id) {
        for (Table& t : tables)
            for (size_t c = 0; c < t.columns.size(); ++c)
                if (t.columns[c].id == id) {
                    t.columns.erase(t.columns.begin() + static_cast<long>(c));
                    for (Row& r : t.rows) r.values.erase(r.values.begin() + static_cast<long>(c));
                    break;
                }
    }

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> out = m_Header;
        Put32(out, static_cast<uint32_t>(tables.size()));
        for (const Table& t : tables) {
            Append(out, t.id);
            Put32(out, static_cast<uint32_t>(t.columns.size()));
            for (const Column& c : t.columns) {
                Append(out, c.id);
                out.push_back(c.kind);
            }
            Put32(out, static_cast<uint32_t>(t.rows.size()));
            for (const Row& r : t.rows) {
                Append(out, r.id);
                for (const auto& v : r.values) Append(out, v);
            }
        }
        Put32(out, engine::Crc32(out.data(), out.size()));
        return out;
    }

    std::vector<Table> tables;

private:
    std::vector<uint8_t> Bytes(size_t n) {
        if (m_At + n > m_In.size()) throw std::runtime_error("block ends early");
        std::vector<uint8_t> b(m_In.begin() + static_cast<long>(m_At), m_In.begin() + static_cast<long>(m_At + n));
        m_At += n;
        return b;
    }
    uint32_t U32() {
        auto b = Bytes(4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    // One value of `kind` as its bytes (the layout of engine/db/SaveBlock.cpp).
    std::vector<uint8_t> Value(uint8_t kind) {
        size_t start = m_At;
        auto str = [&] { Bytes(U32()); };
        switch (kind) {
            case 1: case 10: case 11: str(); break;                 // name, template, picture
            case 2: case 3: Bytes(4); break;                         // int, float
            case 4: Bytes(1); break;                                 // bool
            case 5: if (Bytes(1)[0]) str(); break;                   // text
            case 6: if (Bytes(1)[0]) Bytes(4 * size_t(U32())); break;  // int list
            case 7: if (Bytes(1)[0]) for (uint32_t n = U32(); n > 0; --n) str(); break;  // text list
            case 8: if (Bytes(1)[0]) Bytes(16); break;               // relation
            case 9: Bytes(16 * size_t(U32())); break;                // nested rows
            default: throw std::runtime_error("unknown kind");
        }
        return std::vector<uint8_t>(m_In.begin() + static_cast<long>(start), m_In.begin() + static_cast<long>(m_At));
    }
    static void Put32(std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    }
    static void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& b) { out.insert(out.end(), b.begin(), b.end()); }

    const std::vector<uint8_t>& m_In;
    std::vector<uint8_t> m_Header;
    size_t m_At = 0;
};

}  // namespace dbtest
