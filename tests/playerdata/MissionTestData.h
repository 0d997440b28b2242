/*
 * Extends the player data fixture with rows for the mission tests. SetUp creates the two groups
 * and fills the candidates, while each test adds its own achievements through AddMission. Both
 * kinds of mission are nested rows of the Mission table, told apart by their group.
 */
#pragma once
// Mission groups built by the test: candidates C0..C5 for the daily draw and three kinds of
// achievements.
#include <string>
#include <vector>

#include "tests/playerdata/RowCells.h"
#include "tests/playerdata/PlayerDataTest.h"

class MissionTest : public PlayerDataTest {
protected:
    void SetUp() override {
        // Must come first: it installs the database and empties its tables, which would wipe
        // groups made earlier.
        PlayerDataTest::SetUp();
        achievements = &Group("Achievement");
        candidates = &Group("DailyCandidate");
        for (int i = 0; i < 6; ++i)
            AddMission(*candidates, "C" + std::to_string(i), "KIND" + std::to_string(i), 0, 10 + i,
                       {"KEY" + std::to_string(i)}, {"gold_" + std::to_string(100 * i)});
    }

    engine::DbEntity& Group(const std::string& name) {
        engine::DbEntity* g = Table("MissionAll").NewRow();
        g->SetName(name);
        return *g;
    }
    engine::DbEntity& AddMission(engine::DbEntity& group, const std::string& name, const std::string& type, int level,
                                 int max, std::vector<std::string> listen, std::vector<std::string> reward = {}) {
        engine::DbEntity* m = Table("Mission").NewNestedRow(group);
        m->SetName(name);
        RowCells::SetText(*m, "type", type);
        RowCells::SetInt(*m, "level", level);
        RowCells::SetText(*m, "titleKey", "MISSION_" + type);
        RowCells::SetInt(*m, "max", max);
        RowCells::SetTexts(*m, "listenEvents", std::move(listen));
        RowCells::SetTexts(*m, "reward", std::move(reward));
        return *m;
    }
    // Names in table order, so the clear-all mission comes first.
    std::vector<std::string> DailyNames() {
        std::vector<std::string> names;
        for (engine::DbEntity* r : Table("MissionDaily").Rows()) names.push_back(r->Name());
        return names;
    }

    // Borrowed pointers to rows owned by the database, set anew for each test.
    engine::DbEntity* achievements = nullptr;
    engine::DbEntity* candidates = nullptr;
};
