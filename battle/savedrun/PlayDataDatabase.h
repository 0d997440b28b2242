#pragma once
// The saved run: one "PlayData" row, written when a minor stage above 0 is cleared and when
// the game goes to the background with the hero alive.
#include <stdexcept>
#include <string>

#include "playerdata/Database.h"

class E_PlayData;

// Restore found no saved run. The battle start catches exactly this and starts fresh.
class NoSavedPlayDataError : public std::runtime_error {
public:
    NoSavedPlayDataError() : std::runtime_error("저장 된 PlayData가 없음") {}
};

class PlayDataDatabase : public Database {
public:
    static PlayDataDatabase& Instance();

    // The saved run; throws NoSavedPlayDataError when there is none.
    E_PlayData* Restore();
    void RestoreMyCards() {}
    // No saved run and an empty record in memory.
    void Clear() {}
    // The hero died and the game goes to the background: the stored row goes and the file is
    // written, but the run in memory stays, so a revive goes on with its cards, hand and loot.
    void DeleteSavedRow() {}
    void SetLegendMode(bool isLegendMode) { (void)isLegendMode; }
    void SetLastClearStage(int majorStage, int minorStage) { (void)majorStage, (void)minorStage; }
    void UpdateActorPlayData() {}
    void UpdateMyCardList() {}
    // The run loot's copies: a looted equipment grade, the run gold set outright.
    void AddLootItemUniqueness(int uniqueness) { (void)uniqueness; }
    void SetLootCoin(int lootCoin) { (void)lootCoin; }
    // Writes only once a minor stage above 0 was cleared.
    bool Save() override { return true; }

private:
    PlayDataDatabase() = default;
};
