// The enemy base: kill rewards and events, drops, hits taken, contact damage, the position
// check, patrol and the body's removal.
#include <gtest/gtest.h>

#include <memory>

#include "battle/combat/MagicCast.h"
#include "battle/enemies/EnemyActor.h"
#include "battle/enemies/EnemyTemplate.h"
#include "battle/stage/FieldLoot.h"
#include "battle/stage/LootBuild.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/platform/Random.h"
#include "engine/services/Analytics.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/ObjectPool.h"
#include "foundation/ResourceManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "tests/battle/actors/BattleActorsFixture.h"

using namespace engine;

namespace {

// Every float draw gives the same point of its range; int draws their lowest or highest value.
class FixedRandom : public IRandomSource {
public:
    // Becomes the process-wide random source at once, and the destructor sets that source to null
    // rather than back to an earlier one. Two instances must not overlap, since the end of either
    // would take the fixed draws away from the other.
    explicit FixedRandom(float f, bool highInts = false) : m_F(f), m_High(highInts) { Random::SetSource(this); }
    ~FixedRandom() override { Random::SetSource(nullptr); }
    // The top bound is exclusive: Range(2, 4) gives 2, or 3 with high draws. An empty or reversed
    // range gives lo.
    int Range(int lo, int hi) override { return hi <= lo ? lo : (m_High ? hi - 1 : lo); }
    // A fraction of 0 gives lo and 1 gives hi itself, so a test can sit on either end of a chance.
    float Range(float lo, float hi) override { return lo + (hi - lo) * m_F; }
    float Value() override { return m_F; }

private:
    float m_F;
    bool m_High;
};

// Copies enemies from one template, registered on first use, in a scene that already holds the
// loot templates and a fake analytics service. Tests then kill or hit a single enemy and count
// what the scene and the event list hold.
class EnemyActorTest : public actor_testing::BattleActorsTest {
protected:
    void SetUp() override {
        // The base goes first because the engine and scene used below come from it. The battle is
        // made last, once loot, shared assets and services are in place.
        BattleActorsTest::SetUp();
        TweenSystem::Ensure(*engine);
        analytics = std::make_shared<FakeAnalytics>();
        AnalyticsServices::Set(analytics);
        LootBuild::AddToScene(Scene());
        EnemyTemplate::AddSharedAssets(Scene());
        MakeBattle();
    }
    void TearDown() override {
        BattleActorsTest::TearDown();
        AnalyticsManager::ResetForTests();
        AnalyticsServices::Reset();
        // A "TestEnemy" entry left behind would make the next test's Spawn copy a template made
        // during this one, because Spawn registers it only when the name is absent.
        TemplateRegistry::Instance().Clear();
    }
    // An enemy made from the shared template, started.
    EnemyActor* Spawn(const glm::vec3& at, float maxHealth = 100, bool boss = false) {
        TemplateRegistry& registry = TemplateRegistry::Instance();
        SceneObject* tpl = registry.Has("TestEnemy") ? registry.Get("TestEnemy") : &registry.Register("TestEnemy", [](SceneObject& root) {
            EnemyTemplate::Build<EnemyActor>(root, EnemyTemplate::Look{});
        });
        SceneObject* copy = Instantiate(*tpl, enemyRoot);
        copy->GetTransform().SetPosition(at);
        auto* e = copy->GetComponent<EnemyActor>();
        // The boss flag and health are written before the Step that starts the enemy, so that its
        // start code already meets the final values.
        e->m_IsBoss = boss;
        e->m_Info.Health = e->m_Info.MaxHealth = maxHealth;
        Step();
        e->SetPause(false);
        return e;
    }
    // Loot given back to the pool must not be found here: the drop cases expect exact counts after
    // earlier cases have released theirs.
    int ActiveCoins() { return int(Scene().FindObjectsOfType<FieldCoin>().size()); }
    int ActiveHearts() { return int(Scene().FindObjectsOfType<FieldHeart>().size()); }
    int ActiveItems() { return int(Scene().FindObjectsOfType<FieldItem>().size()); }
    int KeyCount(const std::string& key) const {
        int n = 0;
        for (auto& e : events) n += e.key == key;
        return n;
    }

    std::shared_ptr<FakeAnalytics> analytics;
};

TEST_F(EnemyActorTest, KillGoldAndKeysByKiller) {
    struct Case {
        float maxHealth, ratio;
        Actor::Type killer;
        const char* key;
        int gold;
    };
    // The ratio is added on top of the base gold: 76 * (1 + 0.5) = 114. Health of 12 is worth 0
    // gold, yet its event is still sent. A kill by another enemy goes under the minion key.
    const Case cases[] = {
        {500, 0, Actor::Type::PLAYER, "KILL_ENEMY_PLAYER", 76},
        {500, 0.5f, Actor::Type::PLAYER, "KILL_ENEMY_PLAYER", 114},
        {12, 0, Actor::Type::PLAYER, "KILL_ENEMY_PLAYER", 0},
        {500, 0, Actor::Type::MINION, "KILL_ENEMY_MINION", 76},
        {500, 0, Actor::Type::ENEMY, "KILL_ENEMY_MINION", 76},
        {25.9f, 0, Actor::Type::MINION, "KILL_ENEMY_MINION", 2},
    };
    Record({"KILL_ENEMY_PLAYER", "KILL_ENEMY_MINION", "KILL_ENEMY_COUNT"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxHealth << " " << c.ratio << " " << c.key);
        events.clear();
        EnemyActor* e = Spawn({3, 0, 3}, c.maxHealth);
        // Written after the spawn, so the ratio has to be read at the death. Were it read at the
        // start, the second case would still see 0 and pay 76.
        hero->GetSpecialInfo().AdditionalGoldRatio = c.ratio;
        e->Dead(c.killer);
        e->Dead(c.killer);  // a second death pays nothing
        e->Kill();
        // Three calls that kill give two events, the gold first and then a count of 1. ASSERT
        // stops the test here because the lines below index into the list.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].key, c.key);
        EXPECT_EQ(events[0].value.AsInt(), c.gold);
        EXPECT_EQ(events[1].key, "KILL_ENEMY_COUNT");
        EXPECT_EQ(events[1].value.AsInt(), 1);
        EXPECT_EQ(EnemyActor::KillGold(c.maxHealth, c.ratio), c.gold);
        for (FieldCoin* coin : Scene().FindObjectsOfType<FieldCoin>()) coin->GetLoot();
    }
}

TEST_F(EnemyActorTest, ListenersOfAKillMeetADeadEnemy) {
    EnemyActor* e = Spawn({3, 0, 3}, 100);
    int kills = 0;
    bool deadWhenHeard = false;
    SceneObject& listener = Scene().CreateObject("Listener");
    EventManager::Instance().Listen("KILL_ENEMY_PLAYER", &listener, [&](auto&, auto&, auto&) {
        ++kills;
        deadWhenHeard = e->IsDead();
        e->Kill();  // a kill-all answering the kill
    });
    // The listener runs inside this call and kills again. The enemy must already count as dead by
    // then, or the nested call would send the event once more and recurse.
    e->Kill();
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(deadWhenHeard);
}

TEST_F(EnemyActorTest, DropsByKindAndChance) {
    struct Case {
        bool boss;
        float draw;     // every probability test passes at 0 and fails at 1
        bool highInts;  // counts at the top of their ranges
        int coins, hearts, items;
    };
    // A plain enemy drops 2 or 3 coins and a boss 8 to 11, whatever the float draw. The boss's
    // three hearts come even at draw 1, while the plain enemy's 1 or 2 need a draw that passes.
    // The item needs one for both kinds.
    const Case cases[] = {
        {false, 1.f, false, 2, 0, 0}, {false, 1.f, true, 3, 0, 0}, {false, 0.f, true, 3, 2, 1},
        {false, 0.f, false, 2, 1, 1}, {true, 1.f, false, 8, 3, 0},  {true, 1.f, true, 11, 3, 0},
        {true, 0.f, true, 11, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.boss ? "boss " : "plain ") << c.draw << (c.highInts ? " high" : " low"));
        EnemyActor* e = Spawn({3, 0, 3}, 500, c.boss);
        {
            // The block limits the fixed draws to the kill itself; spawning and the checks run
            // without them.
            FixedRandom random(c.draw, c.highInts);
            e->Kill();
        }
        EXPECT_EQ(ActiveCoins(), c.coins);
        EXPECT_EQ(ActiveHearts(), c.hearts);
        EXPECT_EQ(ActiveItems(), c.items);
        for (FieldCoin* coin : Scene().FindObjectsOfType<FieldCoin>()) {
            // The 76 gold of a 500 health enemy is shared out and rounded up, so no gold is lost:
            // 3 coins carry 26 each, 8 carry 10 and 11 carry 7. Dividing 76.0 keeps the fraction
            // that ceil needs.
            EXPECT_EQ(coin->ValuePerItem, int(std::ceil(76.0 / c.coins)));
            // Loot goes back under the template it was made from, which empties the scene for the
            // next case's counts.
            ObjectPool::Instance()->Release(&LootBuild::CoinTemplate(), &coin->Owner());
        }
        for (FieldHeart* h : Scene().FindObjectsOfType<FieldHeart>())
            ObjectPool::Instance()->Release(&LootBuild::HeartTemplate(), &h->Owner());
        for (FieldItem* i : Scene().FindObjectsOfType<FieldItem>())
            ObjectPool::Instance()->Release(&LootBuild::ItemTemplate(), &i->Owner());
    }
}

TEST_F(EnemyActorTest, ChildrenDropNothing) {
    EnemyActor* e = Spawn({3, 0, 3}, 500);
    e->IsDropItem = false;
    // With drops on, 500 health leaves at least 2 coins, so the zero below comes from the flag.
    e->Kill();
    EXPECT_EQ(ActiveCoins(), 0);
}

TEST_F(EnemyActorTest, HitsPushOnlyNonBossesAndTheBossBarDropsByTheOwnBarsLoss) {
    struct Case {
        bool boss;
        glm::vec3 direction;
        float moved;
    };
    // A unit direction pushes a plain enemy 0.2, and a boss not at all. The zero direction covers
    // a hit that has none: it must leave the position alone, and a NaN from normalising it would
    // fail the distance check too.
    for (Case c : {Case{false, {1, 0, 0}, 0.2f}, Case{true, {1, 0, 0}, 0.f}, Case{false, {0, 0, 0}, 0.f}}) {
        EnemyActor* e = Spawn({3, 0, 3}, 1000, c.boss);
        const glm::vec3 at = e->GetTransform().Position();
        e->Damaged(10, 0, 0, Actor::Type::PLAYER, c.direction, false);
        EXPECT_NEAR(glm::distance(e->GetTransform().Position(), at), c.moved, 1e-4f);
        EXPECT_TRUE(e->m_HealthBar->Owner().ActiveSelf());  // the own bar shows after a hit
    }
    // The boss bar sums the stage: it loses what the own bar lost, and never goes below 0.
    SceneObject& bossBarObject = Scene().CreateObject("BossBar");
    auto* bossBar = bossBarObject.AddComponent<Lumbra::ProgressBar>();
    bossBar->SetMaxValue(1000);
    // Only 30 is left on the bar against a blow of 100, so plain subtraction would take it below
    // 0.
    bossBar->SetValue(30);
    EnemyActor* boss = Spawn({5, 0, 5}, 1000, true);
    boss->AssignBossHealthBar(bossBar, false);
    EXPECT_FALSE(boss->m_HealthBar->Owner().ActiveSelf());
    boss->Damaged(100, 0, 0, Actor::Type::PLAYER, false);
    EXPECT_FLOAT_EQ(bossBar->Value(), 0.f);
    EXPECT_LT(boss->GetInfo().Health, 1000.f);
    EXPECT_FALSE(boss->m_HealthBar->Owner().ActiveSelf());  // bar-only bosses keep theirs hidden
}

TEST_F(EnemyActorTest, OnlyAllyCastsHitAndTheyPushAlongTheirFlight) {
    EnemyActor* e = Spawn({0, 0, 0}, 1000);
    // Paused, so that the pushes are the only thing that moves it and the coordinates can be
    // checked.
    e->SetPause(true);
    auto cast = [&](const char* layer, bool withCast, float yaw) -> SceneObject& {
        SceneObject& o = Scene().CreateObject("Cast");
        o.SetLayer(Layers::NameToLayer(layer));
        o.GetTransform().SetEulerAngles({0, yaw, 0});
        if (withCast) {
            auto* c = o.AddComponent<MagicCast>();
            c->Damage = 50;
            c->CasterType = Actor::Type::PLAYER;
        }
        return o;
    };
    // Three refusals: a cast on a neutral layer, the right layer without a MagicCast, and a cast
    // on the enemies' own layer. None may take health or be remembered as the last projectile.
    e->DamagedByProjectile(cast("Default", true, 90));
    e->DamagedByProjectile(cast("AllyAttack", false, 90));
    e->DamagedByProjectile(cast("EnemyAttack", true, 90));
    EXPECT_EQ(e->GetInfo().Health, 1000.f);
    EXPECT_FALSE(e->m_DamagedProjectile);
    // Facing +x (yaw 90): pushed 0.2 along +x.
    SceneObject& east = cast("AllyAttack", true, 90);
    e->DamagedByProjectile(east);
    EXPECT_LT(e->GetInfo().Health, 1000.f);
    EXPECT_EQ(e->m_DamagedProjectile.Get(), &east);
    EXPECT_NEAR(e->GetTransform().Position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(e->GetTransform().Position().z, 0.f, 1e-4f);
    // Facing +z (yaw 0), through the no-collision layer.
    e->DamagedByProjectile(cast("AllyAttackNoCollision", true, 0));
    // The pushes add up on separate axes: the first hit moved x alone, so z starts from 0 here.
    EXPECT_NEAR(e->GetTransform().Position().z, 0.2f, 1e-4f);
}

TEST_F(EnemyActorTest, TheHeadShotChanceIsRolledOncePerEnemy) {
    auto headShooter = [&](Actor::Type caster) -> SceneObject& {
        SceneObject& o = Scene().CreateObject("Arrow");
        o.SetLayer(Layers::NameToLayer("AllyAttack"));
        auto* c = o.AddComponent<MagicCast>();
        c->Damage = 10;
        c->CasterType = caster;
        c->UseHeadShotAttack = true;
        return o;
    };
    // A failed first roll: this enemy never gets another, even when a later one would hit.
    EnemyActor* lucky = Spawn({2, 0, 2}, 1000);
    {
        FixedRandom fails(1.f);
        // The roll is spent even though it fails, which is why the draw of 0 in the next block
        // changes nothing.
        lucky->DamagedByProjectile(headShooter(Actor::Type::PLAYER));
    }
    EXPECT_TRUE(lucky->HeadShotRolled());
    {
        FixedRandom hits(0.f);
        lucky->DamagedByProjectile(headShooter(Actor::Type::PLAYER));
    }
    EXPECT_FALSE(lucky->IsDead());
    // Two ordinary blows of 10 leave about 980. The bound of 900 leaves room for spread in the
    // damage but none for a head shot, which would take everything.
    EXPECT_GT(lucky->GetInfo().Health, 900.f);
    // A minion's cast rolls nothing; the hero's first one that succeeds takes the whole health.
    EnemyActor* other = Spawn({-2, 0, 2}, 1000);
    FixedRandom hits(0.f);
    // The minion's arrow must not use up the roll, or the hero's arrow after it could no longer
    // kill.
    other->DamagedByProjectile(headShooter(Actor::Type::MINION));
    EXPECT_FALSE(other->HeadShotRolled());
    EXPECT_FALSE(other->IsDead());
    other->DamagedByProjectile(headShooter(Actor::Type::PLAYER));
    EXPECT_TRUE(other->IsDead());
}

TEST_F(EnemyActorTest, AHitFlashesAndPunchesTheModelBackToItsScale) {
    EnemyActor* e = Spawn({3, 0, 3}, 1000);
    const glm::vec3 scale = e->m_Model->GetTransform().LocalScale();
    // Hits come two frames apart, so a new punch can begin while the last one still runs. If it
    // took the scale of that moment as its base, the model would drift away from its own size.
    for (int i = 0; i < 5; ++i) {
        e->Damaged(1, 0, 0, Actor::Type::PLAYER, false);
        StepFrames(2);
    }
    StepSeconds(0.5f);
    EXPECT_EQ(e->m_Model->GetTransform().LocalScale(), scale);
}

TEST_F(EnemyActorTest, ContactDamageHasOneWindowForTheWholeScene) {
    EnemyActor* a = Spawn({1, 0, 1}, 100);
    EnemyActor* b = Spawn({-1, 0, 1}, 100);
    a->m_Info.Damage = b->m_Info.Damage = 100;
    a->SetPause(true);  // no blows of their own meanwhile
    b->SetPause(true);
    Collider* heroCollider = hero->Owner().GetComponent<Collider>();
    hero->m_Damagable = false;
    const float full = hero->GetInfo().Health;
    // This blow opens the window at time 0, and b's blow right after it is refused although b has
    // not struck yet.
    a->AttackCharging(*heroCollider);
    const float afterFirst = hero->GetInfo().Health;
    EXPECT_LT(afterFirst, full);
    b->AttackCharging(*heroCollider);
    EXPECT_EQ(hero->GetInfo().Health, afterFirst);
    // A wall in the trigger also restarts the window.
    StepSeconds(0.6f);
    // The enemy's own collider serves as something that is not the hero. It restarts the window at
    // 0.6 s, so b is refused at 0.9 s, when the first blow alone would have let it through.
    a->AttackCharging(*a->Owner().GetComponent<Collider>());
    EXPECT_EQ(hero->GetInfo().Health, afterFirst);
    StepSeconds(0.3f);
    b->AttackCharging(*heroCollider);
    EXPECT_EQ(hero->GetInfo().Health, afterFirst);
    StepSeconds(0.3f);
    // At 1.2 s the window has been running for 0.6 s. The refused try at 0.9 s must not have
    // restarted it, or just 0.3 s would have passed.
    b->AttackCharging(*heroCollider);
    EXPECT_LT(hero->GetInfo().Health, afterFirst);
}

TEST_F(EnemyActorTest, ThePositionCheckKillsEnemiesLiftedTooHighWithFullRewards) {
    Record({"KILL_ENEMY_PLAYER"});
    EnemyActor* e = Spawn({3, 0, 3}, 500);
    EnemyActor* fine = Spawn({-3, 0, 3}, 500);
    e->GetTransform().SetLocalPosition({3, 1.f, 3});
    // Not yet dead at 9.5 s and dead by 10.5 s: height is judged on a slow clock, not in every
    // frame. The second enemy stays at ground level and lives through the same check.
    StepSeconds(9.5f);
    EXPECT_FALSE(e->IsDead());
    StepSeconds(1.f);
    EXPECT_TRUE(e->IsDead());
    EXPECT_FALSE(fine->IsDead());
    EXPECT_EQ(KeyCount("KILL_ENEMY_PLAYER"), 1);
    // The random source is not fixed here, so just the lowest coin count can be relied on.
    EXPECT_GE(ActiveCoins(), 2);
}

TEST_F(EnemyActorTest, DeathTurnsGreyAndTheBodyGoesAfterThreeSecondsBehindSmoke) {
    EnemyActor* e = Spawn({3, 0, 3}, 100);
    // The reference turns false when the object is destroyed, which a plain pointer could not
    // show.
    Ref<SceneObject> body(&e->Owner());
    e->Kill();
    for (auto& r : e->Renderers())
        if (r) {
            EXPECT_EQ(r->GetMaterial().GetColor(Actor::TintColorId()), (Color{0.4f, 0.4f, 0.4f, 1}));
        }
    SceneObject* smoke = ResourceManager::Instance()->m_Smoke.Get();
    ASSERT_TRUE(smoke);
    // Smoke copies keep their template's name, so they are counted by it.
    auto puffs = [&] {
        int n = 0;
        for (ParticleSystem* p : Scene().FindObjectsOfType<ParticleSystem>()) n += p->Owner().Name() == smoke->Name();
        return n;
    };
    // The smoke appears between 2.85 and 2.95 s after the death while the body is still there, the
    // body is gone by 3.05 s, and the smoke itself by 5.05 s.
    StepSeconds(2.85f);
    EXPECT_EQ(puffs(), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(puffs(), 1);
    EXPECT_TRUE(body);
    StepSeconds(0.1f);
    EXPECT_FALSE(body);
    StepSeconds(2.f);
    EXPECT_EQ(puffs(), 0);
}

TEST_F(EnemyActorTest, APatrolMoveDueWhileAttackingKeepsTheLock) {
    EnemyActor* e = Spawn({3, 0, 3}, 100);
    e->m_UsePatrolAttack = true;
    e->m_PatrolNextMoveWaitTime = 1;
    // With no spread the wait is exactly 1 second, which the last step of 1.1 s relies on.
    e->m_PatrolNextMoveWaitTimeRange = 0;
    e->TryAssignPatrolPosition();
    EXPECT_TRUE(e->m_LockPatrol);
    EXPECT_FALSE(e->m_IsFirstPatrol);
    e->SetState(Actor::State::ATTACK);
    // The first move comes due within these two frames, not after the 1 second wait. It finds the
    // enemy attacking, so it does nothing and leaves the lock on.
    StepFrames(2);
    EXPECT_TRUE(e->m_LockPatrol);
    EXPECT_FALSE(e->IsInvoking("SetPatrolPosition"));
    e->TryAssignPatrolPosition();  // locked: nothing new is scheduled
    EXPECT_FALSE(e->IsInvoking("SetPatrolPosition"));
    e->UnlockPatrolFlag();
    e->SetState(Actor::State::IDLE);
    e->TryAssignPatrolPosition();
    EXPECT_TRUE(e->IsInvoking("SetPatrolPosition"));
    // Once unlocked and idle, the enemy waits its full second; the move then runs and gives the
    // lock back itself.
    StepSeconds(1.1f);
    EXPECT_FALSE(e->m_LockPatrol);
}

TEST_F(EnemyActorTest, AnEnemyWithoutABarWorksAndIsReported) {
    // Made by the base fixture instead of Spawn, because the shared template would bring a bar
    // along.
    EnemyActor* e = AddEnemy({3, 0, 3}, 100);
    Step();
    EXPECT_EQ(analytics->crashLines.size(), 1u);
    // EXPECT does not stop the test, so an empty list must be ruled out before indexing.
    if (!analytics->crashLines.empty()) {
        EXPECT_EQ(analytics->crashLines[0], "HealthBar is null : Enemy");
    }
    e->SetPause(false);
    e->Damaged(10, 0, 0, Actor::Type::PLAYER, false);
    EXPECT_LT(e->GetInfo().Health, 100.f);
}

}  // namespace
