// Field pickups, their spawners and the run loot.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/hud/HeaderViewController.h"
#include "battle/hud/HudBuild.h"
#include "battle/stage/FieldLoot.h"
#include "battle/stage/Loot.h"
#include "battle/stage/LootBuild.h"
#include "battle/stage/LootSpawner.h"
#include "engine/tween/Tween.h"
#include "foundation/ObjectPool.h"
#include "foundation/views/UiBuild.h"
#include "tests/battle/RunTest.h"

using namespace engine;

namespace {

class LootTest : public run_testing::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        hero = &Scene().CreateObject("Hero");
        // Six units from the spot, so a pickup that starts flying needs a number of frames to
        // arrive.
        hero->GetTransform().SetPosition({0, 0, 6});
        loot = hero->AddComponent<Loot>();
        LootBuild::AddToScene(Scene());
        SceneObject& canvas = UiBuild::Canvas(Scene(), "Canvas");
        // The header is part of the loot's path: it hears INCREASE_GOLD_INGAME and books the coin
        // on the hero's Loot. Without it, taken coins would not reach the totals.
        header = &HudBuild::BattleHeader(canvas);
        spot = &Scene().CreateObject("Spot");
        // Lets the start-up of the spawners, header and loot run before a test spawns or
        // broadcasts.
        Step();
    }
    // The active copies of a pickup kind, in the pool's scene.
    template <class T>
    std::vector<T*> Active() {
        // A snapshot, so a test can release or take pickups while looping over the result.
        std::vector<T*> out;
        for (T* t : Scene().FindObjectsOfType<T>()) out.push_back(t);
        return out;
    }

    SceneObject* hero = nullptr;
    SceneObject* spot = nullptr;
    Loot* loot = nullptr;
    HeaderViewController* header = nullptr;
};

TEST_F(LootTest, EachPickupGetsTheShareRoundedUp) {
    struct Case {
        int count, total, each;
    };
    // The share is total / count rounded up: 76 over 11 is 6.9, so each coin holds 7. The coins
    // together can therefore be worth more than the total, such as 3 x 4 = 12 for 10.
    for (Case c : {Case{3, 10, 4}, Case{3, 7, 3}, Case{1, 5, 5}, Case{2, 0, 0}, Case{11, 76, 7}}) {
        CoinSpawner::Instance()->Spawn(*spot, c.count, c.total);
        auto coins = Active<FieldCoin>();
        ASSERT_EQ(coins.size(), size_t(c.count)) << c.total;
        for (FieldCoin* coin : coins) {
            EXPECT_EQ(coin->ValuePerItem, c.each) << c.total << " in " << c.count;
            EXPECT_EQ(coin->m_Prefab.Get(), &LootBuild::CoinTemplate());
            // Returned by hand so that the next case counts its own coins only.
            ObjectPool::Instance()->Release(&LootBuild::CoinTemplate(), &coin->Owner());
        }
    }
}

TEST_F(LootTest, HeartsFlyAfterTheHopCoinsWaitForTheClear) {
    // The long way keeps the heart in the air after the hop, so its flight can be checked before
    // it is taken.
    hero->GetTransform().SetPosition({0, 0, 60});  // two seconds of flight
    Record({"INCREASE_GOLD_INGAME"});
    CoinSpawner::Instance()->Spawn(*spot, 2, 10);
    HeartSpawner::Instance()->Spawn(*spot, 1, 30);
    StepSeconds(0.1f);
    EXPECT_FALSE(Active<FieldHeart>()[0]->MoveToPlayer());  // still hopping
    StepSeconds(0.6f);                                       // the highest hop lasts 0.6 s
    ASSERT_EQ(Active<FieldHeart>().size(), 1u);
    EXPECT_TRUE(Active<FieldHeart>()[0]->MoveToPlayer());
    StepSeconds(2.5f);
    EXPECT_TRUE(Active<FieldHeart>().empty());  // taken and back in the pool
    auto coins = Active<FieldCoin>();
    ASSERT_EQ(coins.size(), 2u);
    for (FieldCoin* c : coins) EXPECT_FALSE(c->MoveToPlayer());
    EXPECT_EQ(Count("INCREASE_GOLD_INGAME"), 0);

    // Coins start flying on this event. Two coins share 10, so each brings 5 gold and the gold
    // event must come twice.
    EventManager::Instance().Broadcast("COLLECT_ALL_ITEMS");
    StepSeconds(3.f);
    EXPECT_TRUE(Active<FieldCoin>().empty());
    EXPECT_EQ(Count("INCREASE_GOLD_INGAME"), 2);
    EXPECT_EQ(loot->Coin(), 10);
    EXPECT_EQ(loot->Exp(), 2);  // 5 div 3, twice
    EXPECT_EQ(header->m_GoldText->text(), "10");
    // One vibration for each pickup taken: the heart and both coins.
    EXPECT_EQ(Haptics::Calls().size(), 3u);
}

TEST_F(LootTest, CoinValuesFeedGoldAndAThirdAsExperience) {
    struct Case {
        int value, exp;
    };
    for (Case c : {Case{5, 1}, Case{1, 0}, Case{2, 0}, Case{7, 2}}) {
        // The run totals are emptied so that each case sees just its own coin.
        loot->m_Coin = loot->m_Exp = 0;
        CoinSpawner::Instance()->Spawn(*spot, 1, c.value);
        // Taken directly, with no hop or flight. The third is cut to a whole number per coin, so a
        // 10 paid as two fives gives 1 + 1 = 2 experience and not 3.
        Active<FieldCoin>()[0]->GetLoot();
        EXPECT_EQ(loot->Coin(), c.value);
        EXPECT_EQ(loot->Exp(), c.exp) << c.value;
    }
}

TEST_F(LootTest, TakenByDistanceWithoutVibrationWhenItIsOff) {
    StaticParams::SetValue("VIBRATION", false);
    HeartSpawner::Instance()->Spawn(*spot, 1, 30);
    FieldHeart* heart = Active<FieldHeart>()[0];
    // Ends the hop, which would otherwise go on moving the heart away from the position set next.
    Tweens::Kill(&heart->Owner());
    // One unit away: the squared distance (1) is not below the speed (0.6) yet.
    heart->GetTransform().SetPosition(hero->GetTransform().Position() + glm::vec3(1, 0, 0));
    // Set by hand, because the hop that leads to the flight has been stopped.
    heart->m_MoveToPlayer = true;
    Step();
    EXPECT_TRUE(heart->Owner().ActiveSelf());
    StepFrames(3);
    EXPECT_FALSE(heart->Owner().ActiveSelf());
    EXPECT_TRUE(Haptics::Calls().empty());
}

TEST_F(LootTest, APooledCopyThatHeardTheClearStaysAfterAppearAndSpinsDoNotPileUp) {
    // Every copy of the pool has been out once, so each is listening while it waits.
    const size_t all = ObjectPool::Instance()->WaitingCount(&LootBuild::CoinTemplate());
    // Spawning as many coins as are waiting empties the pool, so no copy is left that has never
    // been out.
    CoinSpawner::Instance()->Spawn(*spot, int(all), int(all));
    for (FieldCoin* c : Active<FieldCoin>()) c->GetLoot();
    // Heard by the copies in the pool. The one spawned next must not start flying because of a
    // clear that came before it appeared.
    EventManager::Instance().Broadcast("COLLECT_ALL_ITEMS");
    const int before = Tweens::ActiveCount();
    CoinSpawner::Instance()->Spawn(*spot, 1, 3);
    ASSERT_EQ(Active<FieldCoin>().size(), 1u);
    FieldCoin* coin = Active<FieldCoin>()[0];
    EXPECT_FALSE(coin->MoveToPlayer());
    const int afterOne = Tweens::ActiveCount();
    EXPECT_EQ(afterOne - before, 2);  // one spin, one hop
    // Appearing again has to replace the running spin and hop; if it added to them, the count
    // would grow by two each time.
    coin->Appear();
    coin->Appear();
    EXPECT_EQ(Tweens::ActiveCount(), afterOne);
    StepSeconds(2.f);
    EXPECT_TRUE(coin->Owner().ActiveSelf());
}

TEST_F(LootTest, EquipmentIsCappedPerRunCountingAResumedRun) {
    // Stands for a resumed run that already holds three pieces, which count towards the cap.
    for (int g : {0, 1, 2}) EventManager::Instance().Broadcast("ITEM_ADD_EQUIP_UNIQUNESS", g);
    EXPECT_EQ(loot->EquipCandidateUniquness(), (std::vector<int>{0, 1, 2}));
    ItemSpawner* items = ItemSpawner::Instance();
    EXPECT_EQ(items->m_SpawnCount, 3);
    int spawned = 0;
    // The limit of 10 ends the loop if IsSpawnable never turns false. Three pieces held and two
    // more spawned put the cap at five.
    while (items->IsSpawnable() && spawned < 10) {
        items->Spawn(*spot, 1, 0);
        ++spawned;
    }
    EXPECT_EQ(spawned, 2);
    EXPECT_EQ(Active<FieldItem>().size(), 2u);
    // The grade is rolled when it drops and reaches the loot when taken.
    FieldItem* item = Active<FieldItem>()[0];
    // Read before GetLoot, since the item goes back to the pool there and may be given out again.
    const int grade = item->m_Uniqueness;
    item->GetLoot();
    EXPECT_EQ(loot->EquipCandidateUniquness().back(), grade);
}

TEST_F(LootTest, UpdateGoldSetsTheRunGold) {
    EventManager::Instance().Broadcast("UPDATE_GOLD", 3000);
    EXPECT_EQ(loot->Coin(), 3000);
}

}  // namespace
