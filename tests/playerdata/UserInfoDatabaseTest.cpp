// The account: balances with their events and saves, refused spending, experience pinned at
// level 100, counters, and the stat points' working copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/platform/Files.h"
#include "playerdata/UserInfoDatabase.h"
#include "tests/playerdata/PlayerDataFixture.h"

using namespace playerdata_testing;

namespace {

// The tests below count from these balances, so a change here moves their expected numbers. The
// stat row has no points for minion health, which lets a test tell a value read from the save from
// one loaded here.
const char* kAccount = R"({ "table": "UserInfo", "rows": [
  { "$id": "lZncV7xVj0eiJSLQQgrtMQ", "name": "player", "gold": 1000, "gem": 50, "cardPoint": 7, "heart": 5,
    "exp": 0, "stat": [ { "$id": "AAAAAAAAAAAAAAAAAAABAQ", "name": "stat", "damage": 3, "health": 2 } ] } ] })";

class UserInfoDatabaseTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        Load({kAccount});
    }
    UserInfoDatabase& Db() { return UserInfoDatabase::Instance(); }
    bool Saved() const { return engine::Files::Exists(dir->File("Inventory.dat")); }
    // The account as the save file holds it after this frame: a new process reading the file.
    E_UserInfo* SavedAccount() {
        // The order matters: Step writes what is pending, Forget drops the state in memory, Load
        // puts the starting account back, and the bare Instance call brings up the service that
        // reads the file over it. Without a file the starting values would come back, so expect
        // values that differ from them.
        Step();
        Forget();
        Load({kAccount});
        UserInfoDatabase::Instance();
        return E_UserInfo::GetEntity(0);
    }
};

TEST_F(UserInfoDatabaseTest, SpendingExactlyTheBalanceLeavesZeroAndAnnouncesIt) {
    Record("UPDATE_GEM");
    // Ruby is kept in the gem column. The whole balance may be spent, 50 - 50 = 0, and the event
    // carries the new balance, not the amount spent.
    EXPECT_TRUE(Db().UseRuby(50));
    EXPECT_EQ(Db().GetRuby(), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value.AsInt(), 0);
    EXPECT_FALSE(Saved()) << "written at the end of the frame";
    Step();
    EXPECT_TRUE(Saved());
    EXPECT_EQ(SavedAccount()->f_gem(), 0);
}

TEST_F(UserInfoDatabaseTest, SpendingOneMoreThanTheBalanceIsRefusedWithoutEventOrSave) {
    // All three keys are recorded, so an event from any of the refused calls would show up in the
    // list.
    for (const char* key : {"UPDATE_GOLD", "UPDATE_GEM", "UPDATE_CARDPOINT"}) Record(key);
    EXPECT_FALSE(Db().UseRuby(51));
    EXPECT_FALSE(Db().UseGold(1001));
    EXPECT_FALSE(Db().UseCardPoint(8));
    EXPECT_EQ(Db().GetRuby(), 50);
    EXPECT_EQ(Db().GetGold(), 1000);
    EXPECT_EQ(Db().GetCardPoint(), 7);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Saved());
}

TEST_F(UserInfoDatabaseTest, ANegativeSpendIsRefusedAndGrantsNothing) {
    for (const char* key : {"UPDATE_GOLD", "UPDATE_GEM", "UPDATE_CARDPOINT"}) Record(key);
    // A plain subtraction would turn -100 into a grant, 1000 to 1100. The lowest int is tried as
    // well because it cannot be negated without overflow.
    EXPECT_FALSE(Db().UseGold(-100));
    EXPECT_FALSE(Db().UseRuby(-1));
    EXPECT_FALSE(Db().UseCardPoint(std::numeric_limits<int>::min()));
    EXPECT_EQ(Db().GetGold(), 1000);
    EXPECT_EQ(Db().GetRuby(), 50);
    EXPECT_EQ(Db().GetCardPoint(), 7);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Saved());
    // Comes after the checks for no event and no save, so that whatever this accepted call does
    // cannot disturb them.
    EXPECT_TRUE(Db().UseGold(0)) << "spending nothing is allowed";
}

TEST_F(UserInfoDatabaseTest, BalanceSettersAnnounceBeforeTheSaveUnlessDatabaseOnly) {
    Record("UPDATE_GOLD");
    Record("UPDATE_CARDPOINT");
    // Both start at the opposite of what is expected, so a listener that never ran fails the
    // checks.
    bool savedWhenHeard = true;
    int balanceWhenHeard = 0;
    EventManager::Instance().Listen("UPDATE_GOLD", &Scene().CreateObject("header"),
                                    [&](const std::string&, const engine::AnyRef&, const BoxedValue&) {
                                        savedWhenHeard = Saved();
                                        balanceWhenHeard = Db().GetGold();
                                    });
    Db().AddGold(300, false);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value.AsInt(), 1300);
    EXPECT_FALSE(savedWhenHeard);  // the listener runs before the save...
    EXPECT_EQ(balanceWhenHeard, 1300);  // ...and sees the new balance
    Step();
    EXPECT_TRUE(Saved());

    // With the old file gone, finding one after the next Step proves a new write. The flag below
    // silences the event only; the change is still saved.
    std::filesystem::remove(dir->File("Inventory.dat"));
    Db().SetGold(1200, true);  // database only
    EXPECT_EQ(events.size(), 1u);
    Step();
    EXPECT_TRUE(Saved());

    // Unlike spending, adding may take the balance below zero: 7 - 10 = -3.
    Db().AddCardPoint(-10);  // no sign check
    EXPECT_EQ(Db().GetCardPoint(), -3);
    EXPECT_EQ(events.back().key, "UPDATE_CARDPOINT");
    EXPECT_EQ(SavedAccount()->f_gold(), 1200);
}

TEST_F(UserInfoDatabaseTest, HugeGrantsStopAtTheLimitInsteadOfWrapping) {
    // 1000 plus the highest int does not fit, so the sum stops at the highest int; further down,
    // taking 5 from the lowest int stays at the lowest.
    Db().AddGold(std::numeric_limits<int>::max(), true);
    EXPECT_EQ(Db().GetGold(), std::numeric_limits<int>::max());
    Db().SetGold(std::numeric_limits<int>::min(), true);
    EXPECT_FALSE(Db().UseGold(1));
    Db().AddGold(-5, true);
    EXPECT_EQ(Db().GetGold(), std::numeric_limits<int>::min());
}

TEST_F(UserInfoDatabaseTest, ExperiencePinnedAtLevelHundred) {
    struct Case {
        int exp, level;
    };
    // Each pair sits at an edge: 3599 is the last point of level 1 and 3600 the first of level 2,
    // while 3266999 is one short of level 100.
    for (Case c : {Case{0, 1}, Case{3599, 1}, Case{3600, 2}, Case{3266999, 99}}) {
        EXPECT_EQ(Db().CalculateLevel(c.exp), c.level) << c.exp;
        EXPECT_EQ(Db().GetExp(), 0);  // nothing pinned below the threshold
    }
    Db().SetExp(3266000);
    EXPECT_EQ(Db().CalculateExp(100), 3267000);
    EXPECT_EQ(Db().CalculateExp(101), 3330000);
    EXPECT_EQ(Db().CalculateExp(1), 0);
    EXPECT_EQ(Db().GetExp(), 3266000);  // CalculateExp reads the table only

    Record("UPDATE_GOLD");
    Db().AddExp(5000);
    // 3266000 + 5000 is stored as it is, above the 3267000 of level 100. GetExp brings the stored
    // value down, so the raw field has to be read before it. The final check finds the lowered
    // value in the file too.
    EXPECT_EQ(E_UserInfo::GetEntity(0)->f_exp(), 3271000);  // not yet pinned
    EXPECT_EQ(Db().GetExp(), 3267000);
    EXPECT_EQ(Db().GetLevel(), 100);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(SavedAccount()->f_exp(), 3267000);
}

TEST_F(UserInfoDatabaseTest, CountersSaveWithoutEvents) {
    for (const char* key : {"UPDATE_GOLD", "UPDATE_GEM", "UPDATE_CARDPOINT"}) Record(key);
    Db().SetHeart(3);
    Db().SetFreeBoxCount(1);
    Db().SetSilverBoxCount(2);
    Db().SetGoldBoxCount(4);
    EXPECT_TRUE(events.empty());
    E_UserInfo* saved = SavedAccount();
    EXPECT_EQ(saved->f_heart(), 3);
    EXPECT_EQ(saved->f_freeboxCount(), 1);
    EXPECT_EQ(saved->f_silverBoxCount(), 2);
    EXPECT_EQ(saved->f_goldBoxCount(), 4);
    // The service was built anew by SavedAccount, and 3 differs from the starting 5, so it can
    // only come from the file.
    EXPECT_EQ(UserInfoDatabase::Instance().GetHeart(), 3);
}

TEST_F(UserInfoDatabaseTest, StatPointsAreAWorkingCopyReadByLoad) {
    UserStat& stat = Db().Stat();
    EXPECT_EQ(&stat, &Db().m_UserStat);
    EXPECT_EQ(stat.GetStatDamage(), 0);  // nothing before Load
    stat.Load();
    // The getters give the effect of the points, not their number: 3 damage points make 30 and 2
    // health points make 40, so 10 and 20 a point.
    EXPECT_EQ(stat.GetStatDamage(), 30);
    EXPECT_EQ(stat.GetStatHealth(), 40);

    // Copied before the change, so it keeps its own points: 0 for minion health until its own Load
    // reads the row that Save wrote. Two points then read as 100, 50 each.
    UserStat reader = stat;  // another reader over the same row
    stat.MinionHealth += 2;
    EXPECT_TRUE(stat.Save());
    // No Step has run, so the stat points' Save wrote the file itself instead of waiting for the
    // end of the frame.
    EXPECT_TRUE(Saved());
    EXPECT_EQ(reader.GetStatMinionHealth(), 0);
    reader.Load();
    EXPECT_EQ(reader.GetStatMinionHealth(), 100);

    Forget();
    Load({kAccount});
    UserInfoDatabase::Instance().Stat().Load();
    EXPECT_EQ(UserInfoDatabase::Instance().m_UserStat.MinionHealth, 2);  // read back from the file
}

}  // namespace

TEST_F(UserInfoDatabaseTest, ChangesInOneFrameAreWrittenOnceAtItsEnd) {
    // Only differences from this count are checked, so writes made earlier do not matter.
    const uint64_t writes = Database::WriteCount();
    for (int i = 0; i < 50; ++i) Db().AddGold(1);  // fifty pickups in one frame
    Db().SetHeart(4);
    EXPECT_EQ(Database::WriteCount(), writes);
    EXPECT_TRUE(Database::HasUnsavedChanges());
    Step();
    EXPECT_EQ(Database::WriteCount(), writes + 1);
    EXPECT_FALSE(Database::HasUnsavedChanges());
    StepFrames(3);
    EXPECT_EQ(Database::WriteCount(), writes + 1) << "nothing changed: nothing written";
    EXPECT_EQ(SavedAccount()->f_gold(), 1050);
}

TEST_F(UserInfoDatabaseTest, GoingToTheBackgroundOrAnExplicitSaveWritesAtOnce) {
    Db().AddGold(7);
    // No Step follows: the pause itself must write, since an app in the background may get no
    // further frame.
    engine->ApplicationPause(true);
    EXPECT_FALSE(Database::HasUnsavedChanges());
    EXPECT_TRUE(Saved());
    engine->ApplicationPause(false);

    std::filesystem::remove(dir->File("Inventory.dat"));
    Db().AddGold(1);
    EXPECT_TRUE(Db().Save()) << "a paid draw or a purchase saves before it goes on";
    EXPECT_TRUE(Saved());
    EXPECT_FALSE(Database::HasUnsavedChanges());

    // The engine going (quit, the end of a run) writes what is still pending.
    std::filesystem::remove(dir->File("Inventory.dat"));
    Db().AddGold(1);
    // Destroying the engine is the trigger here, with one change still pending and the file
    // removed beforehand.
    engine.reset();
    EXPECT_TRUE(Saved());
    // Puts an engine back in the fixture's member after the reset, so that teardown does not meet
    // an empty pointer. The member shares its name with the namespace, but a name before :: is
    // looked up among namespaces and types only.
    engine = std::make_unique<engine::Engine>();
}
