#pragma once
// Named timers (start, finish, pending rewards) of the heart and box timers: one `Timer` row
// per key. Not a `Database`: it works on the database loaded at start-up and never reads the
// file itself, but every setter writes the whole database at once.
#include <string>

namespace engine {
class DbTable;
}
class E_Timer;

class TimerData {
public:
    static TimerData& Instance();

    // The table "Timer".
    engine::DbTable* TimerTable();
    // The first row named `name` (exact), or none.
    E_Timer* GetTimerEntity(const std::string& name);

    void SetStartTime(const std::string& key, int startTime);
    void SetTime(const std::string& key, int quitTime);
    void SetRewardCount(const std::string& key, int rewardCount);
    // A key without a row reads 0 (and logs).
    int GetStartTime(const std::string& key);
    int GetTime(const std::string& key);
    int GetRewardCount(const std::string& key);

    // The whole database to the save file, as every service's save.
    void Save();

    const std::string SaveFileName = "Inventory.dat";
    std::string SaveFilePath() const;
    bool HasSaveFile() const;

private:
    TimerData() = default;
    E_Timer* RowOrLog(const std::string& key);
};
