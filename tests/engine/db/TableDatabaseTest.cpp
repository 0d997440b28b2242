/*
 * Checks the table database through its public calls: id texts, typed cells, relations, nested
 * rows, deletion, events, loading from JSON and the global instance. The fixture tests work on a
 * small database from dbtest::Make. GoogleTest builds a new fixture object for each test, so edits
 * do not leak from one to the next. Expected counts and cell values come from the rows Make loads,
 * so a change to that data must be matched here.
 */
#include <gtest/gtest.h>

#include "engine/db/TableDatabase.h"
#include "tests/engine/db/DbTestSchema.h"

using namespace engine;
using dbtest::Id;

// The first argument fills bytes 0 to 7 and the second bytes 8 to 15, lowest byte first. The text
// is the base64 form of those 16 bytes: the top six bits of 0x2e are 11, which is L.
TEST(EntityIdTest, TextFormMatchesTheHalves) {
    EntityId id(0x4d62a1ef7d93492eull, 0x71d6680d7c88d38aull);
    EXPECT_EQ(id.ToText(), "LkmTfe+hYk2K04h8DWjWcQ");
    EXPECT_EQ(EntityId::FromText("LkmTfe+hYk2K04h8DWjWcQ"), id);
    auto b = id.Bytes();
    EXPECT_EQ(b[0], 0x2e);
    EXPECT_EQ(b[7], 0x4d);
    EXPECT_EQ(b[8], 0x8a);
    EXPECT_EQ(EntityId::FromBytes(b.data()), id);
}

TEST(EntityIdTest, RefusesTextsThatAreNotCanonical22Characters) {
    // Sixteen bytes are 128 bits, but 22 base64 characters carry 132, so the last one has four
    // spare bits that must be zero. Q is 010000 and passes; R is 010001 and is refused, which
    // keeps one text per id.
    const char* bad[] = {
        "LkmTfe+hYk2K04h8DWjWc",    // 21
        "LkmTfe+hYk2K04h8DWjWcQA",  // 23
        "",
        "LkmTfe+hYk2K04h8DWjWcQ==",  // the padding is implied, not written
        "LkmTfe+hYk2K04h8DWjW-Q",  // not the standard alphabet
        "LkmTfe+hYk2K04h8DWjWcR",  // unused low bits set: a second text of the same id
    };
    for (const char* text : bad) {
        EXPECT_THROW(EntityId::FromText(text), DbError) << text;
        EXPECT_FALSE(EntityId::TryFromText(text)) << text;
    }
}

TEST(EntityIdTest, RandomIdsRoundTrip) {
    RandomGenerator random(7);
    for (int i = 0; i < 200; ++i) {
        EntityId id(random.NextU64(), random.NextU64());
        std::string text = id.ToText();
        ASSERT_EQ(text.size(), 22u);
        EXPECT_EQ(EntityId::FromText(text), id);
    }
}

class TableDatabaseTest : public ::testing::Test {
protected:
    // Must stay ahead of the references: members are initialised in declaration order, and those
    // bind to tables inside this database.
    std::unique_ptr<TableDatabase> db = dbtest::Make();
    DbTable& kinds = *db->TableByName("Kind");
    DbTable& items = *db->TableByName("Item");
    DbTable& groups = *db->TableByName("Group");
    DbTable& members = *db->TableByName("Member");
    DbTable& parts = *db->TableByName("Part");
};

TEST_F(TableDatabaseTest, AssetRowsAndLookups) {
    EXPECT_EQ(kinds.Count(), 2);
    DbEntity* sword = kinds.RowByName("Sword");
    ASSERT_TRUE(sword);
    EXPECT_EQ(kinds.RowById(Id("AAAAAAAAAAAAAAAAAAAQAQ")), sword);
    EXPECT_EQ(kinds.RowAt(0), sword);
    EXPECT_EQ(kinds.RowAt(2), nullptr);
    EXPECT_EQ(kinds.RowAt(-1), nullptr);
    EXPECT_EQ(std::get<int32_t>(sword->GetCell("power")), 10);
    // A column the row file leaves out holds the column default.
    EXPECT_EQ(std::get<int32_t>(kinds.RowByName("Bow")->GetCell("power")), 7);
    EXPECT_EQ(std::get<PictureRef>(sword->GetCell("icon")).name, "sword_icon");
    EXPECT_TRUE(std::get<PictureRef>(kinds.RowAt(1)->GetCell("icon")).IsNone());
    EXPECT_EQ(db->TableByName("Nope"), nullptr);
    EXPECT_EQ(db->Table(Id("AAAAAAAAAAAAAAAAAAAAAQ")), &kinds);
    // The lookups split tables by kind: a root table's id gets null from NestedTable, and a nested
    // table's id gets null from RootTable.
    EXPECT_EQ(db->NestedTable(Id("AAAAAAAAAAAAAAAAAAAAAQ")), nullptr);
    EXPECT_EQ(db->RootTable(members.Id()), nullptr);
    EXPECT_EQ(db->NestedTable(members.Id()), &members);
    EXPECT_THROW(kinds.Column(Id("AAAAAAAAAAAAAAAAAAAAAA")), DbError);
    // This column exists but holds another type, hence a cast error; the line above fails because
    // no column has that id.
    EXPECT_THROW(kinds.ColumnAs<FloatColumn>(Id("AAAAAAAAAAAAAAAAAAABAg")), DbCastError);
    EXPECT_THROW(sword->GetCell("nope"), DbError);
}

TEST_F(TableDatabaseTest, RelationsByNameAndById) {
    EXPECT_EQ(items.RowAt(0)->GetRelation("template"), kinds.RowByName("Sword"));
    EXPECT_EQ(items.RowAt(1)->GetRelation("template"), kinds.RowByName("Bow"));
    auto& relation = items.ColumnAs<RelationColumn>(Id("AAAAAAAAAAAAAAAAAAACCQ"));
    EXPECT_THROW(relation.Set(0, groups.RowAt(0)), DbError);  // a row of another table
    relation.Set(0, nullptr);
    EXPECT_EQ(items.RowAt(0)->GetRelation("template"), nullptr);
}

TEST_F(TableDatabaseTest, NewRowsGetDefaultsRowsWithIdsDoNot) {
    DbEntity* fresh = items.NewRow();
    EXPECT_EQ(fresh->RowIndex(), 2);
    EXPECT_FALSE(fresh->Id().IsNone());
    EXPECT_EQ(std::get<int32_t>(fresh->GetCell("level")), 1);
    EXPECT_EQ(std::get<float>(fresh->GetCell("ratio")), 0.5f);
    EXPECT_EQ(std::get<bool>(fresh->GetCell("isNew")), true);
    // Optional text keeps two empty states apart: special defaults to an empty string, note to no
    // value at all.
    EXPECT_EQ(std::get<OptText>(fresh->GetCell("special")), OptText(""));
    EXPECT_EQ(std::get<OptText>(fresh->GetCell("note")), std::nullopt);
    EXPECT_EQ(std::get<IntList>(fresh->GetCell("grades")), nullptr);

    // A row created through the factory with a given id skips the column defaults: level is 0
    // here, against 1 from NewRow.
    DbEntity* withId = items.Factory().NewEntity(items, Id("AAAAAAAAAAAAAAAAAAARAw"));
    EXPECT_EQ(std::get<int32_t>(withId->GetCell("level")), 0);
    EXPECT_EQ(std::get<bool>(withId->GetCell("isNew")), false);
    EXPECT_EQ(items.Count(), 4);
    // A duplicate id leaves the table unchanged: the count stays at 4, two loaded items plus the
    // two created above.
    EXPECT_THROW(items.Factory().NewEntity(items, Id("AAAAAAAAAAAAAAAAAAARAw")), DbError);
    EXPECT_EQ(items.Count(), 4);
}

TEST_F(TableDatabaseTest, ListCellsHoldTheListObjectItself) {
    auto& grades = items.ColumnAs<IntListColumn>(Id("AAAAAAAAAAAAAAAAAAACBw"));
    IntList list = grades.Get(0);
    ASSERT_TRUE(list);
    // Get hands out the stored list, not a copy, so this push changes the cell without a Set.
    list->push_back(3);
    EXPECT_EQ(grades.Get(0)->size(), 3u);
    IntList mine = MakeIntList({9});
    grades.Set(1, mine);
    EXPECT_EQ(grades.Get(1), mine);
    auto& tags = items.ColumnAs<TextListColumn>(Id("AAAAAAAAAAAAAAAAAAACCA"));
    EXPECT_TRUE(tags.Get(0) && tags.Get(0)->empty());  // empty, not none
    EXPECT_EQ(tags.Get(1), nullptr);
}

TEST_F(TableDatabaseTest, FindAllClearsTheListThenSortsStably) {
    for (int i = 0; i < 4; ++i) items.NewRow()->SetName(i % 2 ? "odd" : "even");
    auto& level = items.ColumnAs<IntColumn>(Id("AAAAAAAAAAAAAAAAAAACAg"));
    // Starts with a row of another table; if FindAll did not clear it, the size below would be 6.
    std::vector<DbEntity*> result = {kinds.RowAt(0)};
    // The comparator is three-way: negative, zero or positive. Odd rows have key 1 and the others
    // 0, so rows 1, 2, 3, 4, 5 come out as 1, 2, 4, 3, 5.
    items.FindAll([](DbEntity& r) { return r.Name() != "first"; }, result,
                  [](DbEntity& a, DbEntity& b) { return (a.Name() == "odd") - (b.Name() == "odd"); });
    ASSERT_EQ(result.size(), 5u);
    EXPECT_EQ(result[0]->Name(), "second");
    EXPECT_EQ(result[1]->RowIndex(), 2);  // equal keys keep row order
    EXPECT_EQ(result[2]->RowIndex(), 4);
    EXPECT_EQ(result[3]->Name(), "odd");
    EXPECT_EQ(items.FindAll().size(), 6u);
    EXPECT_EQ(items.Find([&](DbEntity& r) { return level.Get(r.RowIndex()) == 3; }), items.RowAt(0));
    EXPECT_EQ(items.Find([](DbEntity&) { return false; }), nullptr);
}

TEST_F(TableDatabaseTest, NestedRowsFollowTheOwnerLink) {
    DbEntity* a = groups.RowByName("A");
    DbEntity* b = groups.RowByName("B");
    // This column is the reverse view of the owner link in Member: the list follows the link, with
    // no direct edit to it.
    auto& list = groups.ColumnAs<NestedColumn>(Id("AAAAAAAAAAAAAAAAAAADAg"));
    ASSERT_TRUE(list.Get(a->RowIndex()));
    EXPECT_EQ(list.Get(a->RowIndex())->size(), 2u);
    EXPECT_EQ(list.Get(b->RowIndex()), nullptr);  // none, not an empty list
    EXPECT_EQ(members.RowAt(0)->GetRelation("Group"), a);

    // The new row is linked to b, and since b had no list, one is created for it.
    DbEntity* added = members.NewNestedRow(*b);
    ASSERT_TRUE(list.Get(b->RowIndex()));
    EXPECT_EQ(list.Get(b->RowIndex())->front(), added);
    // Moving a row to another owner moves it between the lists.
    members.OwnerLink()->Set(members.RowAt(0)->RowIndex(), b);
    EXPECT_EQ(list.Get(a->RowIndex())->size(), 1u);
    EXPECT_EQ(list.Get(b->RowIndex())->size(), 2u);
    // The owner must be a row of the table this one is nested in. The next call fails because Kind
    // is a root table.
    EXPECT_THROW(members.NewNestedRow(*kinds.RowAt(0)), DbError);
    EXPECT_THROW(kinds.NewNestedRow(*a), DbError);
}

TEST_F(TableDatabaseTest, DeletedRowsStayValidAndTakeTheirNestedRowsAlong) {
    // The pointers are fetched first because lookups stop finding deleted rows, while the row
    // objects themselves live on.
    DbEntity* a = groups.RowByName("A");
    DbEntity* a1 = members.RowByName("a1");
    DbEntity* part = parts.RowAt(0);
    DbEntity* b = groups.RowByName("B");
    groups.Delete({a});
    EXPECT_TRUE(a->IsDeleted());
    EXPECT_TRUE(a1->IsDeleted());
    EXPECT_TRUE(part->IsDeleted());
    EXPECT_EQ(a->RowIndex(), -1);
    EXPECT_EQ(a->Name(), "A");  // still answers
    EXPECT_THROW(a->GetCell("name"), DbError);
    EXPECT_EQ(groups.Count(), 1);
    EXPECT_EQ(members.Count(), 0);
    EXPECT_EQ(parts.Count(), 0);
    // The remaining rows close up, so an index kept across a deletion can go stale; the DbEntity
    // pointer still finds its row.
    EXPECT_EQ(b->RowIndex(), 0);
    EXPECT_EQ(groups.RowById(a->Id()), nullptr);
    // Four rows: group A, its members a1 and a2, and the part nested under a1.
    EXPECT_EQ(db->DiscardedCount(), 4u);
}

TEST_F(TableDatabaseTest, DeletingANestedRowTakesItOutOfItsOwnersList) {
    DbEntity* a = groups.RowByName("A");
    members.Delete({members.RowByName("a1")});
    auto& list = groups.ColumnAs<NestedColumn>(Id("AAAAAAAAAAAAAAAAAAADAg"));
    ASSERT_EQ(list.Get(a->RowIndex())->size(), 1u);
    EXPECT_EQ(list.Get(a->RowIndex())->front()->Name(), "a2");
    EXPECT_EQ(parts.Count(), 0);
}

TEST_F(TableDatabaseTest, RelationToADeletedRowReadsNone) {
    DbEntity* item = items.RowAt(0);
    kinds.Delete({kinds.RowByName("Sword")});
    EXPECT_EQ(item->GetRelation("template"), nullptr);
    auto& relation = items.ColumnAs<RelationColumn>(Id("AAAAAAAAAAAAAAAAAAACCQ"));
    // The cell still holds the deleted row, which Raw returns as stored while GetRelation reads it
    // as none. Set refuses such a row, though it accepts null.
    DbEntity* sword = relation.Raw(0);
    EXPECT_THROW(relation.Set(1, sword), DbError);
}

TEST_F(TableDatabaseTest, ForEachMayDeleteRowsItWalks) {
    int visited = 0;
    items.ForEach([&](DbEntity& row) {
        ++visited;
        // The first item deletes both, and the walk skips a row that was deleted before its turn.
        items.DeleteAll();
        (void)row;
    });
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(items.Count(), 0);
}

TEST_F(TableDatabaseTest, EventsReportAddedChangedAndDeletedRows) {
    std::vector<DbEvent::Kind> seen;
    int token = db->Events().Subscribe([&](const DbEvent& e) { seen.push_back(e.kind); });
    DbEntity* row = items.NewRow();
    row->SetName("x");
    items.Delete({row});
    db->Events().Unsubscribe(token);
    items.NewRow();
    // Filling in a new row's defaults raises no FieldChanged; the one seen here comes from
    // SetName. The last NewRow follows Unsubscribe, so it is not recorded.
    EXPECT_EQ(seen, (std::vector<DbEvent::Kind>{DbEvent::Kind::RowAdded, DbEvent::Kind::FieldChanged,
                                                 DbEvent::Kind::RowDeleted}));
}

TEST(TableDatabaseAssetTest, RefusesBadRowFiles) {
    // In order: a missing id, text in an integer column, a number above the int32 limit of
    // 2147483647, an unknown column, a repeated id, a relation to no existing row, a nested table
    // at top level, a nested row naming its own owner, an unknown table, and text that is not
    // JSON.
    const char* bad[] = {
        R"({ "table": "Kind", "rows": [ { "name": "no id" } ] })",
        R"({ "table": "Kind", "rows": [ { "$id": "AAAAAAAAAAAAAAAAAAAQAQ", "power": "ten" } ] })",
        R"({ "table": "Kind", "rows": [ { "$id": "AAAAAAAAAAAAAAAAAAAQAQ", "power": 3000000000 } ] })",
        R"({ "table": "Kind", "rows": [ { "$id": "AAAAAAAAAAAAAAAAAAAQAQ", "nope": 1 } ] })",
        R"({ "table": "Kind", "rows": [ { "$id": "AAAAAAAAAAAAAAAAAAAQAQ" }, { "$id": "AAAAAAAAAAAAAAAAAAAQAQ" } ] })",
        R"({ "table": "Item", "rows": [ { "$id": "AAAAAAAAAAAAAAAAAAARAQ", "template": "Axe" } ] })",
        R"({ "table": "Member", "rows": [] })",
        R"({ "table": "Group", "rows": [ { "$id": "AAAAAAAAAAAAAAAAAAASAQ", "Member": [ { "$id": "AAAAAAAAAAAAAAAAAAATAQ", "Group": "A" } ] } ] })",
        R"({ "table": "Nope", "rows": [] })",
        R"(not json)",
    };
    for (const char* rows : bad) EXPECT_THROW(TableDatabase::FromJson(dbtest::kSchema, {rows}), DbError) << rows;
}

TEST(TableDatabaseInstanceTest, ReplacingTheInstanceChangesTheGeneration) {
    uint64_t before = TableDatabase::InstanceGeneration();
    TableDatabase::SetInstance(dbtest::Make());
    EXPECT_NE(TableDatabase::InstanceGeneration(), before);
    // The cache keeps its answer between calls, so it has to notice a replaced instance or it
    // would return a table of the old database.
    TableCache cache;
    DbTable* first = cache.Get(Id("AAAAAAAAAAAAAAAAAAAAAQ"), false);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.Get(Id("AAAAAAAAAAAAAAAAAAAAAQ"), false), first);
    TableCache nestedAsRoot;
    EXPECT_EQ(nestedAsRoot.Get(Id("AAAAAAAAAAAAAAAAAAAABA"), false), nullptr);
    TableDatabase::SetInstance(dbtest::Make());
    DbTable* second = cache.Get(Id("AAAAAAAAAAAAAAAAAAAAAQ"), false);
    EXPECT_EQ(second, TableDatabase::Instance().TableByName("Kind"));
    // The instance is global, so it is dropped here to keep later tests from seeing this database.
    TableDatabase::ResetInstance();
}
