/*
 * Checks the hex codec and the key-value store that LocalCloudStore keeps in a JSON file.
 * Initialize and outside changes are answered through listeners while frames are stepped, whereas
 * reads and writes take effect at once. Another process, or a later run, is played by a second
 * LocalCloudStore on the same data folder, so the two meet through the file. The last test covers
 * the fake store, whose start is answered by hand.
 */
#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "engine/services/CloudKeyValueStore.h"
#include "engine/services/Hex.h"
#include "tests/support/TestSupport.h"

using engine::CloudChangeReason;
using engine::Hex;
using engine::LocalCloudStore;

TEST(HexTest, EncodesUpperCaseAndDecodesEitherCase) {
    EXPECT_EQ(Hex::Encode({0x0A, 0xFF, 0x00}), "0AFF00");
    EXPECT_EQ(Hex::Encode({}), "");
    EXPECT_EQ(Hex::Decode("0AFF00"), (std::vector<uint8_t>{0x0A, 0xFF, 0x00}));
    EXPECT_EQ(Hex::Decode("0aff00"), (std::vector<uint8_t>{0x0A, 0xFF, 0x00}));
    // Decode returns an optional. Empty text gives a present but empty vector, which is different
    // from the missing value that bad text gives.
    EXPECT_EQ(Hex::Decode(""), std::vector<uint8_t>{});
}

TEST(HexTest, RoundTripsEveryByte) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(Hex::Decode(Hex::Encode(all)), all);
}

TEST(HexTest, RefusesBadText) {
    // Both length and digits are covered: 0AF has an odd length, while 0x0A, -1 and the two-byte
    // UTF-8 letter have even lengths and must be refused for their characters.
    for (const char* bad : {"0", "0AF", "0G", "zz", "0A FF", "0x0A", "-1", "\xC3\xA9"}) {
        std::string why;
        EXPECT_FALSE(Hex::Decode(bad, &why).has_value()) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

class LocalCloudStoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        store = std::make_unique<LocalCloudStore>();
        store->AddInitialisedListener([this](bool ok) { answers.push_back(ok); });
        store->AddChangedListener([this](CloudChangeReason r, const std::vector<std::string>& keys) {
            reasons.push_back(r);
            changed.push_back(keys);
        });
    }
    void TearDown() override {
        // The listeners write into the vectors below, so the store goes first, while those vectors
        // and the engine fixture still exist.
        store.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<LocalCloudStore> store;
    std::vector<bool> answers;
    std::vector<CloudChangeReason> reasons;
    std::vector<std::vector<std::string>> changed;
};

TEST_F(LocalCloudStoreTest, StartIsAnsweredOnALaterFrame) {
    store->Initialize();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(store->IsInitialized());
    Step();
    ASSERT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(store->IsInitialized());
    // Every request gets its answer.
    store->Initialize();
    // Two requests before a single Step are not merged: one earlier answer plus these two makes
    // three.
    store->Initialize();
    Step();
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(LocalCloudStoreTest, ValuesPersistInTheirOwnFolder) {
    store->SetString("SAVE_DB", "0AFF00");
    store->SetBool("HAS_SAVE_DB", true);
    // 2^40 does not fit in 32 bits, so a value narrowed on its way through the file would be
    // noticed.
    store->SetLong("BIG", int64_t{1} << 40);
    EXPECT_TRUE(engine::Files::Exists(dir->File("cloud/store.json")));

    LocalCloudStore other;  // a later process
    EXPECT_EQ(other.GetString("SAVE_DB"), "0AFF00");
    EXPECT_TRUE(other.GetBool("HAS_SAVE_DB"));
    EXPECT_EQ(other.GetLong("BIG"), int64_t{1} << 40);
    // Missing keys and values of another kind read as the store's defaults.
    EXPECT_FALSE(other.HasKey("NONE"));
    EXPECT_EQ(other.GetString("NONE"), "");
    EXPECT_FALSE(other.GetBool("SAVE_DB"));
    EXPECT_EQ(other.GetLong("SAVE_DB"), 0);

    // The removal has to reach the file too, since the third store knows nothing but what it reads
    // there.
    other.RemoveAll();
    LocalCloudStore third;
    EXPECT_FALSE(third.HasKey("SAVE_DB"));
    EXPECT_FALSE(third.HasKey("BIG"));
}

TEST_F(LocalCloudStoreTest, DamagedFileFailsTheStartAndIsNeverOverwritten) {
    engine::Files::EnsureDir(dir->File("cloud"));
    engine::Files::WriteAtomic(dir->File("cloud/store.json"), std::string("{not json"));
    store->Initialize();
    Step();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(store->IsInitialized());
    // After a failed start both a write and a removal must leave the file alone, so the damaged
    // text can still be compared byte for byte.
    store->SetString("SAVE_DB", "00");
    store->RemoveAll();
    EXPECT_EQ(*engine::Files::ReadText(dir->File("cloud/store.json")), "{not json");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "damaged"));
}

TEST_F(LocalCloudStoreTest, ReportsWhatAnotherProcessWrote) {
    // Written before the start, so A is already known to this store and the same value from
    // elsewhere is no change.
    store->SetString("A", "1");
    store->Initialize();
    Step();
    {
        LocalCloudStore elsewhere;  // another process on the same folder
        elsewhere.SetString("SAVE_DB", "FF");
        elsewhere.SetString("A", "1");  // unchanged value: not reported
    }
    EXPECT_TRUE(changed.empty());
    // The extra 0.1 seconds carries the stepping past one poll interval, so the file has been
    // looked at again.
    StepSeconds(LocalCloudStore::kPollInterval + 0.1f);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(reasons[0], CloudChangeReason::ServerChange);
    EXPECT_EQ(changed[0], std::vector<std::string>{"SAVE_DB"});
    EXPECT_EQ(store->GetString("SAVE_DB"), "FF");
    // Its own writes are not news.
    store->SetString("B", "2");
    // Two intervals leave room for another poll after the write of B, and the count must still be
    // one.
    StepSeconds(LocalCloudStore::kPollInterval * 2);
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(LocalCloudStoreTest, AWriteKeepsWhatAnotherProcessWroteBefore) {
    store->SetString("A", "1");
    {
        LocalCloudStore elsewhere;
        elsewhere.SetString("B", "2");
    }
    // This store has not polled since B was written, so saving its own view alone would lose B.
    // The write has to merge with what the file now holds.
    store->SetString("C", "3");
    LocalCloudStore later;
    EXPECT_EQ(later.GetString("A"), "1");
    EXPECT_EQ(later.GetString("B"), "2");
    EXPECT_EQ(later.GetString("C"), "3");
}

TEST(FakeCloudStoreTest, AnswersWhenTold) {
    engine::FakeCloudStore fake;
    std::vector<bool> answers;
    auto id = fake.AddInitialisedListener([&](bool ok) { answers.push_back(ok); });
    fake.Initialize();
    EXPECT_TRUE(answers.empty());
    fake.AnswerStart(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(fake.IsInitialized());
    // Once removed by its id the listener hears nothing more, yet the second answer still changes
    // the fake's state: the list stays at one while IsInitialized turns false.
    fake.RemoveListener(id);
    fake.Initialize();
    fake.AnswerStart(false);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(fake.IsInitialized());
}
