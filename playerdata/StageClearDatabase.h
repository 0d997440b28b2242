#pragma once
// How far the player got in each major stage and whether its clear reward was taken, in normal
// and in legend mode: one `StageClear` row per major stage. Progress only grows. Nothing here
// saves: the battle saves right after raising progress, reward marks go out with the next save.
#include <memory>
#include <type_traits>

#include "playerdata/Database.h"
#include "playerdata/MajorStageInfo.h"

namespace engine {
class DbTable;
}
class E_StageClear;

class StageClearDatabase : public Database {
public:
    static StageClearDatabase& Instance();

    // The table "StageClear", looked up by name on every use.
    engine::DbTable* StageClearTable();
    // The first row in table order for `majorStage`, or none.
    E_StageClear* FindEntityWithMajorStage(int majorStage);

    // Copies each stage's stored progress into its record, in list order. Takes a list of
    // records, of pointers to them or of anything derived from `MajorStageInfo`.
    template <class List>
    void InitMajorStageList(List& majorStageInfoList) {
        for (auto& item : majorStageInfoList) InitMajorStageInfo(Deref(item));
    }
    void InitMajorStageInfo(MajorStageInfo& info);

    // Stores `minorStage` only when it is further than what is stored.
    void SetMaxReachMinorStage(int majorStage, int minorStage);
    void SetReceiveReward(int majorStage);
    void SetMaxReachLegendMinorStage(int majorStage, int minorStage);
    void SetReceiveLegendReward(int majorStage);

private:
    StageClearDatabase() = default;
    // A stage the data has no row for: logged, nothing changes.
    E_StageClear* RowOrLog(int majorStage);

    template <class T>
    static MajorStageInfo& Deref(T& item) {
        if constexpr (std::is_pointer_v<T>) return *item;
        else if constexpr (requires { *item; }) return *item;
        else return item;
    }
};
