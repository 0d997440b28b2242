/*
 * Turns one stage's enemy rows into a map of ActorInfo by enemy name and hands out copies from it.
 * Prepare walks from the fixed StageActorData row to its stage list, then to that stage's enemy
 * list, and replaces the former map. GetEnemyInfo answers from the map, so a later change to the
 * rows shows only after another Prepare.
 */
#include "playerdata/StageUnitDatabase.h"


#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "foundation/LuDebugLog.h"
#include "tables/E_AllStageActorData.h"
#include "tables/E_EnemyInfo.h"
#include "tables/E_StageActorData.h"
#include "tables/RowFactories.h"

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
    // Set before the lookups that can fail: a failed Prepare also counts as prepared and leaves
    // the map empty, and GetEnemyInfo then finds nothing instead of falling back to index 0.
    m_Prepared = true;
    engine::DbTable* table = engine::TableDatabase::Instance().TableByName("StageActorData");
    auto* data = engine::EntityCast<E_StageActorData>(table ? table->RowById(m_StageActorDataDB) : nullptr);
    if (!data) {
        engine::Log::Error("StageUnitDatabase - no StageActorData row {0}", kStageActorDataId);
        return;
    }
    std::vector<E_AllStageActorData*>* stages = data->f_AllStageActorData();
    // A missing list counts as 0 stages, so any index is refused; with 5 stages, 0 to 4 pass and 5
    // is logged.
    const int count = stages ? static_cast<int>(stages->size()) : 0;
    if (stageIdx < 0 || stageIdx >= count) {
        engine::Log::Error("StageUnitDatabase - no enemies for major-stage index {0} ({1} stages)", stageIdx, count);
        return;
    }
    std::vector<E_EnemyInfo*>* enemies = (*stages)[static_cast<size_t>(stageIdx)]->f_EnemyInfo();
    if (!enemies) return;
    // A copy: the nested list is the row's own and refilled by the next read.
    std::vector<E_EnemyInfo*> list = *enemies;
    for (E_EnemyInfo* enemy : list) {
        ActorInfo info;
        // An enemy starts at full health, so one column fills both fields.
        info.MaxHealth = info.Health = enemy->f_health();
        info.Damage = enemy->f_damage();
        info.AttackRange = enemy->f_attackRange();
        info.AutoAttackRange = enemy->f_autoAttackRange();
        info.MoveSpeed = enemy->f_moveSpeed();
        info.Prefab = enemy->f_prefab().Resolve();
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
    // Prepare stores row names unchanged while the search key is lower-cased, so an enemy is found
    // only if its row name is already in lower case.
    const std::string lower = engine::ToLowerAscii(key);
    auto it = m_MajorStageActorDic.find(lower);
    if (it == m_MajorStageActorDic.end()) {
        LuDebugLog::LogErrorFormat("{0}에 해당하는 enemyInfo가 DB에 없음", lower);
        return std::nullopt;
    }
    return ActorInfo::CopyOf(it->second);
}
