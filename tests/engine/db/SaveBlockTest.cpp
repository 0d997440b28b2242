/*
 * Tests saving a database to a block of bytes and loading it back. Most tests change a database
 * through its columns, save it, load the block into a second database or the same one, and compare
 * single values or the bytes of another save. Others alter the bytes and expect either a refusal
 * that leaves the database as it was or a complete load. An altered block needs a new checksum,
 * from Reseal or SaveBlockEdit::Build, to get as far as the checks on its content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/db/Crc32.h"
#include "engine/db/TableDatabase.h"
#include "tests/engine/db/DbTestSchema.h"
#include "tests/engine/db/SaveBlockEdit.h"

using namespace engine;
using dbtest::Id;

namespace {
// Rewrites the trailer so a deliberately changed block passes the checksum and reaches the
// deeper checks.
void Reseal(std::vector<uint8_t>& block) {
    // The checksum covers everything but the last four bytes, which hold it with the lowest byte
    // first. The block must have at least four bytes, or the unsigned subtraction wraps around.
    uint32_t crc = Crc32(block.data(), block.size() - 4);
    for (int i = 0; i < 4; ++i) block[block.size() - 4 + i] = uint8_t(crc >> (8 * i));
}

// Floats are compared by their bits because == cannot tell -0.0 from 0.0 and is false for two
// NaNs.
uint32_t FloatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}
}  // namespace

TEST(Crc32Test, KnownValue) {
    const char* text = "123456789";
    // These nine digits are the customary check input for CRC-32, and this is the well-known
    // result. The length of 9 leaves out the string's terminating zero.
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
}

class SaveBlockTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order of their declaration, and
    // the references below are all looked up in this database.
    std::unique_ptr<TableDatabase> db = dbtest::Make();
    DbTable& items = *db->TableByName("Item");
    DbTable& groups = *db->TableByName("Group");
    DbTable& members = *db->TableByName("Member");
    DbTable& parts = *db->TableByName("Part");
    DbTable& kinds = *db->TableByName("Kind");
    IntColumn& level = items.ColumnAs<IntColumn>(Id("AAAAAAAAAAAAAAAAAAACAg"));
    FloatColumn& ratio = items.ColumnAs<FloatColumn>(Id("AAAAAAAAAAAAAAAAAAACAw"));
    BoolColumn& isNew = items.ColumnAs<BoolColumn>(Id("AAAAAAAAAAAAAAAAAAACBA"));
    TextColumn& special = items.ColumnAs<TextColumn>(Id("AAAAAAAAAAAAAAAAAAACBQ"));
    TextColumn& note = items.ColumnAs<TextColumn>(Id("AAAAAAAAAAAAAAAAAAACBg"));
    IntListColumn& grades = items.ColumnAs<IntListColumn>(Id("AAAAAAAAAAAAAAAAAAACBw"));
    TextListColumn& tags = items.ColumnAs<TextListColumn>(Id("AAAAAAAAAAAAAAAAAAACCA"));
    // This is Item's "template" column, which relates to the Kind table.
    RelationColumn& kind = items.ColumnAs<RelationColumn>(Id("AAAAAAAAAAAAAAAAAAACCQ"));
    PictureColumn& icon = items.ColumnAs<PictureColumn>(Id("AAAAAAAAAAAAAAAAAAACCg"));
};

TEST_F(SaveBlockTest, RoundTripOfEveryValueKind) {
    // Row 0: values; row 1: none everywhere it can be; row 2: empties.
    items.RowAt(0)->SetName("한글 name");
    level.Set(0, std::numeric_limits<int32_t>::min());
    ratio.Set(0, -0.0f);
    isNew.Set(0, true);
    special.Set(0, "DAMAGE_0.10,");
    note.Set(0, "note");
    grades.Set(0, MakeIntList({-1, 0, 2147483647}));
    tags.Set(0, MakeTextList({"a", "", "c"}));
    icon.Set(0, PictureRef{"pic"});
    ratio.Set(1, std::numeric_limits<float>::quiet_NaN());
    special.Set(1, std::nullopt);
    // The row file relates this row to Bow, so the null has to be set here.
    kind.Set(1, nullptr);
    // The row file holds two items, so the new one gets index 2, which the calls below use.
    DbEntity* empty = items.NewRow();
    empty->SetName("");
    special.Set(2, "");
    grades.Set(2, MakeIntList());
    tags.Set(2, MakeTextList());
    ratio.Set(2, 1.0e-40f);  // subnormal

    std::vector<uint8_t> block = db->Save();
    // This database has only the two items of the row file, so the load must also create the third
    // row, under its saved id.
    auto other = dbtest::Make();
    other->Load(block);
    DbTable& t = *other->TableByName("Item");
    ASSERT_EQ(t.Count(), 3);
    EXPECT_EQ(other->Save(), block);
    EXPECT_EQ(t.RowAt(0)->Name(), "한글 name");
    EXPECT_EQ(t.RowAt(2)->Id(), empty->Id());
    // The fixture's references belong to db, so the same columns are looked up by id in the loaded
    // database.
    auto& l = t.ColumnAs<IntColumn>(level.Id());
    auto& r = t.ColumnAs<FloatColumn>(ratio.Id());
    auto& s = t.ColumnAs<TextColumn>(special.Id());
    auto& g = t.ColumnAs<IntListColumn>(grades.Id());
    auto& tg = t.ColumnAs<TextListColumn>(tags.Id());
    auto& k = t.ColumnAs<RelationColumn>(kind.Id());
    EXPECT_EQ(l.Get(0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(FloatBits(r.Get(0)), FloatBits(-0.0f));
    EXPECT_EQ(FloatBits(r.Get(1)), FloatBits(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(FloatBits(r.Get(2)), FloatBits(1.0e-40f));
    EXPECT_EQ(s.Get(0), OptText("DAMAGE_0.10,"));
    EXPECT_EQ(s.Get(1), std::nullopt);
    EXPECT_EQ(s.Get(2), OptText(""));
    EXPECT_EQ(*g.Get(0), (std::vector<int32_t>{-1, 0, 2147483647}));
    // Row 1 was never given a list and reads back as null, while row 2 reads back as a list with
    // no elements; the block has to keep the two apart.
    EXPECT_EQ(g.Get(1), nullptr);
    ASSERT_TRUE(g.Get(2));
    EXPECT_TRUE(g.Get(2)->empty());
    EXPECT_EQ(*tg.Get(0), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(tg.Get(1), nullptr);
    EXPECT_TRUE(tg.Get(2) && tg.Get(2)->empty());
    // The relation must lead to the Kind row of the database that was loaded, not to the one in
    // db.
    EXPECT_EQ(k.Get(0), other->TableByName("Kind")->RowByName("Sword"));
    EXPECT_EQ(k.Get(1), nullptr);
    EXPECT_TRUE(t.ColumnAs<BoolColumn>(isNew.Id()).Get(0));
    EXPECT_EQ(t.ColumnAs<PictureColumn>(icon.Id()).Get(0).name, "pic");
}

TEST_F(SaveBlockTest, NestedRowsRoundTripInOrder) {
    DbEntity* b = groups.RowByName("B");
    // Group B starts without members, so its list will hold exactly b1 and b2, in the order they
    // are made here.
    DbEntity* m1 = members.NewNestedRow(*b);
    m1->SetName("b1");
    members.NewNestedRow(*b)->SetName("b2");
    parts.NewNestedRow(*m1)->SetName("bp");
    members.Factory().NewEntity(members)->SetName("orphan");  // constructed without an owner
    auto other = dbtest::Make();
    other->Load(db->Save());
    DbTable& g = *other->TableByName("Group");
    auto& list = g.ColumnAs<NestedColumn>(Id("AAAAAAAAAAAAAAAAAAADAg"));
    const NestedRows* rows = list.Get(g.RowByName("B")->RowIndex());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0]->Name(), "b1");
    EXPECT_EQ((*rows)[1]->Name(), "b2");
    EXPECT_EQ((*rows)[0]->GetRelation("Group"), g.RowByName("B"));
    // Follows the second level: the part's link must reach the very member object that the group's
    // list holds.
    EXPECT_EQ(other->TableByName("Part")->RowByName("bp")->GetRelation("Member"), (*rows)[0]);
    EXPECT_EQ(other->TableByName("Member")->RowByName("orphan")->GetRelation("Group"), nullptr);
    EXPECT_EQ(other->Save(), db->Save());
}

TEST_F(SaveBlockTest, LoadKeepsTheObjectsOfSurvivingIdsAndDropsTheRest) {
    // The block is taken before the changes below, so loading it has to undo an added row, a
    // changed value and a deletion.
    std::vector<uint8_t> block = db->Save();
    DbEntity* first = items.RowAt(0);
    DbEntity* second = items.RowAt(1);
    DbEntity* added = items.NewRow();
    level.Set(0, 99);
    items.Delete({second});
    db->Load(block);
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(items.RowAt(0), first);  // the same object, its value restored
    EXPECT_EQ(level.Get(0), 3);
    EXPECT_TRUE(added->IsDeleted());  // not in the block: deleted, still a valid object
    EXPECT_FALSE(items.RowAt(1)->IsDeleted());
    // The deleted object can still be asked for its id; the row that replaces it has the same id
    // but is a new object.
    EXPECT_EQ(items.RowAt(1)->Id(), second->Id());
    EXPECT_NE(items.RowAt(1), second);  // the deleted object does not come back
    EXPECT_EQ(db->Save(), block);
}

TEST_F(SaveBlockTest, LoadFollowsTheSavedRowOrder) {
    DbEntity* a = items.RowAt(0);
    DbEntity* b = items.RowAt(1);
    auto other = dbtest::Make();
    // Both databases come from the same JSON, so their rows have equal ids. Deleting the first row
    // and making it again under its old id puts it behind the other.
    DbTable& t = *other->TableByName("Item");
    t.Delete({t.RowAt(0)});
    t.Factory().NewEntity(t, a->Id());  // now in the order b, a
    other->Load(db->Save());
    EXPECT_EQ(t.RowAt(0)->Id(), a->Id());
    EXPECT_EQ(t.RowAt(1)->Id(), b->Id());
    EXPECT_EQ(t.RowAt(0)->RowIndex(), 0);
}

TEST_F(SaveBlockTest, DesignTablesAreNotSavedAndNotTouched) {
    std::vector<uint8_t> block = db->Save();
    kinds.RowAt(0)->SetName("Renamed");
    db->Load(block);
    // Kind has "save": false in the schema, so the block does not carry its rows. Had the load
    // touched them, the name would be Sword again.
    EXPECT_EQ(kinds.RowAt(0)->Name(), "Renamed");
}

class SaveBlockRefusalTest : public SaveBlockTest {
protected:
    // Loads a block that must be refused and checks that db is left exactly as it was. Only
    // SaveBlockError is caught, so any other exception fails the test.
    void ExpectRefused(const std::vector<uint8_t>& block, const char* what) {
        std::vector<uint8_t> before = db->Save();
        std::string kindsBefore = kinds.RowAt(0)->Name();
        // The row file gives this row level 3, so if a block with that value were partly loaded
        // before the refusal, the checks at the end would show it.
        level.Set(0, 1234);
        before = db->Save();
        try {
            db->Load(block);
            ADD_FAILURE() << what << ": accepted";
        } catch (const SaveBlockError& e) {
            EXPECT_NE(std::string(e.what()).find("save block refused"), std::string::npos) << e.what();
        }
        EXPECT_EQ(db->Save(), before) << what;
        EXPECT_EQ(level.Get(0), 1234) << what;
    }
};

TEST_F(SaveBlockRefusalTest, DamagedTruncatedAndForeignBlocks) {
    std::vector<uint8_t> good = db->Save();
    auto flipped = good;
    // The checksum is left as it was, and a CRC detects every single-bit change.
    flipped[good.size() / 2] ^= 0x10;
    ExpectRefused(flipped, "flipped bit");
    ExpectRefused(std::vector<uint8_t>(good.begin(), good.end() - 1), "truncated by one byte");
    // Ten bytes end inside the table count, which takes bytes 8 to 11.
    ExpectRefused(std::vector<uint8_t>(good.begin(), good.begin() + 10), "truncated to 10 bytes");
    ExpectRefused({}, "empty");
    std::string foreign = "{\"not\": \"a save block\"}";
    ExpectRefused(std::vector<uint8_t>(foreign.begin(), foreign.end()), "foreign");
    auto version = good;
    version[4] = 2;
    // Without a new checksum the block would be refused for that reason, and the version byte
    // would not be tested.
    Reseal(version);
    ExpectRefused(version, "newer version");
    auto longer = good;
    // The extra byte goes in front of the four checksum bytes, so it counts as content left over
    // after the last table.
    longer.insert(longer.end() - 4, uint8_t(0));
    Reseal(longer);
    ExpectRefused(longer, "trailing bytes");
}

TEST_F(SaveBlockRefusalTest, CheckedContentBehindAValidChecksum) {
    // A block that relates to a design row the database does not hold.
    {
        auto source = dbtest::Make();
        DbTable& k = *source->TableByName("Kind");
        // The new Kind row exists only in source. Kind is not saved, so the block carries just its
        // id in the relation, and db has no row to match it.
        DbEntity* extra = k.Factory().NewEntity(k, Id("AAAAAAAAAAAAAAAAAAAQAw"));
        source->TableByName("Item")->ColumnAs<RelationColumn>(kind.Id()).Set(0, extra);
        ExpectRefused(source->Save(), "relation to an unknown row");
    }
    // A column saved under another kind than it holds.
    {
        auto block = db->Save();
        // The first table saved is Item; its second column (level, kind int = 2) follows the
        // header (12 bytes), the table id (16), the column count (4) and the first column (17).
        size_t kindAt = 12 + 16 + 4 + 17 + 16;
        // The last 16 steps over the column's own id, which makes the offset 65. The assertion
        // stops the test if the schema or the layout moves, before some other byte is overwritten.
        ASSERT_EQ(block[kindAt], uint8_t(ColumnKind::Int));
        // Int and float values both take four bytes, so the rest of the block still reads
        // correctly and it is the comparison of kinds that has to refuse it.
        block[kindAt] = uint8_t(ColumnKind::Float);
        Reseal(block);
        ExpectRefused(block, "kind mismatch");
    }
    // Two rows with one id.
    {
        auto source = dbtest::Make();
        DbTable& t = *source->TableByName("Item");
        auto block = source->Save();
        auto firstId = t.RowAt(0)->Id().Bytes();
        auto secondId = t.RowAt(1)->Id().Bytes();
        // Finds the second row's id in the bytes and overwrites it with the first row's id of the
        // same length, so nothing else in the block shifts.
        auto at = std::search(block.begin(), block.end(), secondId.begin(), secondId.end());
        ASSERT_NE(at, block.end());
        std::copy(firstId.begin(), firstId.end(), at);
        Reseal(block);
        ExpectRefused(block, "duplicate row id");
    }
}

TEST_F(SaveBlockTest, UnknownColumnsAndTablesAreSkipped) {
    // Replacing zero characters at the found position inserts the text there. The search includes
    // the id because Kind has an icon column too. The new column stands before icon, so a reader
    // that failed to step over its value would misread what follows.
    const std::string extended = std::string(dbtest::kSchema).replace(
        std::string(dbtest::kSchema).find(R"({ "name": "icon", "id": "AAAAAAAAAAAAAAAAAAACCg")"), 0,
        R"({ "name": "extra", "id": "AAAAAAAAAAAAAAAAAAACCw", "kind": "textList" }, )");
    auto newer = TableDatabase::FromJson(extended, {dbtest::kRows, dbtest::kItems, dbtest::kGroups});
    // A list with an element gives the reader real bytes to skip.
    newer->TableByName("Item")->ColumnAs<TextListColumn>(Id("AAAAAAAAAAAAAAAAAAACCw")).Set(0, MakeTextList({"x"}));
    newer->TableByName("Item")->ColumnAs<IntColumn>(level.Id()).Set(0, 42);
    db->Load(newer->Save());
    EXPECT_EQ(level.Get(0), 42);
}

// Mutated blocks never crash the reader and never leave a partial load behind.
TEST_F(SaveBlockTest, MutatedBlocksAreRefusedWholeOrLoadedWhole) {
    DbEntity* b = groups.RowByName("B");
    for (int i = 0; i < 5; ++i) members.NewNestedRow(*b)->SetName("m" + std::to_string(i));
    // Adds rows with lists and with notes that are present or null by turns, so that edits can hit
    // lengths and presence bytes as well as plain values.
    for (int i = 0; i < 10; ++i) {
        DbEntity* row = items.NewRow();
        grades.Set(row->RowIndex(), MakeIntList({i, i + 1}));
        tags.Set(row->RowIndex(), MakeTextList({"t" + std::to_string(i)}));
        note.Set(row->RowIndex(), i % 2 ? OptText("n") : std::nullopt);
    }
    const std::vector<uint8_t> good = db->Save();
    // The fixed seed makes a failing round repeatable.
    RandomGenerator random(2024);
    auto target = dbtest::Make();
    auto again = dbtest::Make();
    const std::vector<uint8_t> before = target->Save();
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> block = good;
        // The upper bound of Range is exclusive, as its use for indexes below requires: this gives
        // one to three edits, and the switch gets 0 to 3.
        int edits = random.Range(1, 4);
        // An edit removes at most one byte and needs more than eight to begin with, so at least
        // eight remain, enough for Reseal.
        for (int e = 0; e < edits && block.size() > 8; ++e) {
            size_t at = static_cast<size_t>(random.Range(0, static_cast<int>(block.size())));
            switch (random.Range(0, 4)) {
                case 0: block[at] ^= uint8_t(1u << random.Range(0, 8)); break;
                case 1: block[at] = uint8_t(random.Range(0, 256)); break;
                case 2: block.erase(block.begin() + static_cast<long>(at)); break;
                case 3: block.insert(block.begin() + static_cast<long>(at), uint8_t(random.Range(0, 256))); break;
            }
        }
        // Half the rounds get a valid checksum so the structural checks are exercised.
        if (round % 2) Reseal(block);
        try {
            target->Load(block);
            ++accepted;
            // An accepted block is loaded whole: what is saved again loads to the same state.
            std::vector<uint8_t> after = target->Save();
            // Nothing resets this database between rounds; a load replaces its saved rows, so what
            // an earlier round left must not show.
            again->Load(after);
            ASSERT_EQ(again->Save(), after);
            // Puts the starting state back, because a refusal in a later round is compared with
            // it.
            target->Load(before);
        } catch (const SaveBlockError&) {
            ASSERT_EQ(target->Save(), before) << "round " << round;
        }
    }
    // Asks only for some refusal, since an edit can leave the block unchanged, for instance by
    // writing the value a byte already had.
    EXPECT_LT(accepted, 3000);
}

// Blocks laid out otherwise than this build writes them: tables in every order, owner links left
// out (they follow from the owners' lists), loaded over a database whose own lists name rows the
// block lacks. Each loads whole into a database that holds together.
TEST_F(SaveBlockTest, ReorderedTablesAndDroppedOwnerLinksLoadConsistently) {
    DbEntity* b = groups.RowByName("B");
    for (int i = 0; i < 3; ++i) members.NewNestedRow(*b)->SetName("b" + std::to_string(i));
    parts.NewNestedRow(*members.RowByName("b1"))->SetName("pb");
    const std::vector<uint8_t> good = db->Save();
    // Lists each nested row with its owner in table order, such as "b1<B" or "pb<b1", with "-" for
    // a row without one, so that two databases can be compared by name.
    auto ownerNames = [](TableDatabase& d) {
        std::vector<std::string> out;
        for (const char* nested : {"Member", "Part"}) {
            DbTable& t = *d.TableByName(nested);
            for (int i = 0; i < t.Count(); ++i) {
                DbEntity* owner = t.OwnerLink()->Get(i);
                out.push_back(t.RowAt(i)->Name() + "<" + (owner ? owner->Name() : "-"));
            }
        }
        return out;
    };
    const std::vector<std::string> expected = ownerNames(*db);
    // These are the relation columns that point from a member to its group and from a part to its
    // member.
    const auto memberLink = Id("AAAAAAAAAAAAAAAAAAAEAg").Bytes(), partLink = Id("AAAAAAAAAAAAAAAAAAAFAg").Bytes();
    const std::vector<std::vector<uint8_t>> links = {std::vector<uint8_t>(memberLink.begin(), memberLink.end()),
                                                     std::vector<uint8_t>(partLink.begin(), partLink.end())};
    int loads = 0;
    // The bits of drop choose the columns to leave out: 0 none, 1 the member's link, 2 the part's
    // link, 3 both.
    for (int drop = 0; drop < 4; ++drop) {
        // Starts from the full block again each time, so a column dropped in one pass is back in
        // the next.
        dbtest::SaveBlockEdit edit(good);
        for (int l = 0; l < 2; ++l)
            if (drop & (1 << l)) edit.DropColumn(links[static_cast<size_t>(l)]);
        std::vector<size_t> order(edit.tables.size());
        // The order must start ascending, because next_permutation returns false after the last
        // arrangement and would otherwise miss the earlier ones.
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        do {
            SCOPED_TRACE("drop " + std::to_string(drop) + ", order " + std::to_string(order[0]) + std::to_string(order[1]) +
                         std::to_string(order[2]) + std::to_string(order[3]));
            dbtest::SaveBlockEdit shuffled = edit;
            // Copies out of the unshuffled edit, so each order is applied to the saved layout and
            // not to the one before.
            for (size_t i = 0; i < order.size(); ++i) shuffled.tables[i] = edit.tables[order[i]];
            // The target's own rows: members and parts the block does not hold, listed by their owners.
            auto target = dbtest::Make();
            DbTable& tg = *target->TableByName("Group");
            DbTable& tm = *target->TableByName("Member");
            // Even numbers go to group A and odd ones to B, so stale1, which gets a part below, is
            // in B's list.
            for (int i = 0; i < 4; ++i) tm.NewNestedRow(*tg.RowAt(i % 2))->SetName("stale" + std::to_string(i));
            target->TableByName("Part")->NewNestedRow(*tm.RowByName("stale1"))->SetName("stalePart");
            target->Load(shuffled.Build());
            ++loads;
            EXPECT_EQ(target->CheckConsistency(), "");
            EXPECT_EQ(ownerNames(*target), expected);
        } while (std::next_permutation(order.begin(), order.end()));
    }
    // Four tables are saved, which makes 24 orders for each of the four drop values, 96 loads in
    // all.
    EXPECT_EQ(loads, 4 * 24);
}
