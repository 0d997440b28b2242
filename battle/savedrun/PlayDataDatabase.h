#pragma once
// The saved run: the in-memory record of the current run and the one "PlayData" row it is
// written to, when a minor stage above 0 is cleared and when the game goes to the background
// with the hero alive. The service lives for the process, so the record carries across battle
// scenes until a fresh run clears it.
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/savedrun/PlayData.h"
#include "playerdata/Database.h"

namespace engine {
class DbTable;
}
class E_PlayData;

// Restore found no saved run. The battle start catches exactly this and starts fresh.
class NoSavedPlayDataError : public std::runtime_error {
public:
    NoSavedPlayDataError() : std::runtime_error("저장 된 PlayData가 없음") {}
};

class PlayDataDatabase : public Database {
public:
    static PlayDataDatabase& Instance();
    // Tests: the next Instance() makes a new service with an empty record.
    static void ResetForTests();

    // Loads the save file once per process; more than one row is logged.
    void Initialize() override;
    // The table "PlayData", looked up by name on every use.
    engine::DbTable* PlayDataTable();
    bool HasPreviousPlayData();
    // Copies the row into the record and returns the record; throws NoSavedPlayDataError when
    // there is no row.
    PlayData& Restore();
    // An empty record, no row, and the file written.
    void Clear();
    // The hero died and the game goes to the background: the stored row goes and the file is
    // written, but the run in memory stays, so a revive goes on with its cards, hand and loot.
    void DeleteSavedRow();
    // The record as the one row, then the file, at once. Nothing is written (false) before a
    // minor stage above 0 was cleared.
    bool Save() override;

    void AddUsedCardName(const std::string& usedCardName) { m_PlayData.usedCardList.push_back(usedCardName); }
    void AddLootItemUniqueness(int uniqueness) { m_PlayData.lootItemUniquenessList.push_back(uniqueness); }
    void SetLastClearStage(int majorStage, int minorStage) {
        m_PlayData.lastClearMajorStage = majorStage;
        m_PlayData.lastClearMinorStage = minorStage;
    }
    void SetLegendMode(bool isLegendMode) { m_PlayData.isLegendMode = isLegendMode; }
    void SetLootCoin(int lootCoin) { m_PlayData.lootCoin = lootCoin; }
    void SetLootExp(int lootExp) { m_PlayData.lootExp = lootExp; }
    void SetMana(int mana) { m_PlayData.mana = mana; }
    void UpdateActorPlayData();
    void UpdatePlayerPlayData();
    void UpdateMinionPlayData();
    // The hand's ids into the record.
    void UpdateMyCardList();
    // The hand rebuilt from the record.
    void RestoreMyCards();

    const PlayData& Record() const { return m_PlayData; }

private:
    PlayDataDatabase() = default;
    PlayData m_PlayData;
};
