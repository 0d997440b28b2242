/*
 * Checks when the save file is read, what a save writes, and what happens to a file that cannot be
 * loaded or written. Services made in one test share the static load state and the tables in
 * memory. Fresh() resets both but leaves the folder on disk alone, which makes the next service
 * behave like one in a new process. The account's gold is the marker that tells defaults, file and
 * memory apart, so the order of setting, saving and calling Fresh() carries the meaning of each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/platform/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "foundation/ScreenNotices.h"
#include "playerdata/Database.h"
#include "tables/AllTables.h"
#include "tests/support/TestSupport.h"

namespace {
// Gold 100 is the default value: finding it after Initialize() means that no file was taken over.
const char* kAccount = R"({ "table": "UserInfo", "rows": [
  { "$id": "lZncV7xVj0eiJSLQQgrtMQ", "name": "player", "gold": 100 } ] })";
const char* kWeapons = R"({ "table": "WeaponInventory", "rows": [] })";

// An empty derived type through which the tests create several services of the same base.
class TestService : public Database {};

class DatabaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed clock makes the name of a file kept aside predictable, as its ending is this
        // time in seconds.
        engine::Clock::Set(std::make_shared<engine::FakeClock>(1700000000.0));
        Database::ResetLoadStateForTests();
        Fresh();
    }
    void TearDown() override {
        Database::ResetLoadStateForTests();
        engine::TableDatabase::ResetInstance();
        engine::Clock::Set(nullptr);
        EngineTest::TearDown();
    }
    // A new process: the defaults in memory, nothing read yet.
    void Fresh() {
        // Loads the defaults over whatever is in memory. Row pointers from before this call must
        // not be used again.
        testing_support::LoadGameDatabase({kAccount, kWeapons});
        Database::ResetLoadStateForTests();
    }
    // Looks the row up at each call, so it stays right after Fresh() has replaced the tables.
    static E_UserInfo* Account() { return E_UserInfo::GetEntity(0); }
    std::string SavePath() const { return dir->File("Inventory.dat"); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir->Path()))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared. Subfolders were already left out.
        std::sort(names.begin(), names.end());
        return names;
    }
};
}  // namespace

TEST_F(DatabaseTest, FirstStartWithoutAFileThenTheFirstSaveCreatesIt) {
    TestService first;
    first.Initialize();
    EXPECT_EQ(first.SaveFileName, "Inventory.dat");
    EXPECT_EQ(first.SaveFilePath(), SavePath());
    EXPECT_FALSE(first.HasSaveFile());
    // A missing file also counts as loaded, so a service made later does not look for one again.
    EXPECT_TRUE(Database::isAlreadyLoaded);
    EXPECT_EQ(Account()->f_gold(), 100);
    // 250 is saved and 300 is not. The second service must leave the 300 in memory, and after
    // Fresh() the 250 comes back from the file.
    Account()->f_gold(250);
    EXPECT_TRUE(first.Save());
    EXPECT_TRUE(first.HasSaveFile());
    // A second service made later in the same process reads nothing.
    Account()->f_gold(300);
    TestService second;
    second.Initialize();
    EXPECT_EQ(Account()->f_gold(), 300);
    // The next process reads the file.
    Fresh();
    TestService next;
    next.Initialize();
    EXPECT_EQ(Account()->f_gold(), 250);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Inventory.dat"}));  // no temporary file left
}

TEST_F(DatabaseTest, EverySaveWritesTheWholeDatabase) {
    TestService account;
    account.Initialize();
    E_WeaponInventory* weapon = E_WeaponInventory::NewEntity();
    weapon->f_level(9);
    // The id is copied now because the weapon's row does not outlive Fresh().
    engine::EntityId weaponId = weapon->Id();
    Account()->f_gold(1);
    ASSERT_TRUE(account.Save());
    Fresh();
    TestService next;
    next.Initialize();
    ASSERT_EQ(E_WeaponInventory::CountEntities(), 1);
    EXPECT_EQ(E_WeaponInventory::GetEntity(0)->Id(), weaponId);
    EXPECT_EQ(E_WeaponInventory::GetEntity(0)->f_level(), 9);
}

TEST_F(DatabaseTest, TheFileIsReadOncePerProcess) {
    TestService writer;
    writer.Initialize();
    Account()->f_gold(7);
    writer.Save();
    Fresh();
    TestService first;
    first.Initialize();
    EXPECT_EQ(Account()->f_gold(), 7);
    Account()->f_gold(8);
    // Changing the file on disk has no effect in this process.
    Account()->f_gold(9);
    // The file now holds 9 and memory goes back to 8. A second read would bring the 9, so the 8 at
    // the end proves that there was none.
    first.Save();
    Account()->f_gold(8);
    TestService later;
    later.Initialize();
    EXPECT_EQ(Account()->f_gold(), 8);
}

TEST_F(DatabaseTest, UnloadableFilesAreKeptAsideAndNeverOverwritten) {
    TestService writer;
    writer.Initialize();
    Account()->f_gold(77);
    writer.Save();
    std::vector<uint8_t> good = *engine::Files::ReadBytes(SavePath());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"foreign", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"damaged", good},
        {"empty", {}},
    };
    // Index 2 is the "damaged" case and depends on the order of the list. Turning over the bits of
    // one middle byte keeps the length, so the size alone cannot give the damage away.
    cases[2].bytes[good.size() / 2] ^= 0xFF;
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir->Path() + "/kept");
        // Files() has collected the names before the first removal, so no directory listing is
        // running while files disappear.
        for (auto& name : Files()) std::filesystem::remove(dir->File(name));
        ASSERT_TRUE(engine::Files::WriteAtomic(SavePath(), c.bytes));
        // Without this the file would count as read and Initialize() would not open it.
        Fresh();
        // Drops the messages of the previous case, which name the same kept file.
        log->Clear();
        TestService service;
        service.Initialize();
        EXPECT_EQ(Account()->f_gold(), 100) << c.what;  // defaults
        std::string kept = "Inventory.dat.damaged-1700000000";
        // The kept file is the only one left: the bad file was moved to its new name and not
        // copied.
        EXPECT_EQ(Files(), std::vector<std::string>{kept}) << c.what;
        EXPECT_EQ(*engine::Files::ReadBytes(dir->File(kept)), c.bytes) << c.what;
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, kept)) << c.what;
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "default data")) << c.what;
        // Play goes on: the next save writes a new file beside the kept one.
        Account()->f_gold(5);
        EXPECT_TRUE(service.Save());
        EXPECT_EQ(Files(), (std::vector<std::string>{"Inventory.dat", kept})) << c.what;
        EXPECT_EQ(*engine::Files::ReadBytes(dir->File(kept)), c.bytes) << c.what;
    }
}

TEST_F(DatabaseTest, ASecondDamagedFileInTheSameSecondGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        // The two files differ in their last character, "junk0" and "junk1". The clock stands
        // still, so both want the same name and the second gets "-2" added.
        ASSERT_TRUE(engine::Files::WriteAtomic(SavePath(), std::string("junk") + char('0' + i)));
        Fresh();
        TestService service;
        service.Initialize();
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"Inventory.dat.damaged-1700000000",
                                                  "Inventory.dat.damaged-1700000000-2"}));
}

TEST_F(DatabaseTest, SaveWholeDatabaseWritesTheSameFile) {
    Account()->f_gold(64);
    // The static call needs no service object, and the file it writes is read by the usual
    // Initialize().
    EXPECT_TRUE(Database::SaveWholeDatabase());
    Fresh();
    TestService next;
    next.Initialize();
    EXPECT_EQ(Account()->f_gold(), 64);
}

TEST_F(DatabaseTest, ADamagedFileIsToldOnTheFirstScreenNamingWhereItWasKept) {
    ASSERT_TRUE(engine::Files::WriteAtomic(SavePath(), std::vector<uint8_t>{'x'}));
    // Taking the notices empties them, so what is found below comes from this start.
    ScreenNotices::TakeFirstScreenNotices();  // nothing left from before
    TestService service;
    service.Initialize();
    std::string told = ScreenNotices::TakeFirstScreenNotices();
    EXPECT_NE(told.find("Inventory.dat.damaged-1700000000"), std::string::npos) << told;
    EXPECT_EQ(ScreenNotices::TakeFirstScreenNotices(), "") << "told once";
}

TEST_F(DatabaseTest, AFailedWriteKeepsTheLastGoodFileAndIsToldOnceUntilAWriteSucceeds) {
    std::vector<std::string> toasts;
    ScreenNotices::SetToastHandler([&](const std::string& key, float) { toasts.push_back(key); });
    TestService service;
    service.Initialize();
    Account()->f_gold(77);
    ASSERT_TRUE(service.Save());
    std::vector<uint8_t> good = *engine::Files::ReadBytes(SavePath());
    // The write's temporary file cannot be made where a folder of its name stands.
    std::string blocker = SavePath() + ".tmp-" + std::to_string(::getpid());
    // The temporary name ends in the process id, so the folder must be built with the same id to
    // stand in the way.
    std::filesystem::create_directory(blocker);
    Account()->f_gold(5);
    EXPECT_FALSE(service.Save());
    // The second failure in a row returns false as well but adds no toast.
    EXPECT_FALSE(service.Save());
    EXPECT_EQ(toasts, std::vector<std::string>{"UI_NOTICE_SAVE_FAILED"}) << "told once, not at every change";
    EXPECT_EQ(*engine::Files::ReadBytes(SavePath()), good) << "the last good file stays";
    std::filesystem::remove(blocker);
    // A good write ends the silence, so the next failure is told again and the count reaches 2.
    EXPECT_TRUE(service.Save());
    std::filesystem::create_directory(blocker);
    EXPECT_FALSE(service.Save());
    EXPECT_EQ(toasts.size(), 2u) << "a failure after a good write is told again";
    std::filesystem::remove(blocker);
    // The handler refers to the local list of toasts and must be taken away before that list goes
    // out of scope.
    ScreenNotices::SetToastHandler(nullptr);
}
