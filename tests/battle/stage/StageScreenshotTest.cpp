// The three kinds of minor stage drawn as the game draws them: a fight before a boss (every
// prop kind and the boss mark on the door), the boss stage and a rest stage.
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/map/StagePixelLoader.h"
#include "battle/stage/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/Layers.h"
#include "engine/render/WorldRenderer.h"
#include "tests/battle/InGameFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

class StageScreenshotTest : public battle_testing::InGameTest {
protected:
    void TearDown() override {
        engine->afterRender = nullptr;
        engine->renderEnabled = true;
        engine->SetGraphics(nullptr);
        InGameTest::TearDown();
    }
    StageManager& Open(int major, int minor) { return *OpenStage(major, minor, 1.7f); }  // past the first fade-out
    void Shoot(engine::Graphics& graphics, const std::string& file) {
        ASSERT_TRUE(testing_support::ShootNextFrame(*engine, graphics, dir->File(file))) << file;
        EXPECT_TRUE(std::filesystem::exists(dir->File(file)));
    }
    int PropsOnLayer(StageManager& stage, const char* layer) {
        int n = 0;
        for (auto& child : stage.m_StagePixelLoader->m_EnvRoot->Children())
            n += !child->IsDestroying() && child->Layer() == engine::Layers::NameToLayer(layer);
        return n;
    }
};

TEST_F(StageScreenshotTest, AFightABossStageAndARestStage) {
    engine::WorldRenderer::Ensure(*engine);
    engine::Graphics graphics;
    std::string error;
    if (!testing_support::OpenOffscreenCanvas(*engine, graphics, error)) GTEST_SKIP() << error;
    testing_support::DrawOnlyShots(*engine);

    // Minor stage 4 of major stage 1 comes before its first boss; a shipped map read through
    // the fixed colour table puts one prop of every kind on it.
    StageManager& fight = Open(1, 4);
    ASSERT_EQ(fight.m_CurrStageType, StageEnemyData::Type::NORMAL);
    Kelvane::StagePixelLoader& loader = *fight.m_StagePixelLoader.Get();
    Kelvane::StageMap* map = loader.m_StageMapData->RandomStageMap(Kelvane::MapGrid::SizeType::_11x15);
    ASSERT_NE(map, nullptr);
    loader.LoadFixedMap(Kelvane::MapGrid::SizeType::_11x15, map->mapInfo, map->enemyMergedInfo());
    StepFrames(2);
    EXPECT_GT(PropsOnLayer(fight, "Wall"), 0);
    EXPECT_GT(PropsOnLayer(fight, "Obstacles"), 0);
    EXPECT_GT(PropsOnLayer(fight, "Trap"), 1) << "both trap kinds";
    EXPECT_TRUE(fight.m_NextStageDoor->m_BossMark->ActiveSelf());
    Shoot(graphics, "stage_fight.png");
    // Every collider of a stage is drawn as what it is: none is left to the renderer's plain
    // stand-in box (the next-stage trigger beyond the door read as a mat).
    EXPECT_EQ(engine->GetSystem<engine::WorldRenderer>()->LastFallbackCount(), 0u);

    StageManager& boss = Open(1, 5);
    ASSERT_EQ(boss.m_CurrStageType, StageEnemyData::Type::BOSS);
    EXPECT_TRUE(boss.GetBossHealthBar()->Owner().ActiveInHierarchy());
    Shoot(graphics, "stage_boss.png");
    EXPECT_EQ(engine->GetSystem<engine::WorldRenderer>()->LastFallbackCount(), 0u);

    StageManager& rest = Open(1, 3);
    ASSERT_EQ(rest.m_CurrStageType, StageEnemyData::Type::GIVEUP);
    EXPECT_TRUE(rest.m_GiveUp->ActiveInHierarchy());
    StepSeconds(0.5f);  // the torches burn
    Shoot(graphics, "stage_rest.png");
    EXPECT_EQ(engine->GetSystem<engine::WorldRenderer>()->LastFallbackCount(), 0u);
}

}  // namespace
