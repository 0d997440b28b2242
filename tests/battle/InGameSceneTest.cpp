#include <gtest/gtest.h>

#include "battle/InGameScene.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "foundation/StaticParams.h"
#include "foundation/views/PopupView.h"
#include "playerdata/Database.h"
#include "tests/support/TestSupport.h"

namespace {

class InGameSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StaticParams::ClearForTests();
        Database::ResetLoadStateForTests();
        engine->Scenes().Register("2.InGame", BuildInGameScene);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::TemplateRegistry::Instance().Clear();
        StaticParams::ClearForTests();
    }
};

TEST_F(InGameSceneTest, SceneHoldsTheStageFlowSeams) {
    engine->Scenes().LoadScene("2.InGame");
    StepFrames(3);
    ASSERT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
    EXPECT_NE(ActorManager::Instance(), nullptr);
    ASSERT_NE(PlayerActor::Instance(), nullptr);
    EXPECT_FALSE(PlayerActor::Instance()->IsDead());
    EXPECT_NE(PopupView::Instance(), nullptr);
}

}  // namespace
