/*
 * Pins down the numbers and texts that decide what a minor stage holds. Range texts such as
 * "1-10,15" become one flag per stage, and those flags pick the enemies a stage offers. The boss
 * and rest stages give a stage its type, and the boss stages also bound the colour tiers. Bad
 * input is judged both by what comes back and by the line left in the log, except text that is no
 * number, which throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "battle/stage/BossLoader.h"
#include "battle/stage/StageEnemy.h"
#include "battle/stage/StageEnemyData.h"
#include "engine/fx/Material.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

namespace {

using Type = StageEnemyData::Type;

class StageTuningTest : public testing_support::EngineTest {};

// Index i stands for stage i and slot 0 for stage 0, so the loop has to run through MAX_STAGE
// itself. Comparing stage numbers instead of raw flags makes a failure readable.
std::vector<int> SetFlags(const std::array<bool, StageEnemy::MAX_STAGE + 1>& flags) {
    std::vector<int> out;
    for (int i = 0; i <= StageEnemy::MAX_STAGE; ++i)
        if (flags[static_cast<size_t>(i)]) out.push_back(i);
    return out;
}

// A bad entry is dropped as a whole while the entries after it still count: "40-51,50" sets only
// 50 and none of 40 to 49. A range needs its start below its end, so "3-3" is refused and a single
// stage has to be written as a bare number.
TEST_F(StageTuningTest, RangeTextsSetTheirStagesAndLogTheRest) {
    struct Case {
        const char* text;
        std::vector<int> set;
        const char* logged;  // part of the error line, or "" for none
    } cases[] = {
        {"1-10,15,31-35", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 31, 32, 33, 34, 35}, ""},
        {" 4 - 6 ", {4, 5, 6}, ""},
        {"3-3", {}, "잘못 된 범위값이 입력 됨. startIdx(3), endIdx(3)"},
        {"7-7", {}, "잘못 된 범위값이 입력 됨. startIdx(7), endIdx(7)"},
        {"5-2", {}, "잘못 된 범위값이 입력 됨. startIdx(5), endIdx(2)"},
        {"51", {}, "리스트 크기를 초과하는 인덱스가 입력 됨 : 51"},
        {"40-51,50", {50}, "리스트 크기를 초과하는 인덱스가 입력 됨. startIdx(40), endIdx(51)"},
        {"1-2-3,9", {9}, "잘못 된 값이 입력 됨 : 1-2-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log keeps its lines until cleared, so an earlier case's error would otherwise break
        // the zero count of a later one.
        log->Clear();
        EXPECT_EQ(SetFlags(StageEnemy::ParseRange(c.text)), c.set);
        if (*c.logged) EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.logged));
        else EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
    }
}

// The flags are read once before m_StageRange changes, and the new text "9" then leaves stage 9
// unset: editing the text of an enemy already in use has no effect.
TEST_F(StageTuningTest, ANumberThatIsNoNumberIsADataError) {
    EXPECT_THROW(StageEnemy::ParseRange("a-3"), std::invalid_argument);
    StageEnemy e("EnemyGoblin", "2-4");
    EXPECT_TRUE(e.appearanceStages()[3]);
    e.m_StageRange = "9";  // parsed once and kept
    EXPECT_FALSE(e.appearanceStages()[9]);
}

// The types cover stages 0 to 45. Stage 46 is past the end and comes back as NORMAL with a
// warning.
TEST_F(StageTuningTest, DefaultTuningTypesAndARestStageListedAsBoss) {
    StageEnemyData data;
    data.Initialize();
    for (int s = 0; s <= 45; ++s) {
        Type expected = s == 0 ? Type::FIRST
                        : (s == 10 || s == 25 || s == 40) ? Type::GIVEUP
                        : (s == 15 || s == 30 || s == 45) ? Type::BOSS
                                                          : Type::NORMAL;
        EXPECT_EQ(data.GetStageType(s), expected) << s;
    }
    log->Clear();
    EXPECT_EQ(data.GetStageType(46), Type::NORMAL);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "m_StageTypes.Count <= stageNum"));

    // Stage 15 is a boss stage by default, as the loop above shows, so this puts it in both lists
    // and the rest stage wins.
    StageEnemyData both;
    both.m_GiveUpStage = {10, 15};
    EXPECT_EQ(both.GetStageType(15), Type::GIVEUP);
}

// The comparison is exact, so the expected values must take the same float steps in the same
// order. The gradient divides by 33 but is multiplied by minor - 1: stage 1 gives the plain 70.5,
// and stage 33 gives 70.5 * (1 + 32 * 2.5 / 33), about 241.4, not 70.5 * 3.5.
TEST_F(StageTuningTest, GradientsAreTheDriversSinglePrecisionFormula) {
    StageEnemyData data;
    data.m_TotalStage = 33;
    data.m_DefaultDPS = 70.5f;
    data.m_DefaultTotalHealth = 912.f;
    data.m_LastStageDPSRatio = 2.5f;
    data.Initialize();
    EXPECT_EQ(data.gradientDPS(), 2.5f / 33.f);
    for (int minor : {1, 2, 17, 33}) {
        float dps = data.m_DefaultDPS * (1.f + static_cast<float>(minor - 1) * data.m_GradientDPS);
        float health = data.m_DefaultTotalHealth * (1.f + static_cast<float>(minor - 1) * data.m_GradientTotalHealth);
        EXPECT_EQ(data.GetDPSAtStage(minor), dps) << minor;
        EXPECT_EQ(data.GetHealthAtStage(minor), health) << minor;
    }
    StageEnemyData defaults;
    defaults.Initialize();
    EXPECT_NEAR(defaults.GetDPSAtStage(45), 147.8f, 0.05f);
}

// Stage 7 lies in both ranges and lists its enemies in the order given, 44 lies only in "5-45",
// and 0 in neither.
TEST_F(StageTuningTest, EnemyListsPerStageAndBossLoaders) {
    StageEnemyData data;
    data.m_NormalEnemy = {StageEnemy("EnemyGoblin", "1-10"), StageEnemy("EnemyBat", "5-45")};
    data.Initialize();
    EXPECT_TRUE(data.GetEnemiesAtStage(0).empty());
    ASSERT_EQ(data.GetEnemiesAtStage(7).size(), 2u);
    EXPECT_EQ(data.GetEnemiesAtStage(7)[0]->m_Prefab.name, "EnemyGoblin");
    EXPECT_EQ(data.GetEnemiesAtStage(44).size(), 1u);
    log->Clear();
    EXPECT_EQ(data.GetBossLoader(14), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "보스 스테이지가 아닌 곳에서 보스 스테이지 로딩을 시도함. minorStage 14"));
}

// A boss stage still belongs to the tier it closes: 15 is tier 0 and 16 starts tier 1.
TEST_F(StageTuningTest, ColourTiersFollowTheBossStages) {
    auto material = std::make_shared<engine::Material>("enemy");
    StageEnemyData data;
    StageEnemyData::StageMaterial m;
    m.material = material;
    for (const engine::Color& c : {engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1), engine::Color(0, 0, 1, 1)}) {
        auto tex = std::make_shared<engine::Texture2D>(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, c);
        m.coloredTexture.push_back(tex);
    }
    data.m_StageMaterials.push_back(m);
    struct Case {
        int stage;
        int tier;
    } cases[] = {{0, 0}, {15, 0}, {16, 1}, {30, 1}, {31, 2}, {45, 2}};
    for (const Case& c : cases) {
        data.ChangeColorMaterialAtStage(c.stage);
        EXPECT_EQ(data.m_CurrMaterialLevel, c.tier) << c.stage;
        EXPECT_EQ(material->mainTexture(), m.coloredTexture[static_cast<size_t>(c.tier)]) << c.stage;
    }
    EXPECT_EQ(material->Apply(engine::Color::White()), engine::Color(0, 0, 1, 1)) << "the texture's colour shows";
    // Past the last boss stage: the warning, nothing written.
    log->Clear();
    data.ChangeColorMaterialAtStage(46);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "현재 마이너 스테이지가 마지막 스테이지보다 값이 큼"));
    EXPECT_EQ(data.m_CurrMaterialLevel, 2);
    EXPECT_EQ(material->mainTexture(), m.coloredTexture[2]);

    StageEnemyData none;
    none.ChangeColorMaterialAtStage(3);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "미리 설정 된 Minor Stage별 Color Material이 없음"));
}

}  // namespace
