#pragma once
// A mission's columns copied out of its row: a record that belongs to no table, so making or
// changing one changes nothing in the database. The daily list is handed out in this form;
// an achievement row can be copied into it.
#include <string>
#include <vector>

struct MissionRecord {
    std::string name;
    std::string type;
    int level = 0;  // achievements only; a daily mission has none
    std::string titleKey;
    int value = 0;
    int max = 0;
    std::vector<std::string> reward;
    bool isComplete = false;
    bool isReceived = false;
    std::vector<std::string> listenEvents;
};

// The order of the lobby's mission list: rewards waiting to be taken first, received missions
// last, the rest by progress (value over max, larger first). Missions that tie keep their
// order under a stable sort. This is a strict weak ordering, which sorting needs: two
// waiting missions, or two received ones, compare as equal instead of each going first.
bool MissionListBefore(const MissionRecord& a, const MissionRecord& b);
