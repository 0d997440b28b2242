#include "playerdata/StageUnitDatabase.h"

#include <cctype>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"
#include "foundation/LuDebugLog.h"
#include "playerdata/RowCells.h"
#include "tables/RowFactories.h"

using namespace RowCells;

StageUnitDatabase& StageUnitDatabase::Instance() {
    tables::EnsureRowFactories();  // rows this service makes are of their row classes
    static StageUnitDatabase* s_Instance = nullptr;
    if (!s_Instance) {
        s_Instance = new StageUnitDatabase();
        s_Instance->Initialize();
    }
    return *s_Instance;
}

void StageUnitDatabase::Initialize() {
    Database::Initialize();
    m_StageActorDataDB = engine::EntityId::FromText(kStageActorDataId);
}

void StageUnitDatabase::Prepare(int stageIdx) {
    m_MajorStageActorDic.clear();
    m_Prepared = true;
    engine::DbTable* table = engine::TableDatabase::Instance().TableByName("StageActorData");
    engine::DbEntity* data = table ? table->RowById(m_StageActorDataDB) : nullptr;
    if (!data) {
        engine::Log::Error("StageUnitDatabase - no StageActorData row {0}", kStageActorDataId);
        return;
    }
    std::vector<engine::DbEntity*> stages = GetNested(*data, "AllStageActorData");
    if (stageIdx < 0 || stageIdx >= static_cast<int>(stages.size())) {
        engine::Log::Error("StageUnitDatabase - no enemies for major-stage index {0} ({1} stages)", stageIdx,
                           static_cast<int>(stages.size()));
        return;
    }
    for (engine::DbEntity* enemy : GetNested(*stages[static_cast<size_t>(stageIdx)], "EnemyInfo")) {
        ActorInfo info;
        info.MaxHealth = info.Health = GetFloat(*enemy, "health");
        info.Damage = GetFloat(*enemy, "damage");
        info.AttackRange = GetFloat(*enemy, "attackRange");
        info.AutoAttackRange = GetFloat(*enemy, "autoAttackRange");
        info.MoveSpeed = GetFloat(*enemy, "moveSpeed");
        info.Prefab = GetTemplate(*enemy, "prefab").Resolve();
        // A name twice in one stage is a data error; the first one stays.
        if (!m_MajorStageActorDic.emplace(enemy->Name(), info).second)
            engine::Log::Error("StageUnitDatabase - enemy {0} is listed twice in major-stage index {1}", enemy->Name(),
                               stageIdx);
    }
}

std::optional<ActorInfo> StageUnitDatabase::GetEnemyInfo(const std::string& key) {
    if (!m_Prepared) {
        engine::Log::Warning("StageUnitDatabase가 DB를 로드하지 못했음. 임시로 스테이지 1의 정보 로드");
        Prepare(0);
    }
    std::string lower = key;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = m_MajorStageActorDic.find(lower);
    if (it == m_MajorStageActorDic.end()) {
        LuDebugLog::LogErrorFormat("{0}에 해당하는 enemyInfo가 DB에 없음", lower);
        return std::nullopt;
    }
    return ActorInfo::CopyOf(it->second);
}
