/*
 * Reads and writes the columns of named `Timer` rows for callers that know the key. Getters and
 * setters share RowOrLog, which looks the row up by name on each call, so no row is kept between
 * calls. Setters change the row in memory first and then ask for a save with SaveLater, while Save
 * goes straight to SaveWholeDatabase.
 */
#include "playerdata/TimerData.h"

#include "engine/db/TableDatabase.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "playerdata/Database.h"
#include "tables/E_Timer.h"
#include "tables/RowFactories.h"

TimerData& TimerData::Instance() {
    tables::EnsureRowFactories();  // rows this service makes are of their row classes
    static TimerData* s_Instance = new TimerData();
    return *s_Instance;
}

engine::DbTable* TimerData::TimerTable() { return engine::TableDatabase::Instance().TableByName("Timer"); }

E_Timer* TimerData::GetTimerEntity(const std::string& name) {
    engine::DbTable* table = TimerTable();
    return table ? engine::EntityCast<E_Timer>(table->RowByName(name)) : nullptr;
}

E_Timer* TimerData::RowOrLog(const std::string& key) {
    E_Timer* row = GetTimerEntity(key);
    if (!row) engine::Log::Error("TimerData - no Timer row named {0}", key);
    return row;
}

// An unknown key is logged and nothing else happens: no row is added and no save is asked for. The
// other two setters follow the same pattern.
void TimerData::SetStartTime(const std::string& key, int startTime) {
    if (E_Timer* row = RowOrLog(key)) {
        row->f_startTime(startTime);
        Database::SaveLater();
    }
}

void TimerData::SetTime(const std::string& key, int quitTime) {
    if (E_Timer* row = RowOrLog(key)) {
        row->f_finishTime(quitTime);
        Database::SaveLater();
    }
}

void TimerData::SetRewardCount(const std::string& key, int rewardCount) {
    if (E_Timer* row = RowOrLog(key)) {
        row->f_remainedRewardCount(rewardCount);
        Database::SaveLater();
    }
}

// A result of 0 may be a stored value or a missing row; GetTimerEntity tells the two apart.
int TimerData::GetStartTime(const std::string& key) {
    E_Timer* row = RowOrLog(key);
    return row ? row->f_startTime() : 0;
}

// Returns the finish column, the one SetTime writes, not a duration worked out from the start.
int TimerData::GetTime(const std::string& key) {
    E_Timer* row = RowOrLog(key);
    return row ? row->f_finishTime() : 0;
}

int TimerData::GetRewardCount(const std::string& key) {
    E_Timer* row = RowOrLog(key);
    return row ? row->f_remainedRewardCount() : 0;
}

std::string TimerData::SaveFilePath() const { return engine::Files::DataPath(SaveFileName); }
bool TimerData::HasSaveFile() const { return engine::Files::Exists(SaveFilePath()); }

void TimerData::Save() { Database::SaveWholeDatabase(); }
