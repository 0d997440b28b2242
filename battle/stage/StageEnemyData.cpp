/*
 * Answers what a minor stage of one major stage holds: its type, its enemy kinds, its boss loader
 * and its colour tier. Initialize derives the growth gradients and the lists indexed by stage
 * number from the tuned fields. The getters for types and enemies build what they need if it has
 * not run yet.
 */
#include "battle/stage/StageEnemyData.h"

#include <algorithm>

#include "battle/stage/BossLoader.h"
#include "engine/fx/Material.h"
#include "foundation/LuDebugLog.h"

const char* StageEnemyData::TypeName(Type type) {
    switch (type) {
        case Type::NORMAL: return "NORMAL";
        case Type::FIRST: return "FIRST";
        case Type::BOSS: return "BOSS";
        case Type::GIVEUP: return "GIVEUP";
        case Type::TUTORIAL: return "TUTORIAL";
    }
    return "?";
}

// Fields are copied by hand, so a new tuning field has to be added here too or copies silently
// fall back to its default.
StageEnemyData::StageEnemyData(const StageEnemyData& other)
    : ComponentT(other),
      m_TotalStage(other.m_TotalStage),
      m_DefaultDPS(other.m_DefaultDPS),
      m_GradientDPS(other.m_GradientDPS),
      m_LastStageDPSRatio(other.m_LastStageDPSRatio),
      m_LastStageHealthRatio(other.m_LastStageHealthRatio),
      m_DefaultTotalHealth(other.m_DefaultTotalHealth),
      m_GradientTotalHealth(other.m_GradientTotalHealth),
      m_BossStage(other.m_BossStage),
      m_GiveUpStage(other.m_GiveUpStage),
      m_StageMaterials(other.m_StageMaterials),
      m_CurrMaterialLevel(other.m_CurrMaterialLevel),
      m_NormalEnemy(other.m_NormalEnemy),
      m_BossLoader(other.m_BossLoader),
      m_SpawnCount(other.m_SpawnCount),
      m_StageTypes(other.m_StageTypes) {}

void StageEnemyData::InitStageTypes() {
    // The index is the minor stage number, so 45 stages need 46 entries. The clamp keeps entry 0
    // present for the next line even with a negative total.
    m_StageTypes.assign(static_cast<size_t>(std::max(m_TotalStage, 0)) + 1, Type::NORMAL);
    m_StageTypes[0] = Type::FIRST;
    for (int s : m_BossStage)
        if (s >= 0 && s < static_cast<int>(m_StageTypes.size())) m_StageTypes[static_cast<size_t>(s)] = Type::BOSS;
    // A stage listed both ways is a rest stage.
    for (int s : m_GiveUpStage)
        if (s >= 0 && s < static_cast<int>(m_StageTypes.size())) m_StageTypes[static_cast<size_t>(s)] = Type::GIVEUP;
}

void StageEnemyData::Initialize() {
    if (m_StageTypes.empty()) InitStageTypes();
    // Growth is spread evenly over the stages: a ratio of 2 over 45 stages adds about 0.044 of the
    // default DPS per stage after the first.
    m_GradientDPS = m_LastStageDPSRatio / static_cast<float>(m_TotalStage);
    m_GradientTotalHealth = m_LastStageHealthRatio / static_cast<float>(m_TotalStage);
    m_EnemiesPerStages.clear();
    m_EnemiesPerStages.resize(static_cast<size_t>(std::max(m_TotalStage, 0)) + 1);
    // Bounded twice: by this stage count, and by MAX_STAGE because the flag array ends there. The
    // lists hold addresses inside m_NormalEnemy, so growing or reordering that vector later means
    // calling Initialize again.
    for (int s = 1; s <= m_TotalStage && s <= StageEnemy::MAX_STAGE; ++s)
        for (StageEnemy& e : m_NormalEnemy)
            if (e.appearanceStages()[static_cast<size_t>(s)]) m_EnemiesPerStages[static_cast<size_t>(s)].push_back(&e);
    m_EnemiesBuilt = true;
}

// With 45 stages, asking for 46, as happens when the last stage looks ahead, gives the warning and
// NORMAL.
StageEnemyData::Type StageEnemyData::GetStageType(int stageNum) {
    if (m_StageTypes.empty()) InitStageTypes();
    if (stageNum < 0 || static_cast<size_t>(stageNum) >= m_StageTypes.size()) {
        LuDebugLog::LogWarning("m_StageTypes.Count <= stageNum");
        return Type::NORMAL;
    }
    return m_StageTypes[static_cast<size_t>(stageNum)];
}

std::vector<StageEnemy*> StageEnemyData::GetEnemiesAtStage(int stageNum) {
    if (!m_EnemiesBuilt) Initialize();
    if (stageNum <= 0 || static_cast<size_t>(stageNum) >= m_EnemiesPerStages.size()) return {};
    return m_EnemiesPerStages[static_cast<size_t>(stageNum)];
}

BossLoader* StageEnemyData::GetBossLoader(int stageNum) {
    auto it = std::find(m_BossStage.begin(), m_BossStage.end(), stageNum);
    if (it == m_BossStage.end()) {
        LuDebugLog::LogError("보스 스테이지가 아닌 곳에서 보스 스테이지 로딩을 시도함. minorStage " + std::to_string(stageNum));
        return nullptr;
    }
    // m_BossLoader runs parallel to m_BossStage: with boss stages 15, 30, 45, stage 30 takes
    // loader 1. A shorter loader list gives null without a log.
    size_t i = static_cast<size_t>(it - m_BossStage.begin());
    return i < m_BossLoader.size() ? m_BossLoader[i].Get() : nullptr;
}

void StageEnemyData::ChangeColorMaterialAtStage(int stage) {
    if (m_StageMaterials.empty()) {
        LuDebugLog::LogWarning("미리 설정 된 Minor Stage별 Color Material이 없음");
        return;
    }
    int tier = -1;
    // Takes the first match, so m_BossStage must be in ascending order. With 15, 30, 45, stage 15
    // is tier 0 and stage 16 is tier 1.
    for (size_t i = 0; i < m_BossStage.size(); ++i)
        if (m_BossStage[i] >= stage) {
            tier = static_cast<int>(i);
            break;
        }
    if (tier < 0) {
        // Past the last boss stage there is no tier: nothing is written.
        LuDebugLog::LogWarning("현재 마이너 스테이지가 마지막 스테이지보다 값이 큼");
        return;
    }
    // The materials are rewritten only when the tier changes, not on each stage load.
    if (tier == m_CurrMaterialLevel) return;
    m_CurrMaterialLevel = tier;
    for (StageMaterial& m : m_StageMaterials)
        if (m.material && static_cast<size_t>(tier) < m.coloredTexture.size())
            m.material->SetMainTexture(m.coloredTexture[static_cast<size_t>(tier)]);
}
