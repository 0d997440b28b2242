#pragma once
// The tuning of one major stage in one mode: how many minor stages it has, which are boss and
// rest stages, how strong the enemies grow, which kinds fight where, the boss loaders and the
// colour tiers of the enemies' shared materials.
#include <memory>
#include <string>
#include <vector>

#include "battle/stage/StageEnemy.h"
#include "engine/core/Component.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine
class BossLoader;

class StageEnemyData : public engine::ComponentT<StageEnemyData> {
public:
    enum class Type { NORMAL = 0, FIRST = 1, BOSS = 2, GIVEUP = 3, TUTORIAL = 4 };
    static const char* TypeName(Type type);

    // A material shared by enemy models and its main texture per colour tier.
    struct StageMaterial {
        std::shared_ptr<engine::Material> material;
        std::vector<std::shared_ptr<engine::Texture2D>> coloredTexture;
    };

    StageEnemyData() = default;
    // The per-stage lists point into the copied records, so a copy builds its own on first use.
    StageEnemyData(const StageEnemyData& other);

    void StartUp() override { Initialize(); }
    // Gradients, stage types and the per-stage enemy lists. Safe to call again.
    void Initialize();

    // Past the list: a warning and NORMAL.
    Type GetStageType(int stageNum);
    // The kinds that may fight at the minor stage (empty for 0 and past the end).
    std::vector<StageEnemy*> GetEnemiesAtStage(int stageNum);
    // The loader of that boss stage, or none (logged) when it is no boss stage.
    BossLoader* GetBossLoader(int stageNum);
    float GetDPSAtStage(int stage) const { return m_DefaultDPS * (1.f + m_GradientDPS * static_cast<float>(stage - 1)); }
    float GetHealthAtStage(int stage) const {
        return m_DefaultTotalHealth * (1.f + m_GradientTotalHealth * static_cast<float>(stage - 1));
    }
    bool ClearAllStage(int minorStage) const { return m_TotalStage < minorStage; }
    // The colour tier of the minor stage (index of the first boss stage at or after it).
    void ChangeColorMaterialAtStage(int stage);

    int totalStage() const { return m_TotalStage; }
    float defaultDPS() const { return m_DefaultDPS; }
    float gradientDPS() const { return m_GradientDPS; }
    float lastStageDPSRatio() const { return m_LastStageDPSRatio; }
    float lastStageHealthRatio() const { return m_LastStageHealthRatio; }
    float defaultTotalHealth() const { return m_DefaultTotalHealth; }
    float gradientTotalHealth() const { return m_GradientTotalHealth; }
    const std::vector<int>& bossStage() const { return m_BossStage; }
    const std::vector<int>& giveUpStage() const { return m_GiveUpStage; }

    template <class V>
    void Fields(V& v) {
        v("m_TotalStage", m_TotalStage);
        v("m_DefaultDPS", m_DefaultDPS);
        v("m_LastStageDPSRatio", m_LastStageDPSRatio);
        v("m_LastStageHealthRatio", m_LastStageHealthRatio);
        v("m_DefaultTotalHealth", m_DefaultTotalHealth);
        v("m_BossStage", m_BossStage);
        v("m_GiveUpStage", m_GiveUpStage);
        v("m_SpawnCount", m_SpawnCount);
    }

    int m_TotalStage = 45;
    float m_DefaultDPS = 50;
    float m_GradientDPS = 0;
    float m_LastStageDPSRatio = 2;
    float m_LastStageHealthRatio = 2;
    float m_DefaultTotalHealth = 500;
    float m_GradientTotalHealth = 0;
    std::vector<int> m_BossStage{15, 30, 45};
    std::vector<int> m_GiveUpStage{10, 25, 40};
    std::vector<StageMaterial> m_StageMaterials;
    int m_CurrMaterialLevel = -1;
    // Records held by the component itself (a copy gets its own); the per-stage lists point into it.
    std::vector<StageEnemy> m_NormalEnemy;
    std::vector<engine::Ref<BossLoader>> m_BossLoader;
    std::vector<int> m_SpawnCount;
    std::vector<Type> m_StageTypes;
    std::vector<std::vector<StageEnemy*>> m_EnemiesPerStages;

private:
    void InitStageTypes();
    bool m_EnemiesBuilt = false;
};
