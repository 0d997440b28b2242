/*
 * Checks how the save database travels to a key-value cloud store and back, through the settings
 * screen's manager and through the synchronizer. The fixture puts a fake store in place and
 * records toasts, bus events and the OK action of a dialog, so a test can answer the store's start
 * itself and look at what happened between two frames. One row, the "HEART" timer, serves as the
 * marker: its count tells which copy of the data is in memory. Uploads are compared with the bytes
 * of the database in memory, restores also with the bytes of the save file.
 */
#include "engine/core/SceneObject.h"
#include "engine/platform/Settings.h"
#include "engine/services/CloudKeyValueStore.h"
#include "engine/services/Hex.h"
#include "playerdata/CloudDataSynchronizer.h"
#include "playerdata/CloudServiceManager.h"
#include "tests/playerdata/RowCells.h"
#include "playerdata/SaveBlock.h"
#include "playerdata/UserInfoDatabase.h"
#include "tests/playerdata/PlayerDataTest.h"

using namespace RowCells;

class CloudBackupTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        // The fixture shares ownership of the store with the engine, so a test can script its
        // answers and read its writes while the code under test uses it.
        store = std::make_shared<engine::FakeCloudStore>();
        engine::CloudStore::Set(store);
        timer = Table("Timer").NewRow();
        timer->SetName("HEART");
        ScreenNotices::SetToastHandler([this](const std::string& key, float) { toasts.push_back(key); });
        // The dialog is not shown. Its OK action is kept until PressOk() runs it, which lets a
        // test look at the state before the player agrees.
        ScreenNotices::SetDialogHandler([this](const std::string&, std::function<void()> ok) { pendingOk = ok; });
        // These three events go into one list in order of arrival, so a test can check that the
        // indicator is shown before it is hidden.
        for (const char* key : {"INDICATOR_VIEW_SHOW", "INDICATOR_VIEW_HIDE", "CLOUD_SERVICE_INITIALIZE"})
            EventManager::Instance().Listen(key, engine::AnyRef(&busProbe),
                                            [this](const std::string& id, const engine::AnyRef&, const BoxedValue&) {
                                                events.push_back(id);
                                            });
        // Empty scenes under the real names give a restart something to load.
        engine->Scenes().Register("0.Splash", [](engine::Scene&) {});
        engine->Scenes().Register("1.Main", [](engine::Scene&) {});
    }
    void TearDown() override {
        engine::CloudStore::Set(nullptr);
        PlayerDataTest::TearDown();
    }

    // Makes a new manager on its own object and lets one frame pass before handing it out, as when
    // a settings screen has just opened.
    CloudServiceManager& Manager() {
        auto* m = Scene().CreateObject("Settings").AddComponent<CloudServiceManager>();
        Step();
        return *m;
    }
    void PressOk() {
        ASSERT_TRUE(pendingOk);
        // The action is moved out and the member emptied before the call. If the action opened
        // another dialog, clearing afterwards would throw away the new OK.
        auto ok = std::move(pendingOk);
        pendingOk = nullptr;
        ok();
    }
    int Hearts() { return GetInt(*timer, "remainedRewardCount"); }

    std::shared_ptr<engine::FakeCloudStore> store;
    engine::DbEntity* timer = nullptr;
    std::vector<std::string> toasts, events;
    std::function<void()> pendingOk;
    // Stands as the owner of the bus listeners. It is a member of the fixture, so its address
    // holds for the whole test.
    struct Probe : engine::Object {
    } busProbe;
};

TEST_F(CloudBackupTest, SaveUploadsTheDatabaseInMemoryWithUnsavedChanges) {
    engine::Settings::SetInt("IAP_REMOVE_ADS_PACK_COUNT", 1);
    CloudServiceManager& m = Manager();
    SetInt(*timer, "remainedRewardCount", 7);  // not saved to the file
    m.Save();
    EXPECT_TRUE(store->writes.empty());  // waits for OK
    PressOk();
    // Agreeing asks the store to start and marks the login at once, before the store has answered.
    EXPECT_EQ(store->startRequests, 1);
    EXPECT_EQ(engine::Settings::GetInt("CLOUD_LOGIN"), 1);
    StepFrames(3);
    EXPECT_TRUE(store->writes.empty());  // waits for the store's start
    store->AnswerStart(true);
    StepFrames(2);
    // Comparing the whole vector fixes the order too: the data goes up before the flag that
    // announces it, and the purchase counters follow.
    EXPECT_EQ(store->writes, (std::vector<std::string>{"SAVE_DB", "HAS_SAVE_DB", "IAP_BEGINNER_PACK_COUNT",
                                                       "IAP_REMOVE_ADS_PACK_COUNT", "IAP_WEAPON_PACK_COUNT_1"}));
    EXPECT_EQ(store->GetString("SAVE_DB"), engine::Hex::Encode(Db().Save()));
    EXPECT_TRUE(store->GetBool("HAS_SAVE_DB"));
    EXPECT_EQ(store->GetLong("IAP_REMOVE_ADS_PACK_COUNT"), 1);
    EXPECT_EQ(toasts, std::vector<std::string>{"UI_MAIN_SETTING_CLOUD_SAVE_SUCCESS"});
    // The indicator shown for the upload must also be hidden again, exactly once.
    EXPECT_EQ(events, (std::vector<std::string>{"CLOUD_SERVICE_INITIALIZE", "INDICATOR_VIEW_SHOW", "INDICATOR_VIEW_HIDE"}));
    EXPECT_TRUE(StaticParams::GetValue("CLOUD_INITIALIZED_FINISH", false).AsBool());
    EXPECT_TRUE(StaticParams::GetValue("CLOUD_LOGIN_SUCCESS", false).AsBool());

    // A new settings screen knows the finished start and does not wait.
    engine::Destroy(&m.Owner());
    // The old manager is gone after this frame, so m must not be used below.
    Step();
    // Emptied so that the counts below belong to the second save alone.
    store->writes.clear();
    toasts.clear();
    CloudServiceManager& again = Manager();  // "CLOUD_LOGIN" is 1: it asks the store again
    again.Save();
    PressOk();
    // No AnswerStart() comes before this: a single frame is enough, where the first save had to
    // wait for the store.
    Step();
    EXPECT_EQ(store->writes.size(), 5u);
    EXPECT_EQ(toasts, std::vector<std::string>{"UI_MAIN_SETTING_CLOUD_SAVE_SUCCESS"});
}

TEST_F(CloudBackupTest, AFailedStartUploadsNothing) {
    CloudServiceManager& m = Manager();
    m.Save();
    PressOk();
    // The player has agreed and the store then refuses to start. The save must end with the
    // failure toast and a hidden indicator, or the screen would stay covered.
    store->AnswerStart(false);
    StepFrames(2);
    EXPECT_TRUE(store->writes.empty());
    EXPECT_EQ(toasts, std::vector<std::string>{"UI_MAIN_SETTING_CLOUD_FAILED"});
    EXPECT_EQ(events.back(), "INDICATOR_VIEW_HIDE");
}

class CloudRestoreTest : public CloudBackupTest {
protected:
    // The cloud holds a copy with 7 hearts pending; memory and "Inventory.dat" hold 2.
    void SetUp() override {
        // Must come first, since it creates the store and the timer row used below.
        CloudBackupTest::SetUp();
        SetInt(*timer, "remainedRewardCount", 7);
        // Db().Save() takes the data as it is at this moment. The count is 7 here and is set to 2
        // only afterwards, so the cloud and the file end up different.
        store->SetString("SAVE_DB", engine::Hex::Encode(Db().Save()));
        store->SetBool("HAS_SAVE_DB", true);
        store->SetLong("IAP_WEAPON_PACK_COUNT_1", 3);
        SetInt(*timer, "remainedRewardCount", 2);
        Database().Save();
        fileBefore = *engine::Files::ReadBytes(SavePath());
        // The store now answers its start by itself, so the restore tests call no AnswerStart().
        store->autoAnswer = true;
    }
    // Inside the fixture and its tests, Database means this empty derived type and not the global
    // class, so Database().Save() works on a temporary object of it.
    struct Database : ::Database {};
    // Runs a full restore. The copy is applied after the indicator's waiting time, so the clock is
    // moved a tenth of a second beyond it.
    void Load(CloudServiceManager& m) {
        m.Load();
        PressOk();
        StepSeconds(CloudServiceManager::kLoadIndicatorSeconds + 0.1f);
    }
    std::vector<uint8_t> fileBefore;
};

TEST_F(CloudRestoreTest, ARestoreTakesTheCopyIntoMemoryAndRestartsAtTheSplash) {
    Load(Manager());
    EXPECT_EQ(toasts, std::vector<std::string>{"UI_MAIN_SETTING_CLOUD_LOAD_SUCCESS"});
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "0.Splash");
    // The restore replaces the data in memory, so the row is looked up again instead of using the
    // pointer from SetUp().
    timer = Table("Timer").RowByName("HEART");
    EXPECT_EQ(Hearts(), 7);
    EXPECT_EQ(engine::Settings::GetInt("IAP_WEAPON_PACK_COUNT_1"), 3);
    // The file keeps the old data until the next save writes the restored one.
    EXPECT_EQ(*engine::Files::ReadBytes(SavePath()), fileBefore);
    Database().Save();
    EXPECT_EQ(*engine::Files::ReadBytes(SavePath()), Db().Save());
    // Shows that the save really changed the file; the comparison above alone would not tell old
    // bytes from new ones.
    EXPECT_NE(*engine::Files::ReadBytes(SavePath()), fileBefore);
}

TEST_F(CloudRestoreTest, ABadCopyIsRefusedAndChangesNothing) {
    std::string good = store->GetString("SAVE_DB");
    std::string flipped = good;
    // Changes one digit in the middle: '0' becomes '1', anything else becomes '0'. The text stays
    // valid hex of the same length, so it passes the decoding and has to be caught later.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == '0' ? '1' : '0';  // fails the block's checks
    // Four ways to be bad: an odd number of digits, letters that are not hex, one changed digit,
    // and a single valid byte that is no database.
    for (const std::string& bad : {good.substr(0, good.size() - 1), std::string("ZZ") + good, flipped, std::string("00")}) {
        store->SetString("SAVE_DB", bad);
        toasts.clear();
        // The cloud holds 3 for this counter. Starting from 0 shows whether a refused restore
        // still copied it.
        engine::Settings::SetInt("IAP_WEAPON_PACK_COUNT_1", 0);
        Load(Manager());
        EXPECT_EQ(toasts, std::vector<std::string>{"UI_MAIN_SETTING_CLOUD_FAILED"}) << bad.size();
        EXPECT_NE(engine->Scenes().ActiveSceneName(), "0.Splash");
        // Compares the address of the row, not its content: the tables in memory must not even
        // have been rebuilt.
        EXPECT_EQ(Table("Timer").RowByName("HEART"), timer);
        EXPECT_EQ(Hearts(), 2);
        EXPECT_EQ(engine::Settings::GetInt("IAP_WEAPON_PACK_COUNT_1"), 0);
        EXPECT_EQ(*engine::Files::ReadBytes(SavePath()), fileBefore);
    }
}

TEST_F(CloudRestoreTest, NoCopyInTheCloud) {
    // This removes the "HAS_SAVE_DB" flag along with the data. A missing copy gets its own toast,
    // apart from the one for a failure.
    store->values.clear();
    Load(Manager());
    EXPECT_EQ(toasts, std::vector<std::string>{"UI_MAIN_SETTING_CLOUD_LOAD_EMPTY"});
    EXPECT_EQ(Hearts(), 2);
}

TEST_F(CloudRestoreTest, TheIndicatorStaysUpFiveSecondsOfGameTime) {
    CloudServiceManager& m = Manager();
    m.Load();
    PressOk();
    // 4.9 seconds is just short of the limit, and the 0.2 added below makes 5.1. Until then the
    // data in memory must stay as it was.
    StepSeconds(4.9f);
    EXPECT_EQ(events.back(), "INDICATOR_VIEW_SHOW");
    EXPECT_EQ(Hearts(), 2);
    StepSeconds(0.2f);
    EXPECT_EQ(events.back(), "INDICATOR_VIEW_HIDE");
}

// Builds on the backup fixture, not the restore one: the cloud starts empty and the store waits
// for the test to answer.
class SynchronizerTest : public CloudBackupTest {
protected:
    CloudDataSynchronizer& Sync() {
        auto* s = Scene().CreateObject("Sync").AddComponent<CloudDataSynchronizer>();
        Step();
        return *s;
    }
};

TEST_F(SynchronizerTest, StartUpLoadCallsBackAtOnceAndLeavesTheStoreAlone) {
    CloudDataSynchronizer& s = Sync();
    EXPECT_EQ(CloudDataSynchronizer::Instance(), &s);
    int calls = 0;
    s.LoadDBFromLocal([&] { ++calls; });
    // No frame has passed since the call, so the callback ran inside it.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store->startRequests, 0);
    EXPECT_TRUE(store->writes.empty());
    engine::Destroy(&s.Owner());
    Step();
    // The static pointer is cleared with the object, so later callers find null and not a
    // destroyed component.
    EXPECT_EQ(CloudDataSynchronizer::Instance(), nullptr);
}

TEST_F(SynchronizerTest, GetIntNeverOverwritesASettingTheCloudLacks) {
    CloudDataSynchronizer& s = Sync();
    engine::Settings::SetInt("LOBBY_ENTER_COUNT", 5);
    // Store not started: the setting.
    store->SetLong("LOBBY_ENTER_COUNT", 9);
    // The store holds 9 but has not started, so its value is ignored and the setting's 5 is
    // returned.
    EXPECT_EQ(s.GetInt("LOBBY_ENTER_COUNT", 0), 5);
    s.Initialize();
    store->AnswerStart(true);
    // Started with a value: the value cut to 32 bits, copied into the setting.
    EXPECT_EQ(s.GetInt("LOBBY_ENTER_COUNT", 0), 9);
    EXPECT_EQ(engine::Settings::GetInt("LOBBY_ENTER_COUNT"), 9);
    // 2^32 + 4 is 4294967300; its lower 32 bits are 4.
    store->SetLong("BIG", (int64_t{1} << 32) + 4);
    EXPECT_EQ(s.GetInt("BIG", 0), 4);
    // Started without a value: the setting or the default, and nothing written.
    engine::Settings::SetInt("LOCAL_ONLY", 3);
    EXPECT_EQ(s.GetInt("LOCAL_ONLY", 0), 3);
    EXPECT_EQ(s.GetInt("NOWHERE", 8), 8);
    // A default is handed back without being stored, so a later read with another default is not
    // tied to this one.
    EXPECT_FALSE(engine::Settings::HasKey("NOWHERE"));
    EXPECT_EQ(engine::Settings::GetInt("LOCAL_ONLY"), 3);
    // SetInt mirrors into the store while it runs.
    s.SetInt("LOCAL_ONLY", 4);
    EXPECT_EQ(store->GetLong("LOCAL_ONLY"), 4);
    EXPECT_EQ(CloudDataSynchronizer::GetIntIfValid("LOCAL_ONLY", 0), 4);
}

TEST_F(SynchronizerTest, LoadPrefersTheLocalFileThenTheCloudOncePerActivation) {
    // No file, a copy in the cloud with 7 hearts.
    SetInt(*timer, "remainedRewardCount", 7);
    store->SetString("SAVE_DB", engine::Hex::Encode(Db().Save()));
    store->SetBool("HAS_SAVE_DB", true);
    SetInt(*timer, "remainedRewardCount", 2);
    CloudDataSynchronizer& s = Sync();
    int calls = 0;
    s.finishCallback = [&] { ++calls; };
    // There is no save file, so the cloud copy is taken. The callback has run when Load() returns,
    // with no answer from the store in between.
    s.Load();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GetInt(*Table("Timer").RowByName("HEART"), "remainedRewardCount"), 7);
    // The restored data is in memory alone; loading it does not create the file.
    EXPECT_FALSE(SaveFileExists());
    s.Load();  // once per activation
    EXPECT_EQ(calls, 1);
    // A change elsewhere after a re-activation: the local file now wins.
    Database::isAlreadyLoaded = true;
    struct Db : ::Database {} db;
    db.Save();
    // Switching the owner off and on opens the way for one more load.
    s.Owner().SetActive(false);
    s.Owner().SetActive(true);
    // The file was saved with 7 and memory now says 1. Because the file counts as already loaded,
    // the 1 has to survive: 7 would mean the file was read again.
    SetInt(*Table("Timer").RowByName("HEART"), "remainedRewardCount", 1);
    store->SimulateExternalChange(engine::CloudChangeReason::ServerChange, {{"SAVE_DB", std::string("00")}});
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Conflict a local DB with a cloud server DB. Use the cloud DB"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Error code - ServerChange"));
    EXPECT_EQ(GetInt(*Table("Timer").RowByName("HEART"), "remainedRewardCount"), 1);
}

TEST_F(SynchronizerTest, SaveIfValidNeedsASynchronizer) {
    CloudDataSynchronizer::SaveIfValid();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "CloudDataSynchronizer is NULL! Fail to save data to cloud"));
    EXPECT_TRUE(store->writes.empty());
    Sync();
    CloudDataSynchronizer::SaveIfValid();
    // The synchronizer uploads the data and its flag, without the purchase counters that the
    // manager's save adds.
    EXPECT_EQ(store->writes, (std::vector<std::string>{"SAVE_DB", "HAS_SAVE_DB"}));
    CloudDataSynchronizer::Instance()->SetPolicyAcception(true);
    EXPECT_TRUE(CloudDataSynchronizer::Instance()->GetPolicyAcception());
    CloudDataSynchronizer::Instance()->Remove();
    EXPECT_EQ(store->removeAllCalls, 1);
    // Remove() clears the accepted policy together with the store's content.
    EXPECT_FALSE(CloudDataSynchronizer::Instance()->GetPolicyAcception());
}

TEST(CloudHexTest, ByteArrayTextBothWays) {
    EXPECT_EQ(CloudServiceManager::ByteArrayToString({0x0A, 0xFF, 0x00}), "0AFF00");
    // Encoding gives capital letters, while decoding accepts small ones as well.
    EXPECT_EQ(CloudDataSynchronizer::StringToByteArray("0aff00"), (std::vector<uint8_t>{0x0A, 0xFF, 0x00}));
    // Three digits do not make whole bytes, so there is no result at all rather than a shortened
    // one.
    EXPECT_FALSE(CloudServiceManager::StringToByteArray("0AF").has_value());
    EXPECT_FALSE(CloudDataSynchronizer::StringToByteArray("0X").has_value());
}

TEST_F(CloudBackupTest, TheDesktopStoreKeepsTheCopyForALaterStart) {
    // Takes the place of the fake store from SetUp(), so the upload goes to disk.
    engine::CloudStore::Set(std::make_shared<engine::LocalCloudStore>());
    SetInt(*timer, "remainedRewardCount", 7);
    CloudServiceManager& m = Manager();
    m.Save();
    PressOk();
    StepFrames(3);  // the start is answered a frame later
    EXPECT_EQ(toasts, std::vector<std::string>{"UI_MAIN_SETTING_CLOUD_SAVE_SUCCESS"});
    std::vector<uint8_t> uploaded = Db().Save();

    // A second store object shares no memory with the first, so what it finds must come from the
    // file.
    engine::LocalCloudStore later;  // the next process reads the folder
    EXPECT_TRUE(later.GetBool("HAS_SAVE_DB"));
    EXPECT_EQ(engine::Hex::Decode(later.GetString("SAVE_DB")), uploaded);
    EXPECT_TRUE(engine::Files::Exists(dir->File("cloud/store.json")));
}

TEST_F(CloudRestoreTest, TheRestoredAccountShowsAndTheFileWaitsForTheNextSave) {
    auto& account = UserInfoDatabase::Instance();
    account.SetGold(1000);
    std::string copyWith1000 = engine::Hex::Encode(Db().Save());
    account.SetGold(5);
    Step();  // written at the end of the frame: memory and file hold 5
    // These bytes are compared again after the restore, to show that it left the file alone.
    auto fileWith5 = *engine::Files::ReadBytes(SavePath());
    store->SetString("SAVE_DB", copyWith1000);
    Load(Manager());
    EXPECT_EQ(toasts, std::vector<std::string>{"UI_MAIN_SETTING_CLOUD_LOAD_SUCCESS"});
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "0.Splash");
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), 1000);
    EXPECT_EQ(*engine::Files::ReadBytes(SavePath()), fileWith5);
    // The start-up load after the restart does not read the file again.
    auto* sync = Scene().CreateObject("Sync").AddComponent<CloudDataSynchronizer>();
    Step();
    // The callback may be empty. The file still holds 5, so reading it here would undo the
    // restored 1000.
    sync->LoadDBFromLocal(nullptr);
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), 1000);
    UserInfoDatabase::Instance().AddGold(1);  // the next save writes the restored data
    Step();
    EXPECT_EQ(*engine::Files::ReadBytes(SavePath()), Db().Save());
}
