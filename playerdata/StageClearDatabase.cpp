/*
 * Moves stage progress between the database's `StageClear` rows and the caller's MajorStageInfo
 * records. Copying and the setters go through RowOrLog, which searches the table afresh, so the
 * service keeps no row pointer that could go stale. A setter changes the row in memory and leaves
 * saving to the caller.
 */
#include "playerdata/StageClearDatabase.h"

#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"
#include "tables/RowFactories.h"
#include "tables/E_StageClear.h"
#include "tables/RowFactories.h"

StageClearDatabase& StageClearDatabase::Instance() {
    tables::EnsureRowFactories();  // rows this service makes are of their row classes
    static StageClearDatabase* s_Instance = nullptr;
    if (!s_Instance) {
        s_Instance = new StageClearDatabase();
        s_Instance->Initialize();
    }
    return *s_Instance;
}

engine::DbTable* StageClearDatabase::StageClearTable() {
    return engine::TableDatabase::Instance().TableByName("StageClear");
}

E_StageClear* StageClearDatabase::FindEntityWithMajorStage(int majorStage) {
    engine::DbTable* table = StageClearTable();
    if (!table) return nullptr;
    // The cast is used unchecked here, so every row of this table must be an E_StageClear.
    engine::DbEntity* row = table->Find(
        [majorStage](engine::DbEntity& r) { return engine::EntityCast<E_StageClear>(&r)->f_majorStage() == majorStage; });
    return engine::EntityCast<E_StageClear>(row);
}

E_StageClear* StageClearDatabase::RowOrLog(int majorStage) {
    E_StageClear* row = FindEntityWithMajorStage(majorStage);
    if (!row) engine::Log::Error("StageClearDatabase - no StageClear row for major stage {0}", majorStage);
    return row;
}

// `majorStage` is the input and must be set beforehand; the progress and reward fields are
// overwritten. Without a row they keep the caller's values.
void StageClearDatabase::InitMajorStageInfo(MajorStageInfo& info) {
    E_StageClear* row = RowOrLog(info.majorStage);
    if (!row) return;
    info.maxReachMinorStage = row->f_maxReachMinorStage();
    info.receiveReward = row->f_receiveReward();
    info.maxReachLegendMinorStage = row->f_maxReachLegendMinorStage();
    info.receiveLegendReward = row->f_receiveLegendReward();
}

void StageClearDatabase::SetMaxReachMinorStage(int majorStage, int minorStage) {
    E_StageClear* row = RowOrLog(majorStage);
    // Strictly less: with 7 stored, 5 and 7 write nothing and 8 is stored.
    if (row && row->f_maxReachMinorStage() < minorStage) row->f_maxReachMinorStage(minorStage);
}

void StageClearDatabase::SetReceiveReward(int majorStage) {
    if (E_StageClear* row = RowOrLog(majorStage)) row->f_receiveReward(true);
}

void StageClearDatabase::SetMaxReachLegendMinorStage(int majorStage, int minorStage) {
    E_StageClear* row = RowOrLog(majorStage);
    if (row && row->f_maxReachLegendMinorStage() < minorStage) row->f_maxReachLegendMinorStage(minorStage);
}

void StageClearDatabase::SetReceiveLegendReward(int majorStage) {
    if (E_StageClear* row = RowOrLog(majorStage)) row->f_receiveLegendReward(true);
}
