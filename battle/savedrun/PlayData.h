#pragma once
// The run in memory: what a resume needs, gathered while the run goes on and written as the one
// "PlayData" row at a minor-stage clear or when the game goes to the background. The record owns
// its lists: they are copied in from the row and out to it, never shared.
#include <string>
#include <vector>

struct PlayData {
    std::vector<std::string> usedCardList;  // ids of the cards used, in order of use
    std::vector<std::string> myCardList;    // ids of the cards in the hand
    int lastClearMajorStage = 0;
    int lastClearMinorStage = 0;            // 0: nothing worth saving yet
    float lastPlayerHealth = 0;
    int lootExp = 0;
    int lootCoin = 0;
    std::vector<int> lootItemUniquenessList;  // grades of the looted equipment, one per item
    std::vector<std::string> lastMinionPlayDataList;
    bool isLegendMode = false;
    int mana = 0;
};
