// The save add-on: the saved tables as one byte block, and back.
//
// Layout (all integers little-endian):
//   "SWDB"  u16 version  u16 reserved (0)  u32 table count
//   per table:  id[16]  u32 column count  (id[16] u8 kind)*  u32 row count
//               per row: id[16], then one value per listed column
//   u32 CRC-32 of every byte before it
// Values by kind: name u32 length + UTF-8; int i32; float the IEEE bits as u32; bool u8 0/1;
// text, int list, text list and relation start with a u8 tag (0 none, 1 present) so none and
// empty stay apart, then u32 length + UTF-8 / u32 count + i32s / u32 count + texts / id[16];
// nested rows u32 count + ids; template and picture names as u32 length + UTF-8 ("" none).
//
// Reading checks everything first into a staging copy and only then commits, so a block that
// fails any check changes nothing. Unknown tables and columns (from a newer or older schema) are
// skipped; a column of another kind is refused.
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "engine/db/Crc32.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
constexpr uint8_t kMagic[4] = {'S', 'W', 'D', 'B'};
constexpr uint16_t kVersion = 1;

// Appends values to `out` byte by byte with shifts, so the block has the same byte order on every
// machine. Each method must stay the mirror of the Reader method with the same name.
class Writer {
public:
    std::vector<uint8_t> out;
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) { U8(uint8_t(v)), U8(uint8_t(v >> 8)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Id(const EntityId& id) {
        auto b = id.Bytes();
        out.insert(out.end(), b.begin(), b.end());
    }
    // The length counts bytes, not characters, which is what Reader::Str needs to find the end of
    // the text.
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
};

// Writes one cell. The column's Kind decides the static_cast, so kind and concrete column class
// must agree. A change to the bytes written here needs the same change in ReadValue, because
// values carry no length by which a reader could skip them.
void WriteValue(Writer& w, const DbColumn& column, int row) {
    switch (column.Kind()) {
        case ColumnKind::Name: w.Str(static_cast<const NameColumn&>(column).Get(row)); break;
        case ColumnKind::Int: w.I32(static_cast<const IntColumn&>(column).Get(row)); break;
        case ColumnKind::Float: w.F32(static_cast<const FloatColumn&>(column).Get(row)); break;
        case ColumnKind::Bool: w.U8(static_cast<const BoolColumn&>(column).Get(row) ? 1 : 0); break;
        case ColumnKind::Text: {
            const OptText& t = static_cast<const TextColumn&>(column).Get(row);
            w.U8(t ? 1 : 0);
            if (t) w.Str(*t);
            break;
        }
        case ColumnKind::IntList: {
            const IntList& l = static_cast<const IntListColumn&>(column).Get(row);
            w.U8(l ? 1 : 0);
            if (l) {
                w.U32(static_cast<uint32_t>(l->size()));
                for (int32_t v : *l) w.I32(v);
            }
            break;
        }
        case ColumnKind::TextList: {
            const TextList& l = static_cast<const TextListColumn&>(column).Get(row);
            w.U8(l ? 1 : 0);
            if (l) {
                w.U32(static_cast<uint32_t>(l->size()));
                for (const auto& s : *l) w.Str(s);
            }
            break;
        }
        case ColumnKind::Relation: {
            DbEntity* target = static_cast<const RelationColumn&>(column).Get(row);
            w.U8(target ? 1 : 0);
            if (target) w.Id(target->Id());
            break;
        }
        case ColumnKind::Nested: {
            const NestedRows* rows = static_cast<const NestedColumn&>(column).Get(row);
            // The count goes before the ids, so the live rows are counted in a first pass. Both
            // passes must leave out deleted rows by the same test, or the count would not match
            // the ids that follow: three rows with one deleted give 2 and then two ids.
            uint32_t n = 0;
            if (rows)
                for (DbEntity* r : *rows) n += r->IsDeleted() ? 0 : 1;
            w.U32(n);
            if (rows)
                for (DbEntity* r : *rows)
                    if (!r->IsDeleted()) w.Id(r->Id());
            break;
        }
        case ColumnKind::Template: w.Str(static_cast<const TemplateColumn&>(column).Get(row).name); break;
        case ColumnKind::Picture: w.Str(static_cast<const PictureColumn&>(column).Get(row).name); break;
    }
}

// Accepts only well-formed UTF-8; an empty text passes. The lead byte gives the length and the
// first bits of the code point, and each following byte adds six bits. E2 82 AC gives 2, then
// 0x82, then 0x20AC, which is accepted.
bool ValidUtf8(const uint8_t* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        uint8_t c = s[i];
        size_t len;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
        else return false;
        // Tested before the continuation bytes are read, so a sequence cut off at the end of the
        // text does not read past it.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses code points written longer than needed, those above 0x10FFFF and the surrogates.
        // C0 80, for example, decodes to 0 in two bytes, which is below 0x80.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// A cursor over bytes it does not own, so the buffer must outlive it. Reads check the remaining
// size before they touch data, and m_Pos moves only past bytes already checked; it therefore never
// exceeds m_Size and Left cannot wrap around.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    size_t Left() const { return m_Size - m_Pos; }
    std::string context;

    // Puts the current position and `context` into the error. Parse keeps `context` up to date, so
    // the other methods need not know which table they are reading.
    [[noreturn]] void Fail(const std::string& what) const {
        throw SaveBlockError("save block refused at byte " + std::to_string(m_Pos) +
                             (context.empty() ? "" : " (" + context + ")") + ": " + what);
    }
    void Need(size_t n) const {
        if (Left() < n) Fail("truncated");
    }
    uint8_t U8() {
        Need(1);
        return m_Data[m_Pos++];
    }
    uint16_t U16() {
        Need(2);
        uint16_t v = uint16_t(m_Data[m_Pos] | (m_Data[m_Pos + 1] << 8));
        m_Pos += 2;
        return v;
    }
    uint32_t U32() {
        Need(4);
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | m_Data[m_Pos + i];
        m_Pos += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    EntityId Id() {
        Need(16);
        EntityId id = EntityId::FromBytes(m_Data + m_Pos);
        m_Pos += 16;
        return id;
    }
    bool Tag() {
        uint8_t t = U8();
        if (t > 1) Fail("a presence tag is 0 or 1, not " + std::to_string(t));
        return t == 1;
    }
    // A count of items of at least `minSize` bytes each, checked against what is left.
    uint32_t Count(size_t minSize) {
        // The product is taken in 64 bits: in 32 bits a count of 0x10000001 with 16-byte items
        // would wrap to 16 and pass. Checking here also keeps a damaged count from causing a huge
        // reserve in the caller. A minSize of 0 turns the check off.
        uint32_t n = U32();
        if (minSize && uint64_t(n) * minSize > Left()) Fail("a count of " + std::to_string(n) + " runs past the end");
        return n;
    }
    std::string Str() {
        // Count(1) has already shown that n bytes are left, so the validation and the copy below
        // need no further check.
        uint32_t n = Count(1);
        if (!ValidUtf8(m_Data + m_Pos, n)) Fail("a text that is not UTF-8");
        std::string s(reinterpret_cast<const char*>(m_Data + m_Pos), n);
        m_Pos += n;
        return s;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
};

// One column's values as read, before anything is committed.
struct StagedColumn {
    EntityId id;
    ColumnKind kind;
    DbColumn* column = nullptr;  // none: a column this database does not know, skipped
    // Only the vector that fits `kind` is filled, with one entry per saved row, so entry i belongs
    // to row i of the StagedTable. Names, templates and pictures share `strings`. Skipped columns
    // are filled too, but Commit does not use them.
    std::vector<std::string> strings;
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<uint8_t> bools;
    std::vector<OptText> texts;
    std::vector<IntList> intLists;
    std::vector<TextList> textLists;
    std::vector<std::optional<EntityId>> relations;
    std::vector<std::vector<EntityId>> nested;
};

// One table of the block. `rows` keeps the saved order, and `rowIndex` gives the place of an id in
// it, so Validate can look up ids without touching the live table.
struct StagedTable {
    DbTable* table = nullptr;  // none: unknown or not saved here, skipped
    std::vector<EntityId> rows;
    std::unordered_map<EntityId, int, EntityIdHash> rowIndex;
    std::vector<StagedColumn> columns;
    // Skipped columns have a null `column`, so a null argument would match one of them; pass a
    // real column.
    StagedColumn* Find(const DbColumn* column) {
        for (auto& c : columns)
            if (c.column == column) return &c;
        return nullptr;
    }
};

// Reads exactly the bytes WriteValue produced for this kind and appends one entry to the matching
// vector. It also runs for skipped tables and columns, because reading a value is the only way to
// get past it.
void ReadValue(Reader& r, StagedColumn& c) {
    switch (c.kind) {
        case ColumnKind::Name: c.strings.push_back(r.Str()); break;
        case ColumnKind::Int: c.ints.push_back(r.I32()); break;
        case ColumnKind::Float: c.floats.push_back(r.F32()); break;
        case ColumnKind::Bool: {
            uint8_t b = r.U8();
            if (b > 1) r.Fail("a bool is 0 or 1, not " + std::to_string(b));
            c.bools.push_back(b);
            break;
        }
        case ColumnKind::Text: c.texts.push_back(r.Tag() ? OptText(r.Str()) : std::nullopt); break;
        case ColumnKind::IntList: {
            // With tag 0 the list stays as default-constructed, which means none. With tag 1 and a
            // count of 0 it becomes an empty list from MakeIntList, so the two cases remain
            // distinct.
            IntList list;
            if (r.Tag()) {
                uint32_t n = r.Count(4);
                list = MakeIntList();
                list->reserve(n);
                for (uint32_t i = 0; i < n; ++i) list->push_back(r.I32());
            }
            c.intLists.push_back(std::move(list));
            break;
        }
        case ColumnKind::TextList: {
            TextList list;
            if (r.Tag()) {
                // A text takes at least the four bytes of its own length, so 4 is the smallest
                // size per item even when the texts are empty.
                uint32_t n = r.Count(4);
                list = MakeTextList();
                list->reserve(n);
                for (uint32_t i = 0; i < n; ++i) list->push_back(r.Str());
            }
            c.textLists.push_back(std::move(list));
            break;
        }
        case ColumnKind::Relation: {
            std::optional<EntityId> id;
            if (r.Tag()) {
                id = r.Id();
                // A missing relation is written as tag 0, so an id of none behind tag 1 would be a
                // second form of the same value.
                if (id->IsNone()) r.Fail("a relation to the none id");
            }
            c.relations.push_back(id);
            break;
        }
        // The ids are only collected here. The nested table may come later in the block, so
        // Validate looks them up once everything has been read.
        case ColumnKind::Nested: {
            uint32_t n = r.Count(16);
            std::vector<EntityId> ids;
            ids.reserve(n);
            for (uint32_t i = 0; i < n; ++i) ids.push_back(r.Id());
            c.nested.push_back(std::move(ids));
            break;
        }
        case ColumnKind::Template:
        case ColumnKind::Picture: c.strings.push_back(r.Str()); break;
    }
}
}  // namespace

// Writes tables in m_TableOrder and rows by position. Row ids and cells are fetched with the same
// index, which works because a row's position is also its index into every column.
std::vector<uint8_t> TableDatabase::Save() const {
    Writer w;
    w.out.reserve(64 * 1024);
    w.out.insert(w.out.end(), kMagic, kMagic + 4);
    w.U16(kVersion);
    w.U16(0);
    // The table count precedes the tables, so it is worked out first. This loop and the one below
    // must pick tables by the same IsSaved test.
    uint32_t saved = 0;
    for (const DbTable* t : m_TableOrder) saved += t->IsSaved() ? 1 : 0;
    w.U32(saved);
    for (const DbTable* t : m_TableOrder) {
        if (!t->IsSaved()) continue;
        w.Id(t->Id());
        w.U32(static_cast<uint32_t>(t->ColumnCount()));
        for (size_t c = 0; c < t->ColumnCount(); ++c) {
            w.Id(t->ColumnAt(c).Id());
            w.U8(static_cast<uint8_t>(t->ColumnAt(c).Kind()));
        }
        w.U32(static_cast<uint32_t>(t->Count()));
        for (int row = 0; row < t->Count(); ++row) {
            w.Id(t->RowAt(row)->Id());
            for (size_t c = 0; c < t->ColumnCount(); ++c) WriteValue(w, t->ColumnAt(c), row);
        }
    }
    // The checksum is computed before U32 appends its four bytes, so it covers everything up to
    // but not including itself.
    w.U32(Crc32(w.out.data(), w.out.size()));
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // block would be copied.
    return std::move(w.out);
}

// Loads in three passes over one vector of StagedTable: Parse fills it, Validate compares its
// entries with each other and with the live tables, and Commit moves the values into the database.
// It is a class so that DbEntity can name it as a friend, since Commit sets m_Position.
class SaveBlockReader {
public:
    // Refusals in Parse and Validate leave by exception, before Commit has run. An inconsistency
    // found after Commit is only logged, and the loaded data stays in place.
    static void Load(TableDatabase& db, const uint8_t* data, size_t size) {
        std::vector<StagedTable> staged = Parse(db, data, size);
        Validate(db, staged);
        Commit(db, staged);
        // Validation should make this impossible; a fault here is a fault of the loader.
        if (std::string fault = db.CheckConsistency(); !fault.empty())
            Log::Error("TableDatabase - a loaded save block left the database inconsistent: {0}", fault);
    }

private:
    static std::vector<StagedTable> Parse(TableDatabase& db, const uint8_t* data, size_t size) {
        Reader r(data, size);
        // 16 bytes is the smallest block: 12 of header and 4 of checksum, with no tables. The size
        // test must come first, as it keeps memcmp and the `size - 4` below within the data.
        if (size < 16 || std::memcmp(data, kMagic, 4) != 0) r.Fail("not a save block of this game");
        uint32_t stored = 0;
        for (int i = 3; i >= 0; --i) stored = (stored << 8) | data[size - 4 + i];
        // Compared before any count or id is interpreted, so ordinary damage is reported as such
        // and not as some odd value further on.
        if (Crc32(data, size - 4) != stored) r.Fail("the checksum does not match (damaged block)");
        // Leaves out the checksum, so the end of this reader is the end of the last table. It
        // starts at byte 0 again, so positions in errors still refer to the whole block.
        Reader body(data, size - 4);
        body.U32();
        uint16_t version = body.U16();
        if (version != kVersion) body.Fail("unsupported version " + std::to_string(version));
        if (body.U16() != 0) body.Fail("reserved bits set");
        // The smallest table is 24 bytes: its id, a column count and a row count, both zero.
        uint32_t tableCount = body.Count(16 + 4 + 4);
        std::vector<StagedTable> staged(tableCount);
        std::unordered_set<EntityId, EntityIdHash> tableIds;
        for (auto& st : staged) {
            // Cleared so that an error in reading the next id is not blamed on the table before
            // it.
            body.context.clear();
            EntityId tableId = body.Id();
            // StagedOf returns the first match only, so Validate would overlook a second entry for
            // the same table while Commit would still apply it.
            if (!tableIds.insert(tableId).second) body.Fail("table " + tableId.ToText() + " appears twice");
            DbTable* table = db.Table(tableId);
            body.context = "table " + (table ? table->Name() : tableId.ToText());
            if (!table) Log::Warning("TableDatabase - the save holds an unknown table {0}; skipped", tableId.ToText());
            else if (!table->IsSaved()) {
                Log::Warning("TableDatabase - the save holds table {0}, which is not saved any more; skipped",
                             table->Name());
                // From here on the table is treated like an unknown one: its columns and rows are
                // still read to reach the next table, but no later pass uses them.
                table = nullptr;
            }
            st.table = table;
            // A column header is 17 bytes, a 16-byte id and a one-byte kind.
            uint32_t columnCount = body.Count(17);
            std::unordered_set<EntityId, EntityIdHash> columnIds;
            st.columns.resize(columnCount);
            for (auto& c : st.columns) {
                c.id = body.Id();
                uint8_t kind = body.U8();
                // ReadValue has no default case, so a kind it does not know would consume no bytes
                // and shift everything read after it.
                if (kind < 1 || kind > 11) body.Fail("unknown value kind " + std::to_string(kind));
                c.kind = static_cast<ColumnKind>(kind);
                if (!columnIds.insert(c.id).second) body.Fail("column " + c.id.ToText() + " appears twice");
                // `column` stays null for a skipped table, but id and kind are already stored, and
                // ReadValue needs the kind.
                if (!table) continue;
                c.column = table->FindColumn(c.id);
                if (!c.column)
                    Log::Warning("TableDatabase - the save holds an unknown column {0} of {1}; skipped", c.id.ToText(),
                                 table->Name());
                else if (c.column->Kind() != c.kind)
                    body.Fail("column \"" + c.column->Name() + "\" is saved as " + ColumnKindName(c.kind) +
                              " but holds " + ColumnKindName(c.column->Kind()));
            }
            // A row takes at least its 16-byte id, even in a table without columns.
            uint32_t rowCount = body.Count(16);
            st.rows.reserve(rowCount);
            for (uint32_t i = 0; i < rowCount; ++i) {
                EntityId rowId = body.Id();
                if (rowId.IsNone()) body.Fail("a row with the none id");
                // Stores the row's place in `rows`, which Validate later uses as an index. Two
                // equal ids would also make Commit put the same object into the table twice.
                if (!st.rowIndex.emplace(rowId, static_cast<int>(i)).second)
                    body.Fail("row " + rowId.ToText() + " appears twice");
                st.rows.push_back(rowId);
                for (auto& c : st.columns) ReadValue(body, c);
            }
        }
        body.context.clear();
        if (body.Left() != 0) body.Fail("bytes after the last table");
        return staged;
    }

    [[noreturn]] static void Refuse(const std::string& what) { throw SaveBlockError("save block refused: " + what); }

    // Gives null when the block lacks the table or the table was skipped. A null `table` would
    // match a skipped entry, so callers need a real one.
    static StagedTable* StagedOf(std::vector<StagedTable>& staged, const DbTable* table) {
        for (auto& st : staged)
            if (st.table == table) return &st;
        return nullptr;
    }

    // Checks what Parse cannot know until all tables are read: that ids refer to rows which will
    // exist after Commit, and that nested rows and owners agree. It changes neither the database
    // nor the staged data.
    static void Validate(TableDatabase& db, std::vector<StagedTable>& staged) {
        for (auto& st : staged) {
            if (!st.table) continue;
            for (auto& c : st.columns) {
                if (!c.column || c.kind != ColumnKind::Relation) continue;
                auto& column = static_cast<RelationColumn&>(*c.column);
                StagedTable* target = StagedOf(staged, &column.TargetTable());
                for (size_t i = 0; i < c.relations.size(); ++i) {
                    if (!c.relations[i]) continue;
                    const EntityId& id = *c.relations[i];
                    // If the target table is in the block, only its staged rows count, because
                    // Commit drops live rows the block does not list. A relation to such a row
                    // must be refused although RowById would still find it. If the target is not
                    // in the block, its live rows stay and are the ones to search.
                    bool found = target ? target->rowIndex.count(id) != 0 : column.TargetTable().RowById(id) != nullptr;
                    if (!found)
                        Refuse(st.table->Name() + "." + column.Name() + " of row " + st.rows[i].ToText() +
                               " relates to an unknown row " + id.ToText());
                }
            }
        }
        // Nested tables travel with their owners, and the owners' lists and the owner links agree.
        for (DbTable* table : db.Tables()) {
            if (!table->IsNested()) continue;
            StagedTable* nested = StagedOf(staged, table);
            StagedTable* owner = StagedOf(staged, table->OwnerTable());
            // With neither table in the block, Commit leaves both as they are and there is nothing
            // to compare.
            if (!nested && !owner) continue;
            if (!nested || !owner)
                Refuse("table \"" + table->Name() + "\" and its owner \"" + table->OwnerTable()->Name() +
                       "\" must be saved together");
            StagedColumn* lists = owner->Find(table->OwnerLink()->OwnerList());
            if (!lists) Refuse("the nested rows of \"" + table->Name() + "\" are missing");
            // Maps each nested row, by its place in the block, to the place of its owner; -1 means
            // that no owner lists it.
            std::vector<int> ownerOf(nested->rows.size(), -1);
            for (size_t o = 0; o < lists->nested.size(); ++o)
                for (const EntityId& id : lists->nested[o]) {
                    auto it = nested->rowIndex.find(id);
                    if (it == nested->rowIndex.end())
                        Refuse("row " + owner->rows[o].ToText() + " lists an unknown nested row " + id.ToText());
                    // A nested row has one owner and appears once, so a repeat is refused both
                    // across two lists and within one.
                    if (ownerOf[static_cast<size_t>(it->second)] != -1)
                        Refuse("nested row " + id.ToText() + " is listed twice");
                    ownerOf[static_cast<size_t>(it->second)] = static_cast<int>(o);
                }
            if (StagedColumn* links = nested->Find(table->OwnerLink()))
                for (size_t i = 0; i < links->relations.size(); ++i) {
                    int o = ownerOf[i];
                    const auto& link = links->relations[i];
                    // An unlisted row must have no link, and a listed one must link to the owner
                    // that lists it. If owner row 1 lists nested row 0, ownerOf[0] is 1 and link 0
                    // must hold the id of owner row 1; an absent link is refused as well.
                    bool agrees = o < 0 ? !link : (link && *link == owner->rows[static_cast<size_t>(o)]);
                    if (!agrees) Refuse("nested row " + nested->rows[i].ToText() + " and its owner's list disagree");
                }
        }
    }

    // Applies the staged data without checking it again, so Validate must have passed. The staged
    // strings and lists are moved out, so the same data cannot be committed twice. The passes
    // depend on each other: rows and plain values first, then references to rows, then owner links
    // derived from the lists.
    static void Commit(TableDatabase& db, std::vector<StagedTable>& staged) {
        // Rows: keep the object of every surviving id, make the new ones, drop the rest, and put
        // them in the saved order.
        for (auto& st : staged) {
            if (!st.table) continue;
            DbTable& table = *st.table;
            std::vector<DbEntity*> order;
            order.reserve(st.rows.size());
            std::vector<uint8_t> isNew;
            for (const EntityId& id : st.rows) {
                // Reusing the object keeps pointers to a surviving row valid across a load.
                // NewEntity adds its row to the table at once, so until the reorder below the
                // table holds old and new rows together.
                DbEntity* row = table.RowById(id);
                isNew.push_back(row ? 0 : 1);
                order.push_back(row ? row : table.Factory().NewEntity(table, id));
            }
            // from[i] is the current position of the row that moves to place i. With live rows A,
            // B, C and a block listing C, A it becomes {2, 0}, and B is dropped. The positions are
            // read before anything is discarded or renumbered.
            std::vector<int> from;
            from.reserve(order.size());
            for (DbEntity* row : order) from.push_back(row->m_Position);
            std::unordered_set<DbEntity*> keep(order.begin(), order.end());
            // Collected first, so the walk over m_Rows has ended before Discard is called.
            std::vector<DbEntity*> dropped;
            for (DbEntity* row : table.m_Rows)
                if (!keep.count(row)) dropped.push_back(row);
            for (DbEntity* row : dropped) db.Discard(row);
            // Columns, m_Rows and m_Position must change together. A row finds its cells by its
            // position, so leaving out one of these steps would show it the values of another row.
            for (auto& column : table.m_Columns) column->Permute(from);
            table.m_Rows = std::move(order);
            for (size_t i = 0; i < table.m_Rows.size(); ++i) table.m_Rows[i]->m_Position = static_cast<int32_t>(i);
            // Columns the block does not carry: new rows get the defaults, old rows keep theirs.
            for (auto& column : table.m_Columns)
                if (!st.Find(column.get()))
                    for (size_t i = 0; i < isNew.size(); ++i)
                        if (isNew[i]) column->ResetToDefault(static_cast<int>(i));
            for (auto& c : st.columns) {
                if (!c.column) continue;
                // The vectors in `c` follow the order of st.rows, which is now the order of the
                // table, so entry i goes straight to row i.
                for (int i = 0; i < static_cast<int>(st.rows.size()); ++i) {
                    size_t k = static_cast<size_t>(i);
                    switch (c.kind) {
                        case ColumnKind::Name: static_cast<NameColumn&>(*c.column).SetQuiet(i, std::move(c.strings[k])); break;
                        case ColumnKind::Int: static_cast<IntColumn&>(*c.column).SetQuiet(i, c.ints[k]); break;
                        case ColumnKind::Float: static_cast<FloatColumn&>(*c.column).SetQuiet(i, c.floats[k]); break;
                        case ColumnKind::Bool: static_cast<BoolColumn&>(*c.column).SetQuiet(i, c.bools[k] != 0); break;
                        case ColumnKind::Text: static_cast<TextColumn&>(*c.column).SetQuiet(i, std::move(c.texts[k])); break;
                        case ColumnKind::IntList: static_cast<IntListColumn&>(*c.column).SetQuiet(i, std::move(c.intLists[k])); break;
                        case ColumnKind::TextList: static_cast<TextListColumn&>(*c.column).SetQuiet(i, std::move(c.textLists[k])); break;
                        case ColumnKind::Template: static_cast<TemplateColumn&>(*c.column).SetQuiet(i, TemplateRef{std::move(c.strings[k])}); break;
                        case ColumnKind::Picture: static_cast<PictureColumn&>(*c.column).SetQuiet(i, PictureRef{std::move(c.strings[k])}); break;
                        case ColumnKind::Relation:
                        case ColumnKind::Nested: break;  // once every table has its rows
                    }
                }
            }
        }
        // Relations and nested lists, now that every target exists.
        for (auto& st : staged) {
            if (!st.table) continue;
            for (auto& c : st.columns) {
                if (!c.column) continue;
                if (c.kind == ColumnKind::Relation) {
                    auto& column = static_cast<RelationColumn&>(*c.column);
                    // RowById finds each id here, as Validate matched it against rows that are now
                    // in place. An absent relation is written as null, so a kept row does not hold
                    // on to its former target.
                    for (size_t i = 0; i < c.relations.size(); ++i)
                        column.SetQuiet(static_cast<int>(i),
                                        c.relations[i] ? column.TargetTable().RowById(*c.relations[i]) : nullptr);
                } else if (c.kind == ColumnKind::Nested) {
                    auto& column = static_cast<NestedColumn&>(*c.column);
                    for (size_t i = 0; i < c.nested.size(); ++i) {
                        NestedRows& cell = column.Cell(static_cast<int>(i));
                        // A kept row still has its list from before the load, so the cell is
                        // emptied before the saved ids are added in their saved order.
                        cell.clear();
                        for (const EntityId& id : c.nested[i]) cell.push_back(column.NestedTable().RowById(id));
                    }
                }
            }
        }
        // An owner link the block does not carry follows from the owners' lists, read only now
        // that every table's lists are the block's (an owner table may come after its nested one).
        for (auto& st : staged) {
            if (!st.table) continue;
            if (st.table->IsNested() && !st.Find(st.table->OwnerLink())) {
                RelationColumn& link = *st.table->OwnerLink();
                // Clears the links first, so that a row no owner lists ends up with none and not
                // with its owner from before the load.
                for (int i = 0; i < st.table->Count(); ++i) link.SetQuiet(i, nullptr);
                NestedColumn& lists = *link.OwnerList();
                // Turns the lists around: if owner row 2 lists two children, both get a link to
                // the row at 2. RowIndex is valid because the first pass has renumbered the
                // children.
                for (int o = 0; o < lists.Table().Count(); ++o)
                    for (DbEntity* child : lists.Cell(o)) link.SetQuiet(child->RowIndex(), lists.Table().RowAt(o));
            }
        }
    }
};

// Throws SaveBlockError when the block is refused. Staging copies ids, numbers and texts, so
// `data` is needed only during the call.
void TableDatabase::Load(const uint8_t* data, size_t size) { SaveBlockReader::Load(*this, data, size); }

}  // namespace engine
