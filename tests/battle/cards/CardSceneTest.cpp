// The card game in the battle scene itself: the hero holds the HUD's mana and fever gauges, the
// actor manager answers for them, and the hero's kills drive the fever through the hero.
#include <gtest/gtest.h>

#include "battle/InGameScene.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardDatabase.h"
#include "battle/cards/CardEffectTarget.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/hud/FeverGauge.h"
#include "battle/hud/ManaGauge.h"
#include "battle/savedrun/PlayDataDatabase.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "playerdata/Database.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test boots the real in-game scene through the engine. The singletons the game reads from
// are process-wide, so Forget runs on both sides of a test and one test's saved values cannot leak
// into the next.
class CardSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The reset comes before LoadScene, because the scene's own start-up may read these
        // databases and must not meet an earlier test's values.
        Forget();
        engine->Scenes().Register("2.InGame", BuildInGameScene);
        engine->Scenes().LoadScene("2.InGame");
        // A few frames pass so that objects which find each other during start-up are wired before
        // the first check.
        StepFrames(3);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::TemplateRegistry::Instance().Clear();
        Forget();
    }
    void Forget() {
        StaticParams::ClearForTests();
        Database::ResetLoadStateForTests();
        CardDatabase::ResetForTests();
        PlayDataDatabase::ResetForTests();
    }
};

TEST_F(CardSceneTest, TheHeroHoldsTheHudsGaugesAndTheActorManagerServesTheCards) {
    PlayerActor* hero = PlayerActor::Instance();
    ASSERT_NE(hero, nullptr);
    ManaGauge* mana = hero->m_ManaGauge.Get();
    ASSERT_NE(mana, nullptr);
    ASSERT_NE(hero->m_FeverBar.Get(), nullptr);
    // The cast converts the manager to its interface base, so that both sides compare as the same
    // pointer type.
    EXPECT_EQ(ICardEffectTarget::Current(), static_cast<ICardEffectTarget*>(ActorManager::Instance()));
    EXPECT_EQ(ICardEffectTarget::Current()->PlayerManaGauge(), mana);
    // No frame is stepped before the value is read, so the gauge has to take its starting mana
    // inside the broadcast itself.
    EventManager::Instance().Broadcast("MANA_GAUGE_INIT", BoxedValue(10));
    EXPECT_EQ(mana->Value(), 10);
    ASSERT_NE(CardManager::Instance(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<CardSelectionViewController>(), nullptr);
}

TEST_F(CardSceneTest, FifteenHeroKillsPutTheHeroInFever) {
    PlayerActor* hero = PlayerActor::Instance();
    FeverGauge* fever = hero->m_FeverBar.Get();
    for (int i = 0; i < 15; ++i) {
        // This is the enemy-kill event, sent with no enemy present. The frames after it give the
        // gauge and the hero time to react.
        EventManager::Instance().Broadcast("KILL_ENEMY_PLAYER", BoxedValue(1));
        StepFrames(6);
    }
    EXPECT_TRUE(fever->FeverMode());
    // The gauge and the hero keep separate fever states. Checking both shows that the full gauge
    // also reached the hero, not just its own flag.
    EXPECT_EQ(hero->m_SubState, Actor::SubState::FEVER);
}

}  // namespace
