/*
 * Checks how the battle's manager of fighters makes enemies, strengthens them and the hero, pauses
 * and heals, and closes a stage after the last kill. Most tests first build a battle, then call
 * the manager or broadcast a key to it, let frames pass, and compare the fighters' numbers or the
 * recorded events with their times. The event hub, template registry, unit database and static
 * settings are shared by the whole process, so order counts: templates are registered before the
 * database is prepared, the mode is set before a manager is made, and start-up effects are read
 * after a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/stage/StageEnemy.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/PhysicsQuery.h"
#include "tests/battle/actors/BattleActorsFixture.h"

namespace {

using actor_testing::BattleActorsTest;
using EType = Kelvane::MapCell::EType;

// Answers every int draw from a list (then its minimum) and every float draw with a constant.
class ListedDraws : public engine::IRandomSource {
public:
    ListedDraws() { engine::Random::SetSource(this); }
    ~ListedDraws() override { engine::Random::SetSource(nullptr); }
    std::vector<int> ints;
    size_t next = 0;
    // Listed values are returned unchecked against the asked range, so a test has to list values
    // that fit. Past the end of the list the minimum is answered instead of an error.
    int Range(int minInclusive, int) override { return next < ints.size() ? ints[next++] : minInclusive; }
    float Range(float a, float) override { return a; }
    float Value() override { return 0.5f; }
};

class ActorManagerTest : public BattleActorsTest {
protected:
    // The registry is a singleton and would carry a test's templates into the next one, where a
    // kind meant to have no template would find one.
    void TearDown() override {
        engine::TemplateRegistry::Instance().Clear();
        BattleActorsTest::TearDown();
    }
    // An enemy template with an EnemyActor, registered under `name`.
    engine::SceneObject& EnemyTemplate(const std::string& name, float damageWeight = 1, float healthWeight = 1) {
        return engine::TemplateRegistry::Instance().Register(name, [=](engine::SceneObject& o) {
            o.SetLayer(engine::Layers::NameToLayer("Enemy"));
            o.SetTag("Enemy");
            auto* e = o.AddComponent<EnemyActor>();
            e->m_DamageWeight = damageWeight;
            e->m_HealthWeight = healthWeight;
        });
    }
    // Kills the enemy the way the enemy base does: the dead flag, then the kill keys.
    void KillByHero(Actor* enemy) {
        // The flag has to come first: a check for survivors made on the kill keys would otherwise
        // still find this enemy alive.
        enemy->Dead(Actor::Type::PLAYER);
        EventManager::Instance().Broadcast("KILL_ENEMY_PLAYER", 10);
        EventManager::Instance().Broadcast("KILL_ENEMY_COUNT", 1);
    }
    // CLEAR_MINOR_STAGE is recorded though no test here expects it, so a chain that ends the wrong
    // way shows up in the key list.
    const std::vector<std::string> kChain{"COLLECT_ALL_ITEMS", "CARD_GAUGE_INCREASE", "MANA_GAUGE_INCREASE",
                                          "CLEAR_MINOR_STAGE", "CARD_SELECTION_SHOW"};
};

TEST_F(ActorManagerTest, TheLastKillStartsOneClearChain) {
    MakeBattle();
    auto* a = AddEnemy({3, 0, 0});
    auto* b = AddEnemy({-3, 0, 0});
    auto* c = AddEnemy({0, 0, 3});
    Step();
    Record(kChain);
    KillByHero(a);
    // Longer than the whole chain of 1.2 s, so the silence is not just a delay.
    StepSeconds(1.5f);
    EXPECT_TRUE(events.empty()) << "a survivor: nothing";
    KillByHero(b);
    KillByHero(c);  // two kills in one frame
    float killedAt = engine::Time::time();
    EXPECT_TRUE(hero->IsDamagable());
    // 0.68 s stops just short of the 0.7 s wait and the next 0.1 s goes past it, so the chain's
    // start is pinned from both sides.
    StepSeconds(0.68f);
    EXPECT_TRUE(events.empty()) << "0.7 s pass first";
    StepSeconds(0.1f);
    EXPECT_FALSE(hero->IsDamagable());
    ASSERT_EQ(Keys(), (std::vector<std::string>{"COLLECT_ALL_ITEMS", "CARD_GAUGE_INCREASE", "MANA_GAUGE_INCREASE"}));
    EXPECT_EQ(events[2].value.AsInt(), 1) << "a normal stage fills one mana";
    EXPECT_NEAR(events[0].time - killedAt, 0.7f, 0.03f);
    StepSeconds(1.f);
    ASSERT_EQ(Keys().size(), 4u) << "one chain for the two kills";
    EXPECT_EQ(events[3].key, "CARD_SELECTION_SHOW") << "the next minor stage is not the last";
    EXPECT_NEAR(events[3].time - events[0].time, 0.5f, 0.03f);
}

// The one flag holds back both gauge keys, card and mana, while collecting and the card selection
// go on.
TEST_F(ActorManagerTest, BlockedGaugesStillCollectAndTheChainFreezesInAPause) {
    MakeBattle();
    manager->blockCardGagueIncrease = true;
    auto* a = AddEnemy({3, 0, 0});
    Step();
    Record(kChain);
    KillByHero(a);
    engine::Time::SetTimeScale(0);
    StepSeconds(3.f);
    EXPECT_TRUE(events.empty()) << "game time stands still";
    engine::Time::SetTimeScale(1);
    StepSeconds(1.5f);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"COLLECT_ALL_ITEMS", "CARD_SELECTION_SHOW"}));
}

TEST_F(ActorManagerTest, MinionCapFollowsTheModeAndGrowsByCards) {
    struct Case {
        bool legend;
        int increase;
        std::pair<int, int> last;
    };
    const Case cases[] = {{false, 0, {0, 10}}, {true, 0, {0, 20}}, {true, 2, {0, 22}}};
    for (const Case& c : cases) {
        StaticParams::SetValue("legendMode", c.legend);
        events.clear();
        Record({"MINION_COUNT_UPDATE"});
        auto& o = Scene().CreateObject("ActorManager");
        auto* m = o.AddComponent<ActorManager>();
        Step();
        if (c.increase) EventManager::Instance().Broadcast("MINION_COUNT_INCREASE", c.increase);
        ASSERT_FALSE(events.empty());
        // The pair is the present count and the cap: 20 in legend mode plus 2 from the broadcast
        // is {0, 22}.
        EXPECT_EQ(events.back().value.AsIntPair(), c.last);
        EXPECT_EQ(m->m_MaxMinionCount, c.last.second);
        // A manager left alive could answer the next row's broadcast as well and add its own
        // update to the events.
        engine::Destroy(&o);
        Step();
    }
}

TEST_F(ActorManagerTest, EnemyCreationForms) {
    MakeBattle();
    engine::SceneObject& prefab = EnemyTemplate("EnemyTest");
    // From a template: under the enemy root, one priority each, the template's record kept.
    prefab.GetComponent<EnemyActor>()->m_Info.Damage = 7;
    // Two below the wrap, so the pair of enemies takes 98 and 99 and the next number is 0 again.
    manager->m_NextObstaclePriority = 98;
    engine::SceneObject* first = manager->InstantiateEnemy(&prefab);
    engine::SceneObject* second = manager->InstantiateEnemy(&prefab);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Parent(), enemyRoot);
    EXPECT_EQ(first->GetComponent<EnemyActor>()->m_Info.Damage, 7);
    EXPECT_EQ(manager->m_NextObstaclePriority, 0) << "98, 99, then wrap";
    EXPECT_EQ(manager->m_TotalEnemyCount, 2);

    // For the map builder: the kind's template at the point, paused at once.
    StageEnemy kind("EnemyTest", "1-10");
    // Kinds are given to markers by their place in the list: one entry fills ENEMY1 and leaves
    // ENEMY2 without a kind.
    manager->AssignEnemyToFixedEnemyType({&kind});
    engine::SceneObject* mapped = manager->Instantiate(EType::ENEMY1, {2, 0, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->GetTransform().Position(), glm::vec3(2, 0, 3));
    EXPECT_TRUE(mapped->GetComponent<EnemyActor>()->IsPaused());
    EXPECT_EQ(manager->Instantiate(EType::ENEMY2, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr) << "no entry";
    // A kind without a template yet: a labelled stand-in fighter, paused like the rest.
    StageEnemy unknown("EnemyGoblin", "1-10");
    manager->AssignEnemyToFixedEnemyType({&kind, &unknown});
    engine::SceneObject* standIn = manager->Instantiate(EType::ENEMY2, {-2, 0, 1}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->Parent(), enemyRoot);
    // The label is the template's name without Enemy and in capitals: EnemyGoblin becomes GOBLIN.
    EXPECT_EQ(standIn->GetComponent<engine::SpriteRenderer>()->m_Label, "GOBLIN");
    ASSERT_NE(standIn->GetComponent<EnemyActor>(), nullptr);
    EXPECT_TRUE(standIn->GetComponent<EnemyActor>()->IsPaused());

    // Without an enemy root nothing is made.
    manager->m_EnemyRoot.Reset();
    // ENEMY1 still has its kind and template, so the missing root alone explains the null.
    EXPECT_EQ(manager->Instantiate(EType::ENEMY1, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "ActorManager - m_EnemyRoot가 할당되지 않음"));
}

// Records what it held when its start hook ran.
class StartProbe : public engine::ComponentT<StartProbe> {
public:
    // Runs on the first step after creation and notes what the enemy held by then, which a check
    // after the step could not tell apart from values written later.
    void StartUp() override {
        auto* e = GetComponent<EnemyActor>();
        damageAtStart = e->m_Info.Damage;
        initializedBeforeStart = e->HasOriginalInfo();
    }
    float damageAtStart = -1;
    bool initializedBeforeStart = false;
};

TEST_F(ActorManagerTest, ByKeyTheRecordAndInitializeComeBeforeTheStartHookWithTwoPriorities) {
    MakeBattle();
    EXPECT_EQ(manager->InstantiateEnemy("archer"), nullptr) << "a record without its template makes nothing";
    // The template carries a damage of 1 and the stage-unit row 3, so the value read below tells
    // which of the two won.
    engine::TemplateRegistry::Instance().Register("EnemyArcher", [](engine::SceneObject& o) {
        o.SetLayer(engine::Layers::NameToLayer("Enemy"));
        o.AddComponent<StartProbe>();
        o.AddComponent<EnemyActor>()->m_Info.Damage = 1;
    });
    StageUnitDatabase::Instance().Prepare(0);  // the rows take their templates when prepared
    engine::SceneObject* made = manager->InstantiateEnemy("Archer", {0, 0, 0}, 3.f);
    ASSERT_TRUE(made);
    auto* enemy = made->GetComponent<EnemyActor>();
    EXPECT_EQ(enemy->m_Info.Damage, 3) << "the stage-unit row, not the template";
    EXPECT_EQ(enemy->m_Info.MaxHealth, 30);
    EXPECT_EQ(manager->m_NextObstaclePriority, 2) << "the key form with a spot hands out two";
    glm::vec3 p = made->GetTransform().Position();
    EXPECT_TRUE(std::abs(p.x) <= 3.0001f && std::abs(p.z) <= 3.0001f);
    Step();
    EXPECT_EQ(made->GetComponent<StartProbe>()->damageAtStart, 3);
    EXPECT_TRUE(made->GetComponent<StartProbe>()->initializedBeforeStart);
    EXPECT_EQ(manager->InstantiateEnemy("NoSuchUnit"), nullptr) << "no record: nothing";
    EXPECT_EQ(manager->m_TotalEnemyCount, 1);
}

TEST_F(ActorManagerTest, TheLayoutReadersEnemyIsTheKeysRecordAtThePointPaused) {
    MakeBattle();
    engine::TemplateRegistry::Instance().Register("EnemyArcher", [](engine::SceneObject& o) {
        o.SetLayer(engine::Layers::NameToLayer("Enemy"));
        o.AddComponent<EnemyActor>();
    });
    StageUnitDatabase::Instance().Prepare(0);
    // Goes through the interface, as the reader of a layout would, and without the scatter of the
    // form that takes a radius: the point is exact.
    Kelvane::IActorGenerator& creator = *manager;
    engine::SceneObject* made = creator.InstantiateNamed("Archer", {2, 0, 9});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetTransform().Position(), glm::vec3(2, 0, 9));
    // Made as Archer, looked up as archer: the key's case does not matter.
    auto record = StageUnitDatabase::Instance().GetEnemyInfo("archer");
    ASSERT_TRUE(record);
    EXPECT_EQ(made->GetComponent<EnemyActor>()->m_Info.MaxHealth, record->MaxHealth) << "the key's record";
    EXPECT_TRUE(made->GetComponent<EnemyActor>()->IsPaused());
    EXPECT_EQ(creator.InstantiateNamed("NoSuchUnit", {0, 0, 0}), nullptr);
}

TEST_F(ActorManagerTest, DistributeSharesTheStageStrengthByWeight) {
    MakeBattle();
    engine::SceneObject& strong = EnemyTemplate("Strong", 2.f, 3.f);
    engine::SceneObject& weak = EnemyTemplate("Weak", 0.5f, 0.25f);
    auto* s = manager->InstantiateEnemy(&strong)->GetComponent<EnemyActor>();
    auto* w = manager->InstantiateEnemy(&weak)->GetComponent<EnemyActor>();
    // Each enemy gets the full stage numbers times its own weights; nothing is divided among them.
    // Strong has 10 x 2 = 20 and 400 x 3 = 1200, Weak has 5 and 100, and the healths add up to
    // 1300.
    manager->Distribute(10.f, 400.f);
    EXPECT_FLOAT_EQ(s->m_Info.Damage, 20.f);
    EXPECT_FLOAT_EQ(s->m_Info.MaxHealth, 1200.f);
    EXPECT_FLOAT_EQ(s->m_Info.Health, 1200.f);
    EXPECT_FLOAT_EQ(w->m_Info.Damage, 5.f);
    EXPECT_FLOAT_EQ(w->m_Info.MaxHealth, 100.f);
    EXPECT_FLOAT_EQ(manager->AllEnemiesHealth(), 1300.f);
}

TEST_F(ActorManagerTest, FixedKindsLeaveLaterMarkersAsTheyWere) {
    MakeBattle();
    StageEnemy a("A", ""), b("B", ""), c("C", ""), d("D", "");
    manager->AssignEnemyToFixedEnemyType({&a, &b, &c});
    manager->AssignEnemyToFixedEnemyType({&d, &a});
    EXPECT_EQ(manager->EnemyTypeOf(EType::ENEMY1)->m_Prefab.name, "D");
    EXPECT_EQ(manager->EnemyTypeOf(EType::ENEMY2)->m_Prefab.name, "A");
    EXPECT_EQ(manager->EnemyTypeOf(EType::ENEMY3)->m_Prefab.name, "C");
    // Random kinds: an independent pick per marker.
    ListedDraws draws;
    // One index into the list per marker in turn: 1, 0, 1 picks B, A, B.
    draws.ints = {1, 0, 1};
    manager->AssignEnemyToEnemyType({&a, &b});
    EXPECT_EQ(manager->EnemyTypeOf(EType::ENEMY1)->m_Prefab.name, "B");
    EXPECT_EQ(manager->EnemyTypeOf(EType::ENEMY2)->m_Prefab.name, "A");
    EXPECT_EQ(manager->EnemyTypeOf(EType::ENEMY3)->m_Prefab.name, "B");
    manager->AssignEnemyToEnemyType({});
    EXPECT_EQ(manager->EnemyTypeOf(EType::ENEMY3)->m_Prefab.name, "B") << "an empty list assigns nothing";
}

TEST_F(ActorManagerTest, UpgradePlayerAddsToOneFieldAndReappliesTheRecord) {
    MakeBattle();
    struct Case {
        PlayerUpgradeOption option;
        // The one field an option may change. The test adds to it on a copy and compares the whole
        // record, so a stray change elsewhere fails too.
        float PlayerActor::Stat::*field;
    };
    const Case cases[] = {
        {PlayerUpgradeOption::AttackUp, &PlayerActor::Stat::PowerUpRatio},
        {PlayerUpgradeOption::HealthUp, &PlayerActor::Stat::HealthUpRatio},
        {PlayerUpgradeOption::AttackSpeed, &PlayerActor::Stat::AttackSpeedRatio},
        {PlayerUpgradeOption::CriticalDamage, &PlayerActor::Stat::CriticalDamageRatio},
        {PlayerUpgradeOption::CriticalProb, &PlayerActor::Stat::CriticalProbRatio},
        {PlayerUpgradeOption::DodgeProb, &PlayerActor::Stat::DodgeProb},
    };
    for (const Case& c : cases) {
        PlayerActor::Stat before = manager->m_PlayerStat;
        manager->UpgradePlayer(c.option, 0.1f);
        PlayerActor::Stat expected = before;
        expected.*c.field += 0.1f;
        EXPECT_EQ(manager->m_PlayerStat, expected) << ToString(c.option);
        EXPECT_EQ(hero->m_Stat, expected);
    }
    PlayerActor::Stat before = manager->m_PlayerStat;
    manager->UpgradePlayer(static_cast<PlayerUpgradeOption>(42), 0.1f);
    EXPECT_EQ(manager->m_PlayerStat, before);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "값에 해당하는 UpgradePlayer가 구현 되지 않았음"));
    // The hero's numbers follow the record: half again its base damage.
    Step();
    // PowerUpRatio was raised once, by 0.1, so the damage is 1.1 times the original.
    EXPECT_NEAR(hero->m_Info.Damage, hero->m_OriginalInfo.Damage * 1.1f, 1e-4f);
}

TEST_F(ActorManagerTest, FreeSpotsFillTheSquareOffObstaclesAndABlockedSquareGivesTheOrigin) {
    MakeBattle();
    Utility::SetPhysicsQuery(std::make_shared<EnginePhysicsQuery>());
    // An obstacle over the square's right part (x above 5.5).
    auto& block = Scene().CreateObject("Block");
    block.SetLayer(engine::Layers::NameToLayer("Obstacles"));
    // With the size set below, the box reaches from 7.25 - 1.75 = 5.5 to 9 in x and from 2 to 8 in
    // z. The square runs from 3 to 7, so its part from 5.5 to 7 is closed over the full depth.
    block.GetTransform().SetPosition({7.25f, 0, 5});
    block.AddComponent<engine::BoxCollider>()->SetSize({3.5f, 1, 6});
    Step();
    engine::Random::InitState(7);
    const glm::vec3 origin(5, 1, 5);
    bool nearCorner = false;
    for (int i = 0; i < 200; ++i) {
        glm::vec3 p = manager->GetRandomPosition(origin, 2.f);
        EXPECT_LE(std::abs(p.x - origin.x), 2.f + 1e-4f);
        EXPECT_LE(std::abs(p.z - origin.z), 2.f + 1e-4f);
        EXPECT_LT(p.x, 5.5f + 1e-3f) << "never on the obstacle";
        EXPECT_EQ(p.y, 1.f) << "the origin's height";
        // Within a disc of radius 2 both offsets could hardly pass 1.4, since 1.4 x sqrt(2) is
        // already 1.98. Such a spot shows that the area is a square.
        if (std::abs(p.x - origin.x) > 1.4f && std::abs(p.z - origin.z) > 1.4f) nearCorner = true;
    }
    EXPECT_TRUE(nearCorner) << "two independent angles reach the square's corners";
    // Fully blocked: the origin after the bounded search, with a warning.
    block.GetTransform().SetPosition({5, 0, 5});
    block.GetComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    Step();
    EXPECT_EQ(manager->GetRandomPosition(origin, 2.f), origin);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "ActorManager - 빈 자리를 찾지 못해 원점 사용"));
    Utility::SetPhysicsQuery(nullptr);
}

TEST_F(ActorManagerTest, PauseAllReachesEveryFighterAndReviveKeyRevivesTheHero) {
    MakeBattle();
    auto* e = AddEnemy({2, 0, 0});
    Step();
    manager->PauseAll(true);
    EXPECT_TRUE(hero->IsPaused());
    EXPECT_TRUE(e->IsPaused());
    EXPECT_TRUE(manager->IsPausedAll());
    manager->PauseAll(false);
    EXPECT_FALSE(hero->IsPaused());
    EXPECT_FALSE(e->IsPaused());
    // A health of 1 against a blow of 1000 kills whatever the spread rolls; the hero has to be
    // dead for the key to have anything to revive.
    hero->m_Info.Health = 1;
    hero->Damaged(1000, 0, 0, Actor::Type::ENEMY, true);
    ASSERT_TRUE(hero->IsDead());
    EventManager::Instance().Broadcast("PLAYER_REVIVE");
    EXPECT_FALSE(hero->IsDead());
    hero->GetTransform().SetPosition({4, 0, 4});
    // The hero is moved too, although the name speaks of minions.
    manager->ResetAllyMinionsPosition(3);
    EXPECT_EQ(hero->GetTransform().Position(), glm::vec3(0.f)) << "each minor stage starts at the origin";
}

}  // namespace

namespace {

// A fighter on the hero's side standing in for a minion.
class PlainMinion : public engine::ComponentT<PlainMinion, Actor> {
public:
    // Both lists are empty, so a minion finds nobody to fight and its health moves just by what
    // the test does.
    const std::vector<Actor*>& GetOpponents() override { return m_None; }
    const std::vector<Actor*>& GetAllies() override { return m_None; }

private:
    std::vector<Actor*> m_None;
};

TEST_F(ActorManagerTest, MinionHealsReachTheLivingMinionsOnly) {
    MakeBattle();
    auto make = [&](float health) {
        auto& o = manager->m_MinionRoot->CreateChild("Minion");
        o.SetLayer(engine::Layers::NameToLayer("Ally"));
        auto* m = o.AddComponent<PlainMinion>();
        m->m_ActorType = Actor::Type::MINION;
        m->m_Info.MaxHealth = 200;
        m->m_Info.Health = health;
        return m;
    };
    PlainMinion* a = make(50);
    PlainMinion* b = make(10);
    Step();
    hero->m_Info.Health = 10;
    // 20 and 5 are added together: both minions rise by 25, from 50 to 75 and from 10 to 35.
    manager->HealAllMinion(20, 5);
    EXPECT_FLOAT_EQ(a->m_Info.Health, 75.f);
    EXPECT_FLOAT_EQ(b->m_Info.Health, 35.f);
    EXPECT_FLOAT_EQ(hero->m_Info.Health, 10.f) << "the hero is no minion";
    EXPECT_EQ(manager->AllMinionCount(), 2);
    b->m_Info.Health = 1;
    b->Damaged(100, 0, 0, Actor::Type::ENEMY, true);
    ASSERT_TRUE(b->IsDead());
    EXPECT_EQ(manager->AllMinionCount(), 1);
    // Half of the maximum of 200 is 100, so 75 becomes 175. The ratio is taken neither of the
    // present health nor of what is missing, which would give 112.5 and 137.5.
    manager->HealAllMinionByRatio(0.5f);
    EXPECT_FLOAT_EQ(a->m_Info.Health, 175.f);
    EXPECT_FLOAT_EQ(b->m_Info.Health, 0.f) << "a fallen minion is left alone";
    EXPECT_FALSE(a->IsInvincible()) << "the sparkle only";
}

}  // namespace
