// "Inventory.dat" and the cloud copy against a disk or a copy that works against them: a failed
// save keeps the last good file, an unreadable save is kept aside, a damaged copy changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/services/Hex.h"
#include "playerdata/CloudDataSynchronizer.h"
#include "playerdata/Database.h"
#include "playerdata/SaveBlock.h"
#include "tables/AllTables.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Mutation.h"
#include "tests/support/TestSupport.h"

namespace {
const char* kAccount = R"({ "table": "UserInfo", "rows": [
  { "$id": "lZncV7xVj0eiJSLQQgrtMQ", "name": "player", "gold": 100 } ] })";

class Service : public Database {};

class SaveFileRobustnessTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::Set(std::make_shared<engine::FakeClock>(1700000000.0));
        Fresh();
    }
    void TearDown() override {
        Database::ResetLoadStateForTests();
        engine::TableDatabase::ResetInstance();
        engine::Clock::Set(nullptr);
        EngineTest::TearDown();
    }
    void Fresh() {
        testing_support::LoadGameDatabase({kAccount});
        Database::ResetLoadStateForTests();
    }
    static E_UserInfo* Account() { return E_UserInfo::GetEntity(0); }
    std::string SavePath() const { return dir->File("Inventory.dat"); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir->Path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::erase(names, "config");
        return names;
    }
};
using testing_support::FileSizeLimit;
}  // namespace

TEST_F(SaveFileRobustnessTest, AFullDiskFailsTheSaveAndKeepsTheLastGoodFile) {
    Service service;
    service.Initialize();
    Account()->f_gold(40);
    ASSERT_TRUE(service.Save());
    const auto good = *engine::Files::ReadBytes(SavePath());
    Account()->f_gold(41);
    {
        FileSizeLimit full(64);
        EXPECT_FALSE(service.Save());
    }
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "could not write"));
    EXPECT_EQ(*engine::Files::ReadBytes(SavePath()), good);
    EXPECT_EQ(Names(), std::vector<std::string>{"Inventory.dat"});  // no temporary left behind
    // With room again the next save goes through.
    EXPECT_TRUE(service.Save());
    Fresh();
    Service later;
    later.Initialize();
    EXPECT_EQ(Account()->f_gold(), 41);
}

TEST_F(SaveFileRobustnessTest, AFolderWhereTheSaveShouldBeIsKeptAsideWithItsContents) {
    std::filesystem::create_directories(SavePath());
    ASSERT_TRUE(engine::Files::WriteAtomic(SavePath() + "/note.txt", std::string("mine")));
    Service service;
    service.Initialize();
    EXPECT_EQ(Account()->f_gold(), 100);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "was not loaded"));
    const std::string kept = "Inventory.dat.damaged-1700000000";
    EXPECT_EQ(engine::Files::ReadText(dir->File(kept + "/note.txt")), "mine");
    Account()->f_gold(9);
    EXPECT_TRUE(service.Save());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Inventory.dat", kept}));
}

TEST_F(SaveFileRobustnessTest, ADataFolderThatCannotBeMadeFailsTheSaveWithAnError) {
    // Tests run as root, for whom permission bits mean nothing: a folder under a plain file can
    // never be made, which is the same case for the game.
    ASSERT_TRUE(engine::Files::WriteAtomic(dir->File("plain"), std::string("x")));
    engine::Files::OverrideDirs(dir->File("plain/data"), dir->File("config"));
    Service service;
    service.Initialize();
    EXPECT_FALSE(service.Save());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "could not write"));
    engine::Files::OverrideDirs(dir->Path(), dir->File("config"));
}

// Damaged, cut and oversized cloud copies: refused with a logged reason and the database in
// memory unchanged, or taken whole.
TEST_F(SaveFileRobustnessTest, MutatedCloudCopiesAreRefusedAndChangeNothing) {
    auto& sync = *Scene().CreateObject("Sync").AddComponent<CloudDataSynchronizer>();
    Account()->f_gold(77);
    const std::string good = CloudDataSynchronizer::ByteArrayToString(engine::TableDatabase::Instance().Save());
    Account()->f_gold(5);
    const auto before = engine::TableDatabase::Instance().Save();
    engine::RandomGenerator random(61);
    std::vector<std::string> copies = {"", "0", std::string(4 << 20, 'F'), good + good, good.substr(0, good.size() / 2),
                                       std::string(good.size(), 'g')};
    for (int round = 0; round < 200; ++round) copies.push_back(testing_support::MutateBytes(good, random));
    for (const std::string& copy : copies) {
        log->Clear();
        auto bytes = CloudDataSynchronizer::StringToByteArray(copy);
        bool restored = bytes && sync.RestoreFromData(*bytes);
        if (restored) {
            EXPECT_EQ(Account()->f_gold(), 77);
            ASSERT_TRUE(SaveBlock::Restore(before, nullptr));
            continue;
        }
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, bytes ? "refused" : "not hexadecimal")) << copy.size();
        EXPECT_EQ(engine::TableDatabase::Instance().Save(), before) << copy.size();
    }
}

// Two saves with the mission table ahead of its owner table and no owner links in the block:
// one whose owners' old lists name rows the load drops, one whose links came out contradicting
// the lists. Both must load into a database that holds together, at start and from the cloud.
TEST_F(SaveFileRobustnessTest, SavesWithTheNestedTableFirstLoadWithLinksThatAgree) {
    const std::filesystem::path data = std::filesystem::path(STAGEWALKER_TESTS_DIR) / "playerdata/data";
    for (const char* file : {"save-heap-overflow.dat", "save-links-disagree.dat"}) {
        SCOPED_TRACE(file);
        auto bytes = engine::Files::ReadBytes((data / file).string());
        ASSERT_TRUE(bytes);
        for (bool fromCloud : {false, true}) {
            engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
            if (fromCloud) {
                std::string why;
                ASSERT_TRUE(SaveBlock::Restore(*bytes, &why)) << why;
            } else {
                std::filesystem::copy_file(data / file, SavePath(), std::filesystem::copy_options::overwrite_existing);
                Database::ResetLoadStateForTests();
                Service service;
                service.Initialize();  // reads the file once
                ASSERT_FALSE(log->Contains(engine::LogLevel::Error, "was not loaded"));
            }
            EXPECT_EQ(engine::TableDatabase::Instance().CheckConsistency(), "");
            ASSERT_GT(E_Mission::CountEntities(), 0);
            E_Mission::ForEachEntity([](E_Mission& m) {
                E_MissionAll* owner = m.f_MissionData();
                ASSERT_NE(owner, nullptr) << m.IdText();
                auto* list = owner->f_Mission();
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(std::count(list->begin(), list->end(), &m), 1) << m.IdText();
            });
            EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "inconsistent"));
        }
    }
}
