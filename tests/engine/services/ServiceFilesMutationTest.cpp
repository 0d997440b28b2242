// The services' own files in the data folder, damaged every way: never a crash, a damaged file
// is never overwritten by the cloud store, and the notifications keep only sound entries.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/services/CloudKeyValueStore.h"
#include "engine/services/LocalNotifications.h"
#include "tests/support/Mutation.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {
class ServiceFilesMutationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock = std::make_shared<FakeClock>(1'700'000'000.0);
        Clock::Set(clock);
    }
    void TearDown() override {
        Clock::Set(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<FakeClock> clock;
};
}  // namespace

TEST_F(ServiceFilesMutationTest, MutatedNotificationFilesNeverCrashAndKeepOnlySoundEntries) {
    std::string good;
    {
        DesktopNotifications n;
        n.Schedule({"", "Chest", "Ready", clock->UtcNow() + 60});
        n.Schedule({"", "Energy", "Full", clock->UtcNow() + 600, true});
        good = *Files::ReadText(DesktopNotifications::FilePath());
    }
    const nlohmann::json doc = nlohmann::json::parse(good);
    RandomGenerator random(11);
    // Each round writes the file up to three times (with a flush to disk): fewer rounds.
    for (int round = 0; round < 80; ++round) {
        std::string text = testing_support::MutateJsonText(doc, good, random);
        ASSERT_TRUE(Files::WriteAtomic(DesktopNotifications::FilePath(), text));
        DesktopNotifications n;
        for (const auto& s : n.Scheduled()) {
            EXPECT_FALSE(s.id.empty());
            EXPECT_GT(s.fireTimeUtc, clock->UtcNow());
        }
        // It still takes new ones, with an id of its own.
        std::string id = n.Schedule({"", "t", "b", clock->UtcNow() + 5});
        EXPECT_FALSE(id.empty()) << text;
        size_t same = 0;
        for (const auto& s : n.Scheduled()) same += s.id == id ? 1 : 0;
        EXPECT_EQ(same, 1u) << text;
    }
}

TEST_F(ServiceFilesMutationTest, MutatedCloudStoreFilesAreTakenWholeOrLeftAsTheyAre) {
    {
        LocalCloudStore store;
        store.SetString("SAVE_DB", "0AFF00");
        store.SetBool("HAS_SAVE_DB", true);
        store.SetLong("BIG", int64_t{1} << 40);
    }
    const std::string path = LocalCloudStore::FilePath();
    const std::string good = *Files::ReadText(path);
    const nlohmann::json doc = nlohmann::json::parse(good);
    RandomGenerator random(12);
    for (int round = 0; round < 300; ++round) {
        std::string text = testing_support::MutateJsonText(doc, good, random);
        ASSERT_TRUE(Files::WriteAtomic(path, text));
        log->Clear();
        bool answer = false, answered = false;
        {
            LocalCloudStore store;
            store.AddInitialisedListener([&](bool ok) { answer = ok, answered = true; });
            store.Initialize();
            Step();
            ASSERT_TRUE(answered);
            (void)store.GetString("SAVE_DB");
            (void)store.GetLong("BIG");
            store.SetBool("WRITTEN", true);
        }
        if (!answer) {
            // Refused: the player's file is kept byte for byte and the refusal is logged.
            EXPECT_EQ(Files::ReadText(path), text);
            EXPECT_TRUE(log->Contains(LogLevel::Error, "damaged"));
        } else {
            LocalCloudStore later;
            EXPECT_TRUE(later.GetBool("WRITTEN"));
        }
    }
}
