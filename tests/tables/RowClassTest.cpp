/*
 * Checks the typed row classes of the game tables against a small database loaded from JSON. The
 * fixture loads the same rows before each test and resets the database instance afterwards, so a
 * test may add, change or delete rows freely. Rows are reached through static lookups and searches
 * on the row class, then read and written through f_ accessors that work on the table's cells. The
 * later tests cover changes made during a search, construction, deletion, replacing the whole
 * database, and the link from each table to its row class.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/platform/Assets.h"
#include "tables/AllTables.h"
#include "tests/support/TestSupport.h"

using engine::EntityId;

namespace {
// Row order matters, because the tests look rows up by index as well as by name. Gaps matter too:
// "other" has no stat list, Club has no projectiles and Loose has no template, which gives the
// tests their "none" cases. In the inventory, Sword and Club share uniqueness 1 with levels 2 and
// 5, while Loose is alone with uniqueness 3 and level 1.
const char* kRows[] = {
    R"({ "table": "UserInfo", "rows": [
      { "$id": "lZncV7xVj0eiJSLQQgrtMQ", "name": "player", "gold": 500, "stat": [
        { "$id": "AAAAAAAAAAAAAAAAAAABAQ", "name": "stat", "damage": 3 } ] },
      { "$id": "AAAAAAAAAAAAAAAAAAABAg", "name": "other" } ] })",
    R"({ "table": "WeaponTemplate", "rows": [
      { "$id": "AAAAAAAAAAAAAAAAAAACAQ", "name": "Sword", "damage": 10, "prefab": "Sword", "projectiles": [
        { "$id": "AAAAAAAAAAAAAAAAAAADAQ", "name": "p0", "uniqueness": 0, "prefab": "Arrow0" },
        { "$id": "AAAAAAAAAAAAAAAAAAADAg", "name": "p1", "uniqueness": 1, "prefab": "Arrow1" } ] },
      { "$id": "AAAAAAAAAAAAAAAAAAACAg", "name": "Club" } ] })",
    R"({ "table": "WeaponInventory", "rows": [
      { "$id": "AAAAAAAAAAAAAAAAAAAEAQ", "name": "Sword", "template": "Sword", "level": 2, "uniqueness": 1 },
      { "$id": "AAAAAAAAAAAAAAAAAAAEAg", "name": "Club", "template": "Club", "level": 5, "uniqueness": 1 },
      { "$id": "AAAAAAAAAAAAAAAAAAAEAw", "name": "Loose", "level": 1, "uniqueness": 3 } ] })",
};

class RowClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LoadGameDatabase({kRows[0], kRows[1], kRows[2]});
    }
    // Row pointers and list pointers taken in a test must not be kept beyond it, since the next
    // test loads its own database.
    void TearDown() override { engine::TableDatabase::ResetInstance(); }
};
}  // namespace

TEST_F(RowClassTest, PropertiesReadAndWriteTheCells) {
    E_UserInfo* account = E_UserInfo::GetEntity(EntityId::FromText("lZncV7xVj0eiJSLQQgrtMQ"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->f_name(), "player");
    EXPECT_EQ(account->f_gold(), 500);
    // Writes through one pointer and reads back through a fresh lookup by index, so 500 + 1 = 501
    // shows that the value lives in the table and not in a copy.
    account->f_gold(account->f_gold() + 1);
    EXPECT_EQ(E_UserInfo::GetEntity(0)->f_gold(), 501);
    // A cell the JSON leaves out reads as nullopt, which is distinct from an empty string.
    EXPECT_EQ(account->f_username(), std::nullopt);
    account->f_username("me");
    EXPECT_EQ(account->f_username(), "me");
    EXPECT_EQ(E_UserInfo::GetEntity(std::string("other")), E_UserInfo::GetEntity(1));
    // Valid indexes are 0 and 1 here; one past the end gives null instead of throwing, as does an
    // unknown name.
    EXPECT_EQ(E_UserInfo::GetEntity(2), nullptr);
    EXPECT_EQ(E_UserInfo::GetEntity(std::string("nobody")), nullptr);
    EXPECT_EQ(E_UserInfo::CountEntities(), 2);
    EXPECT_EQ(E_UserInfo::MetaDefault()->Name(), "UserInfo");
    EXPECT_EQ(E_stat::MetaDefault(), engine::TableDatabase::Instance().TableByName("stat"));
}

TEST_F(RowClassTest, NestedRowsAreNoneOrTheSameRefilledList) {
    E_UserInfo* account = E_UserInfo::GetEntity(0);
    std::vector<E_stat*>* stats = account->f_stat();
    ASSERT_TRUE(stats);
    ASSERT_EQ(stats->size(), 1u);
    EXPECT_EQ((*stats)[0]->f_damage(), 3);
    EXPECT_EQ((*stats)[0]->f_UserInfo(), account);
    stats->clear();  // a caller may change the list; the next read refills it
    // This read has to come before the size check, because it is the call that refills the cleared
    // list. The equal pointer shows that the same vector is reused, so a caller who needs a stable
    // copy must make one.
    EXPECT_EQ(account->f_stat(), stats);
    EXPECT_EQ(stats->size(), 1u);
    E_UserInfo* other = E_UserInfo::GetEntity(1);
    EXPECT_EQ(other->f_stat(), nullptr);  // none, not an empty list
    E_stat* added = E_stat::NewEntity(other);
    ASSERT_TRUE(other->f_stat());
    EXPECT_EQ(other->f_stat()->front(), added);
    EXPECT_EQ(added->f_UserInfo(), other);
    // NewEntity on a nested row class insists on an owner, unlike the plain constructor, which
    // accepts having none.
    EXPECT_THROW(E_stat::NewEntity(nullptr), engine::DbError);

    E_WeaponTemplate* sword = E_WeaponTemplate::GetEntity(std::string("Sword"));
    ASSERT_TRUE(sword->f_projectiles());
    EXPECT_EQ(sword->f_projectiles()->at(1)->f_prefab().name, "Arrow1");
    EXPECT_EQ(E_WeaponTemplate::GetEntity(std::string("Club"))->f_projectiles(), nullptr);
}

TEST_F(RowClassTest, RelationsGiveTheRelatedRowOrNone) {
    E_WeaponInventory* loose = E_WeaponInventory::GetEntity(2);
    EXPECT_EQ(loose->f_template(), nullptr);
    E_WeaponTemplate* club = E_WeaponTemplate::GetEntity(1);
    loose->f_template(club);
    EXPECT_EQ(loose->f_template(), club);
    // The untyped cell holds the related row as a base DbEntity pointer, so the typed setter and
    // the generic access agree on one value.
    EXPECT_EQ(std::get<engine::DbEntity*>(loose->GetCell("template")), club);
    EXPECT_EQ(loose->GetRelation("template"), club);
}

TEST_F(RowClassTest, FindEntitiesAppendsAndNeverClears) {
    auto grade1 = [](E_WeaponInventory& w) { return w.f_uniqueness() == 1; };
    // Loose does not match the filter, so it can only stay at the front if the search appends: 1
    // row + 2 matches = 3, and a second search makes 5.
    std::vector<E_WeaponInventory*> result = {E_WeaponInventory::GetEntity(2)};
    E_WeaponInventory::FindEntities(grade1, result);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0]->f_name(), "Loose");
    EXPECT_EQ(result[1]->f_name(), "Sword");
    E_WeaponInventory::FindEntities(grade1, result);
    EXPECT_EQ(result.size(), 5u);  // asked twice: every match twice
    EXPECT_EQ(E_WeaponInventory::FindEntities().size(), 3u);
    // A negative result puts the first argument first. For Club and Sword this gives 2 - 5 = -3,
    // so the higher level leads.
    auto byLevelDown = [](E_WeaponInventory& a, E_WeaponInventory& b) { return b.f_level() - a.f_level(); };
    auto sorted = E_WeaponInventory::FindEntities(nullptr, byLevelDown);
    EXPECT_EQ(sorted[0]->f_name(), "Club");
    EXPECT_EQ(sorted[2]->f_name(), "Loose");
    EXPECT_TRUE(E_WeaponInventory::FindEntities([](E_WeaponInventory&) { return false; }).empty());
}

TEST_F(RowClassTest, AFilterMaySearchTheSameTableAgain) {
    // Keeps the rows whose level is the highest of their grade: the filter searches the table too.
    auto topOfItsGrade = [](E_WeaponInventory& w) {
        // For Sword this finds Club (same uniqueness, 5 > 2), so Sword is dropped. Club and Loose
        // find nothing above them and are kept. The inner search must not disturb the walk that is
        // calling it.
        auto sameGrade = E_WeaponInventory::FindEntities(
            [&](E_WeaponInventory& o) { return o.f_uniqueness() == w.f_uniqueness() && o.f_level() > w.f_level(); });
        return sameGrade.empty();
    };
    auto tops = E_WeaponInventory::FindEntities(topOfItsGrade);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0]->f_name(), "Club");
    EXPECT_EQ(tops[1]->f_name(), "Loose");
    // The same from a sort that searches while it compares.
    auto byRank = [](E_WeaponInventory& a, E_WeaponInventory& b) {
        // Ranks a row by how many rows have a higher level: Club 0, Sword 1, Loose 2. Comparing
        // Club with Sword gives 0 - 1 = -1, so Club comes first.
        return static_cast<int>(E_WeaponInventory::FindEntities([&](E_WeaponInventory& o) { return o.f_level() > a.f_level(); }).size()) -
               static_cast<int>(E_WeaponInventory::FindEntities([&](E_WeaponInventory& o) { return o.f_level() > b.f_level(); }).size());
    };
    auto ranked = E_WeaponInventory::FindEntities(nullptr, byRank);
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0]->f_name(), "Club");
    EXPECT_EQ(ranked[2]->f_name(), "Loose");
}

TEST_F(RowClassTest, AFilterThatAddsOrDeletesRowsSeesTheRowsThereWereWhenItStarted) {
    int calls = 0;
    auto adds = E_WeaponInventory::FindEntities([&](E_WeaponInventory&) {
        ++calls;
        E_WeaponInventory::NewEntity()->f_name("Added");  // grows the list being walked
        return true;
    });
    // The filter runs for the 3 original rows only; the 3 it adds are in the table afterwards,
    // making 6, but are neither visited nor returned.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(adds.size(), 3u);
    EXPECT_EQ(E_WeaponInventory::CountEntities(), 6);

    E_WeaponInventory* club = E_WeaponInventory::GetEntity(std::string("Club"));
    auto kept = E_WeaponInventory::FindEntities([&](E_WeaponInventory& w) {
        // Sword stands before Club, so Club is deleted before the walk reaches it. The filter
        // accepts whatever it is given, so only the search itself can leave Club out.
        if (w.f_name() == "Sword") E_WeaponInventory::MetaDefault()->Delete({club});
        return true;
    });
    for (E_WeaponInventory* w : kept) EXPECT_FALSE(w->IsDeleted());
    EXPECT_EQ(kept.size(), 5u);  // the six rows less the one deleted on the way
    // Each filter call adds a row, yet the search must still reach Loose and return a usable
    // pointer to it.
    EXPECT_EQ(E_WeaponInventory::FindEntity([&](E_WeaponInventory& w) {
                  E_WeaponInventory::NewEntity();
                  return w.f_name() == "Loose";
              })->f_name(),
              "Loose");
}

TEST_F(RowClassTest, FindEntityAndForEachEntity) {
    EXPECT_EQ(E_WeaponInventory::FindEntity()->f_name(), "Sword");
    EXPECT_EQ(E_WeaponInventory::FindEntity([](E_WeaponInventory& w) { return w.f_level() == 5; })->f_name(), "Club");
    EXPECT_EQ(E_PlayData::FindEntity(), nullptr);  // empty table
    std::string order;
    // The arguments are action, filter and comparison. The filter drops Loose (level 1), and the
    // comparison then puts Club (5) before Sword (2).
    E_WeaponInventory::ForEachEntity([&](E_WeaponInventory& w) { order += w.f_name() + ","; },
                                     [](E_WeaponInventory& w) { return w.f_level() > 1; },
                                     [](E_WeaponInventory& a, E_WeaponInventory& b) { return b.f_level() - a.f_level(); });
    EXPECT_EQ(order, "Club,Sword,");
}

TEST_F(RowClassTest, ConstructorsAddRows) {
    int before = E_WeaponInventory::CountEntities();
    E_WeaponInventory* fresh = new E_WeaponInventory();
    EXPECT_EQ(E_WeaponInventory::CountEntities(), before + 1);
    // Constructing the row already adds it to the table, at the end, so its index equals the count
    // taken before.
    EXPECT_EQ(E_WeaponInventory::GetEntity(before), fresh);
    EXPECT_FALSE(fresh->Id().IsNone());
    EXPECT_EQ(fresh->f_special(), "");  // the column default of a new row
    EXPECT_FALSE(fresh->f_isUsing());

    EntityId id = EntityId::FromText("AAAAAAAAAAAAAAAAAAAFAQ");
    E_WeaponInventory* withId = new E_WeaponInventory(id);
    EXPECT_EQ(withId->Id(), id);
    EXPECT_EQ(withId->f_special(), std::nullopt);  // no on-create defaults
    EXPECT_EQ(E_WeaponInventory::GetEntity(id), withId);
    // A duplicate id is refused, and the count checked next shows that the failed construction
    // leaves no row behind.
    EXPECT_THROW(new E_WeaponInventory(id), engine::DbError);
    EXPECT_EQ(E_WeaponInventory::CountEntities(), before + 2);
    // The cast selects the constructor that takes a table; a bare nullptr would not name the
    // overload.
    EXPECT_THROW(new E_WeaponInventory(static_cast<engine::DbTable*>(nullptr)), engine::DbError);

    // A nested row class constructed directly gets no owner.
    E_Mission* loose = new E_Mission();
    EXPECT_EQ(loose->f_MissionData(), nullptr);
    E_WeaponInventory* viaNew = E_WeaponInventory::NewEntity();
    EXPECT_EQ(viaNew->f_special(), "");
}

TEST_F(RowClassTest, DeletedRowsAreMarkedAndRefuseReads) {
    E_WeaponInventory* club = E_WeaponInventory::GetEntity(1);
    E_WeaponInventory::MetaDefault()->Delete({club});
    EXPECT_TRUE(club->IsDeleted());
    // The pointer stays usable for IsDeleted and Name after deletion, while reading a column
    // throws.
    EXPECT_EQ(club->Name(), "Club");
    EXPECT_THROW(club->f_level(), engine::DbError);
    EXPECT_EQ(E_WeaponInventory::CountEntities(), 2);
}

TEST_F(RowClassTest, CachesFetchTheCurrentTablesAfterTheDatabaseIsReplaced) {
    // Fetching the column before the reload gives any cached lookup a chance to go stale. The old
    // pointer is not dereferenced later, since its table belongs to the replaced database.
    engine::IntColumn* gold = &E_UserInfo::_f_gold();
    testing_support::LoadGameDatabase({kRows[0]});
    EXPECT_EQ(E_UserInfo::MetaDefault(), engine::TableDatabase::Instance().TableByName("UserInfo"));
    EXPECT_EQ(E_UserInfo::GetEntity(0)->f_gold(), 500);
    EXPECT_EQ(&E_UserInfo::_f_gold().Table(), E_UserInfo::MetaDefault());
    (void)gold;
}

TEST_F(RowClassTest, EveryTableMakesRowsOfItsRowClass) {
    auto& db = engine::TableDatabase::Instance();
    ASSERT_EQ(db.Tables().size(), 25u);
    int nested = 0;
    for (engine::DbTable* table : db.Tables()) {
        EXPECT_EQ(table->RowClass(), "E_" + table->Name());
        ASSERT_TRUE(engine::RowFactories::Find(table->RowClass())) << table->Name();
        // Besides giving an object to inspect, this leaves a row in each table, which the finders
        // at the end depend on because the fixture loads none for theirs.
        engine::DbEntity* row = table->NewRow();
        // Dereferencing yields the dynamic type of the row. The text of typeid names varies
        // between compilers and may be mangled, so the class name is searched for within it and
        // not compared whole.
        std::string type = typeid(*row).name();
        EXPECT_NE(type.find(table->RowClass()), std::string::npos) << table->Name() << " made " << type;
        nested += table->IsNested() ? 1 : 0;
    }
    EXPECT_EQ(nested, 5);
    // The typed finders accept them.
    EXPECT_TRUE(E_MissionDaily::FindEntity());
    EXPECT_TRUE(E_EnemyInfo::FindEntity());
}
