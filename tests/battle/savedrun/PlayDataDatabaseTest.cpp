// The saved run: what Save writes (and when it writes nothing), Restore, Clear, the dead-hero
// background, and the record owning its lists.
#include <gtest/gtest.h>

#include "battle/savedrun/PlayDataDatabase.h"
#include "engine/platform/Files.h"
#include "tables/E_PlayData.h"
#include "tests/battle/BattleFixture.h"

using namespace battle_testing;

namespace {

class PlayDataDatabaseTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Load({});
    }
    // The base class forgets its own state and this adds the saved run, so the next run() call
    // starts from the loaded tables and not from memory.
    void Forget() override {
        BattleTest::Forget();
        PlayDataDatabase::ResetForTests();
    }
    PlayDataDatabase& run() { return PlayDataDatabase::Instance(); }
    std::string SaveFile() { return Database::DefaultSaveFilePath(); }
    // The process starts again: a fresh database read from the file alone.
    void Reopen() {
        // The singletons have to go before the load; otherwise the checks after a reopen could be
        // answered by the old record and would say nothing about the file.
        Forget();
        Load({});
    }
    // The cards in hand, the health and the minions are left alone, so tests using this record
    // expect them empty or zero. The uniqueness values go in as 2 and then 0, which shows that
    // order is kept and that zero is a real entry.
    void FillRecord() {
        run().AddUsedCardName("a");
        run().AddUsedCardName("b");
        run().AddLootItemUniqueness(2);
        run().AddLootItemUniqueness(0);
        run().SetLastClearStage(3, 7);
        run().SetLegendMode(true);
        run().SetLootCoin(120);
        run().SetLootExp(45);
        run().SetMana(6);
    }
};

// With minor stage 0 no stage has been cleared yet, so Save returns false and leaves neither a
// file nor a row behind.
TEST_F(PlayDataDatabaseTest, SaveAtMinorStageZeroWritesNothing) {
    run().SetLastClearStage(1, 0);
    EXPECT_FALSE(run().Save());
    EXPECT_TRUE(log->Contains("minorStage 0에서 게임을 종료. PlayData를 저장하지 않는다."));
    EXPECT_FALSE(engine::Files::Exists(SaveFile()));
    EXPECT_FALSE(run().HasPreviousPlayData());
}

TEST_F(PlayDataDatabaseTest, AFullRecordGoesThroughTheFileAndBack) {
    FillRecord();
    ASSERT_TRUE(run().Save());
    EXPECT_TRUE(log->Contains("Save Game Data"));
    ASSERT_TRUE(engine::Files::Exists(SaveFile()));
    EXPECT_EQ(E_PlayData::CountEntities(), 1);
    EXPECT_FALSE(E_PlayData::GetEntity(0)->f_name().empty());
    Reopen();
    // The stored row is visible before Restore, while the record in memory is still empty. A
    // caller can thus ask whether a run exists without loading it.
    ASSERT_TRUE(run().HasPreviousPlayData());
    EXPECT_TRUE(run().Record().usedCardList.empty());  // a new process starts empty
    const PlayData& r = run().Restore();
    EXPECT_EQ(r.usedCardList, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(r.myCardList.empty());
    EXPECT_EQ(r.lastClearMajorStage, 3);
    EXPECT_EQ(r.lastClearMinorStage, 7);
    EXPECT_EQ(r.lootExp, 45);
    EXPECT_EQ(r.lootCoin, 120);
    EXPECT_EQ(r.lootItemUniquenessList, (std::vector<int>{2, 0}));
    EXPECT_FLOAT_EQ(r.lastPlayerHealth, 0.f);
    EXPECT_TRUE(r.lastMinionPlayDataList.empty());
    EXPECT_TRUE(r.isLegendMode);
    EXPECT_EQ(r.mana, 6);
}

TEST_F(PlayDataDatabaseTest, EveryColumnOfAStoredRowSurvivesRestoreSaveAndTheFile) {
    // Constructing a row enters it into the table, which is how Restore finds it, so the test does
    // not delete it. Setting the columns directly reaches the hand, health and minion fields that
    // FillRecord does not touch.
    auto* row = new E_PlayData();
    row->f_usedCardList(engine::MakeTextList({"u1", "u2"}));
    row->f_myCardList(engine::MakeTextList({"h1", "h2", "h3"}));
    row->f_lastClearMajorStage(2);
    row->f_lastClearMinorStage(9);
    row->f_lootExp(11);
    row->f_lootCoin(22);
    row->f_lootItemUniquenessList(engine::MakeIntList({3, 1}));
    row->f_lastHealth(87.5f);
    row->f_lastMinionPlayDataList(engine::MakeTextList({"id,True,0.5,0"}));
    row->f_isLegendMode(true);
    row->f_mana(4);
    // Restore copies the row into the record and Save writes the record back, so a column
    // forgotten in either direction is lost before the file is read again.
    run().Restore();
    ASSERT_TRUE(run().Save());
    Reopen();
    const PlayData& r = run().Restore();
    EXPECT_EQ(r.usedCardList, (std::vector<std::string>{"u1", "u2"}));
    EXPECT_EQ(r.myCardList, (std::vector<std::string>{"h1", "h2", "h3"}));
    EXPECT_EQ(r.lastClearMajorStage, 2);
    EXPECT_EQ(r.lastClearMinorStage, 9);
    EXPECT_EQ(r.lootExp, 11);
    EXPECT_EQ(r.lootCoin, 22);
    EXPECT_EQ(r.lootItemUniquenessList, (std::vector<int>{3, 1}));
    EXPECT_FLOAT_EQ(r.lastPlayerHealth, 87.5f);
    EXPECT_EQ(r.lastMinionPlayDataList, (std::vector<std::string>{"id,True,0.5,0"}));
    EXPECT_TRUE(r.isLegendMode);
    EXPECT_EQ(r.mana, 4);
}

// Catching this exact type matters: an exception of another kind escapes the handler and fails the
// test, as does a Restore that returns normally.
TEST_F(PlayDataDatabaseTest, RestoreWithoutARowThrowsTheOneErrorKind) {
    try {
        run().Restore();
        FAIL() << "no error";
    } catch (const NoSavedPlayDataError& e) {
        EXPECT_STREQ(e.what(), "저장 된 PlayData가 없음");
    }
}

TEST_F(PlayDataDatabaseTest, ClearWithoutARowStillEmptiesTheRecordAndWrites) {
    FillRecord();
    // No row has been saved at this point, yet the file must appear and the record must be
    // emptied. The second half repeats the call with a saved row.
    run().Clear();
    EXPECT_TRUE(engine::Files::Exists(SaveFile()));
    EXPECT_TRUE(run().Record().usedCardList.empty());
    EXPECT_EQ(run().Record().lastClearMinorStage, 0);
    FillRecord();
    run().Save();
    // Emptied so that the message checked below must come from the second Clear.
    log->Clear();
    run().Clear();
    EXPECT_TRUE(log->Contains("Clear Save Data"));
    EXPECT_FALSE(run().HasPreviousPlayData());
}

TEST_F(PlayDataDatabaseTest, DeadHeroInTheBackgroundDropsTheRowButKeepsTheRun) {
    FillRecord();
    run().Save();
    // Unlike Clear, this removes the stored row and leaves the record in memory, so the two cards
    // are still there. The reopen shows that the removal also reached the file.
    run().DeleteSavedRow();
    EXPECT_FALSE(run().HasPreviousPlayData());
    EXPECT_EQ(run().Record().usedCardList.size(), 2u);
    Reopen();
    EXPECT_FALSE(run().HasPreviousPlayData());
}

TEST_F(PlayDataDatabaseTest, TwoRowsAreLoggedAndTheNextSaveLeavesOne) {
    new E_PlayData();
    new E_PlayData();
    // The bare call makes the database look at the table, so both rows must exist before it. Two
    // rows are reported as an error but do not stop Restore, and the next Save brings the table
    // back to one.
    run();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "PlayData는 2개 이상이 될 수 없음"));
    run().Restore();
    run().SetLastClearStage(1, 2);
    run().Save();
    EXPECT_EQ(E_PlayData::CountEntities(), 1);
}

// If the record shared its card list with the row, the card "c" would slip into the file when
// another service saves the whole database. A resumed run would then begin with a card used after
// its last save.
TEST_F(PlayDataDatabaseTest, TheRecordOwnsItsListsSoAnotherSaveLeavesTheRowAsItWas) {
    FillRecord();
    run().Save();
    run().Restore();
    run().AddUsedCardName("c");  // a card used after the resume, before the next clear
    Database::SaveWholeDatabase();  // another service saves
    Reopen();
    EXPECT_EQ(run().Restore().usedCardList, (std::vector<std::string>{"a", "b"}));
}

// Save finishes its work inside the call, so the file exists at once and no coroutine worker is
// asked for.
TEST_F(PlayDataDatabaseTest, SaveWritesInASceneWithoutATaskRunner) {
    FillRecord();
    EXPECT_TRUE(run().Save());
    EXPECT_TRUE(engine::Files::Exists(SaveFile()));
    EXPECT_FALSE(log->Contains("현재 Scene에 CoroutineWorker가 없음"));
}

}  // namespace
