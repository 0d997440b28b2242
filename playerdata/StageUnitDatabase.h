#pragma once
// Base stats of every enemy kind of a major stage, from the stage enemy tables, by kind key.
// Only battle's creation of a single enemy by key (its debug spawner) asks for them; enemies
// placed on stage maps take their numbers from the stage tuning.
#include <map>
#include <optional>
#include <string>

#include "engine/db/EntityId.h"
#include "playerdata/ActorInfo.h"
#include "playerdata/Database.h"

class StageUnitDatabase : public Database {
public:
    static StageUnitDatabase& Instance();

    // The base load, then the one `StageActorData` row is bound by its fixed id.
    void Initialize() override;

    // Builds a new map of the enemies of major-stage index `stageIdx` (0 = the first).
    void Prepare(int stageIdx);
    // A copy of the record stored under the lower-cased `key` (the caller owns it), or none.
    // Without a prepared map the first major stage is prepared first.
    std::optional<ActorInfo> GetEnemyInfo(const std::string& key);

    bool IsPrepared() const { return m_Prepared; }
    // Tests: back to the state of a new process (no map prepared).
    void ForgetPreparationForTests() {
        m_MajorStageActorDic.clear();
        m_Prepared = false;
    }
    static constexpr const char* kStageActorDataId = "uEozTS7NxE+2Pp7rCuiBUg";

private:
    StageUnitDatabase() = default;

    // The row's id; the row itself is looked up on each use, so a restored database is seen.
    engine::EntityId m_StageActorDataDB;
    std::map<std::string, ActorInfo> m_MajorStageActorDic;
    bool m_Prepared = false;
};
