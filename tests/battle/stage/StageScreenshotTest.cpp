// The three kinds of minor stage drawn as the game draws them: a fight before a boss (every
// prop kind and the boss mark on the door), the boss stage and a rest stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "battle/InGameScene.h"
#include "battle/map/StagePixelLoader.h"
#include "battle/stage/StageManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/db/TableDatabase.h"
#include "engine/physics/Layers.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/Database.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/StageUnitDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "tables/RowFactories.h"
#include "tests/support/TestSupport.h"

namespace {

class StageScreenshotTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Forget();
        tables::EnsureRowFactories();
        engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
        Database::isAlreadyLoaded = true;
        engine->Scenes().Register("2.InGame", BuildInGameScene);
    }
    void TearDown() override {
        engine->afterRender = nullptr;
        engine->SetGraphics(nullptr);
        ClearInGameStageTest();
        EngineTest::TearDown();
        Forget();
        engine::TableDatabase::ResetInstance();
        engine::TemplateRegistry::Instance().Clear();
    }
    void Forget() {
        InventoryDatabase::ResetForTests();
        UserInfoDatabase::ResetForTests();
        AnalyticsManager::ResetForTests();
        Database::ResetLoadStateForTests();
        StageUnitDatabase::Instance().ForgetPreparationForTests();
        StaticParams::ClearForTests();
        EventManager::ResetForTests();
    }
    StageManager& Open(int major, int minor) {
        SetInGameStageTest(major, minor, false);
        engine->Scenes().LoadScene("2.InGame");
        StepSeconds(1.7f);  // past the first fade-out
        return *StageManager::Instance();
    }
    void Shoot(engine::Graphics& graphics, const std::string& file) {
        std::string path = dir->File(file);
        bool saved = false;
        engine->afterRender = [&] { saved = graphics.SaveScreenshot(path); };
        Step();
        engine->afterRender = nullptr;
        ASSERT_TRUE(saved) << file;
        EXPECT_TRUE(std::filesystem::exists(path));
        if (const char* keep = std::getenv("STAGEWALKER_SCREENSHOT_DIR"))
            std::filesystem::copy_file(path, std::string(keep) + "/" + file, std::filesystem::copy_options::overwrite_existing);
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
    engine::GraphicsOptions go;
    go.offscreen = true;
    go.windowWidth = 540;
    go.windowHeight = 960;
    std::string error;
    if (!graphics.Open(go, error)) GTEST_SKIP() << error;
    engine->SetGraphics(&graphics);
    engine::CanvasRenderer::Ensure(*engine);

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

    StageManager& boss = Open(1, 5);
    ASSERT_EQ(boss.m_CurrStageType, StageEnemyData::Type::BOSS);
    EXPECT_TRUE(boss.GetBossHealthBar()->Owner().ActiveInHierarchy());
    Shoot(graphics, "stage_boss.png");

    StageManager& rest = Open(1, 3);
    ASSERT_EQ(rest.m_CurrStageType, StageEnemyData::Type::GIVEUP);
    EXPECT_TRUE(rest.m_GiveUp->ActiveInHierarchy());
    StepSeconds(0.5f);  // the torches burn
    Shoot(graphics, "stage_rest.png");
}

}  // namespace
