#pragma once
// The real battle scene "2.InGame" over the shipped default data: the game's rows loaded, the
// account, inventory, analytics, stage preparation, scene parameters and bus forgotten around
// each test, and the stage a test opened forgotten afterwards.
#include <gtest/gtest.h>

#include "battle/InGameScene.h"
#include "battle/stage/StageManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/db/TableDatabase.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/Database.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/StageUnitDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "tables/RowFactories.h"
#include "tests/support/TestSupport.h"

namespace battle_testing {

class InGameTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Forget();
        tables::EnsureRowFactories();
        engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
        Database::isAlreadyLoaded = true;  // the database of the test is the one in memory
        engine->Scenes().Register("2.InGame", BuildInGameScene);
    }
    void TearDown() override {
        ClearInGameStageTest();
        EngineTest::TearDown();  // the scene's objects unregister while the bus still knows them
        Forget();
        engine::TableDatabase::ResetInstance();
        engine::TemplateRegistry::Instance().Clear();
    }
    static void Forget() {
        InventoryDatabase::ResetForTests();
        UserInfoDatabase::ResetForTests();
        AnalyticsManager::ResetForTests();
        Database::ResetLoadStateForTests();
        StageUnitDatabase::Instance().ForgetPreparationForTests();
        StaticParams::ClearForTests();
        EventManager::ResetForTests();
    }
    // The scene opened at that stage, run for `seconds` (past its first fade-out); its stage driver.
    StageManager* OpenStage(int major, int minor, float seconds, bool legend = false) {
        SetInGameStageTest(major, minor, legend);
        engine->Scenes().LoadScene("2.InGame");
        StepSeconds(seconds);
        return StageManager::Instance();
    }
};

}  // namespace battle_testing
