// The bosses' patterns: scripted picks start their triggers, the phantom's hazard and beam, the
// shadow's meteor on the hero's old spot, the lord's lasting fan, the summoners' caps, the
// summoner's death taking every enemy with it, corpses that call no one, the golems' charges
// and the bandit chief's.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <nlohmann/json.hpp>
#include <functional>

#include "battle/combat/CastBuilder.h"
#include "battle/combat/GroundAttacks.h"
#include "battle/combat/ProjectileMover.h"
#include "battle/actors/SprintAttack.h"
#include "battle/enemies/Boss1Extension.h"
#include "battle/enemies/EnemyBanditBoss2Actor.h"
#include "battle/enemies/EnemyGolemBoss1Actor.h"
#include "battle/enemies/EnemyDNBoss3Actor.h"
#include "battle/enemies/EnemyGolemBoss2Actor.h"
#include "battle/enemies/EnemyOrgeBoss3Actor.h"
#include "battle/enemies/EnemyPhontomBoss2Actor.h"
#include "battle/enemies/EnemyShadowBoss3Actor.h"
#include "battle/enemies/EnemyTemplate.h"
#include "battle/enemies/SpawnExtension.h"
#include "battle/stage/LootBuild.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/tween/TweenSystem.h"
#include "tests/battle/actors/BattleActorsFixture.h"

using namespace engine;

namespace {

// Whole-number draws come from a script (their lowest value once it is spent); float draws
// give one point of their range.
class ScriptedRandom : public IRandomSource {
public:
    // Installs itself as the global random source for its lifetime, and the destructor puts the
    // default back. Keep only one alive at a time, in a scope that covers just the draws under
    // test.
    ScriptedRandom(std::deque<int> ints, float f) : m_Ints(std::move(ints)), m_F(f) { Random::SetSource(this); }
    ~ScriptedRandom() override { Random::SetSource(nullptr); }
    int Range(int lo, int hi) override {
        if (m_Ints.empty()) return lo;
        // Scripted values are handed out as they stand, without fitting them to lo and hi, so a
        // script must hold numbers that the caller can take.
        int v = m_Ints.front();
        m_Ints.pop_front();
        return v;
    }
    // With m_F at 0.9, a draw from 0 to 10 gives 9 each time.
    float Range(float lo, float hi) override { return lo + (hi - lo) * m_F; }
    float Value() override { return m_F; }

private:
    std::deque<int> m_Ints;
    float m_F;
};

// Prepares a whole battle: shared enemy assets, loot, the factory for charges and the registered
// enemy kinds, so that bosses can be copied from their real templates. Patterns are then started
// by direct calls or by letting time run.
class BossesTest : public actor_testing::BattleActorsTest {
protected:
    void SetUp() override {
        BattleActorsTest::SetUp();
        TweenSystem::Ensure(*engine);
        LootBuild::AddToScene(Scene());
        EnemyTemplate::AddSharedAssets(Scene());
        Scene().CreateObject("SpecialAttackFactory").AddComponent<SpecialAttackFactory>();
        MakeBattle();
        EnemyTemplate::RegisterPlainKinds();
    }
    void TearDown() override {
        BattleActorsTest::TearDown();
        // Cleared after the base teardown, so the templates are still present while the battle is
        // taken down.
        TemplateRegistry::Instance().Clear();
    }
    template <class T = EnemyActor>
    T* Spawn(const std::string& kind, const glm::vec3& at) {
        // The copy goes under enemyRoot and is positioned before its first step, so whatever it
        // does at its start happens in the right place. It is unpaused only after that step. The
        // result is null if the copy has no component of type T.
        SceneObject* copy = Instantiate(*TemplateRegistry::Instance().Get(kind), enemyRoot);
        copy->GetTransform().SetPosition(at);
        Step();
        auto* boss = copy->GetComponent<T>();
        if (boss) boss->SetPause(false);
        return boss;
    }
    int Count(const std::function<bool(SceneObject&)>& what) {
        int n = 0;
        // Looks at the scene's roots alone, where casts and markers stand, and leaves out those
        // already on their way to destruction.
        for (auto& r : Scene().Roots())
            if (!r->IsDestroying() && what(*r)) ++n;
        return n;
    }
    template <class C>
    C* Find() {
        for (auto& r : Scene().Roots())
            if (!r->IsDestroying())
                if (C* c = r->GetComponentInChildren<C>(true)) return c;
        return nullptr;
    }
};

TEST_F(BossesTest, ScriptedPicksStartTheirPatternStandingStill) {
    // An integer pick chooses the pattern for most bosses. BossGolem2 has no picks because a float
    // draw decides: 0.2 gives the cast punch and 0.9 the plain attack.
    struct Case {
        const char* kind;
        std::deque<int> picks;
        float value;
        const char* trigger;
        bool viaPrepare;  // the pick happens in the prepare-attack step, else in the attack animation
    } cases[] = {
        {"BossPhantom2", {0}, 0.9f, "CastGround", true},   {"BossPhantom2", {1}, 0.9f, "CastLaser", true},
        {"BossShadow3", {0}, 0.9f, "CastMeteo", true},     {"BossShadow3", {1}, 0.9f, "CastSpread", true},
        {"BossDN3", {0}, 0.9f, "AttackProjectile", true},  {"BossDN3", {1}, 0.9f, "AttackMeteo", true},
        {"BossDN3", {2}, 0.9f, "Summon", true},            {"BossOrge3", {1}, 0.9f, "Cast", false},
        {"BossOrge3", {0}, 0.9f, "Attack", false},         {"BossGolem2", {}, 0.2f, "AttackCastPunch", false},
        {"BossGolem2", {}, 0.9f, "Attack", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.trigger);
        EnemyActor* boss = Spawn(c.kind, {0, 0, 5});
        ASSERT_NE(boss, nullptr);
        boss->m_Target = hero;
        Animator* animator = boss->m_Animator.Get();
        // Starts from a walking speed, so that the zero expected later can only come from the
        // pattern itself.
        animator->SetFloat("Speed", 1.f);
        {
            // The script is confined to this block: clean-up and the next boss's start draw from
            // the normal source and cannot use up its picks.
            ScriptedRandom script(c.picks, c.value);
            if (c.viaPrepare) boss->StatePrepareAttackAction();
            else boss->PlayAttackAnimation();
        }
        EXPECT_TRUE(animator->GetTrigger(c.trigger));
        EXPECT_EQ(animator->GetFloat("Speed"), 0.f);
        // The state is checked only for patterns started by the prepare step. PlayAttackAnimation
        // is called directly here, outside the state change, and Summon is left out.
        if (c.viaPrepare && std::string(c.trigger) != "Summon") {
            EXPECT_EQ(boss->state(), Actor::State::ATTACK);
        }
        Destroy(&boss->Owner());
        Step();
    }
}

TEST_F(BossesTest, ThePhantomAndTheShadowStrikeFromAnyDistance) {
    for (const char* kind : {"BossPhantom2", "BossShadow3"}) {
        SCOPED_TRACE(kind);
        // Forty units is far beyond a normal attack range, so a boss that measured the distance
        // would start walking.
        EnemyActor* boss = Spawn(kind, {0, 0, 40});
        boss->m_Target = hero;
        boss->TryAttack();
        EXPECT_EQ(boss->state(), Actor::State::PREPARE_ATTACK) << "no walk into range first";
        Destroy(&boss->Owner());
        Step();
    }
}

TEST_F(BossesTest, ThePhantomsHazardHurtsAtHalfAndItsBeamAtAFifthForThreeSeconds) {
    auto* phantom = Spawn<EnemyPhontomBoss2Actor>("BossPhantom2", {0, 0, 5});
    phantom->m_Info.Damage = 40;
    phantom->m_Target = hero;
    phantom->CastGround();
    auto* hazard = Find<AttackMagicGround>();
    ASSERT_NE(hazard, nullptr);
    // Half of the phantom's 40. The beam further down carries a fifth, 8.
    EXPECT_FLOAT_EQ(hazard->damage(), 20.f);
    EXPECT_EQ(hazard->GetTransform().Position(), hero->GetTransform().Position()) << "under the hero";

    phantom->CastLaser();
    auto* beam = Find<AttackMagicLaser>();
    ASSERT_NE(beam, nullptr);
    EXPECT_FLOAT_EQ(beam->damage(), 8.f);
    // The beam's object goes away during the test. The raw pointer to its look may be used only
    // while this reference still holds.
    Ref<SceneObject> laser(&beam->Owner());
    Vyr_Laser* look = laser->GetComponent<Vyr_Laser>();
    // The three waits reach 2.9, 3.1 and 3.55 s, on both sides of the beam going dark and then
    // just past its removal.
    StepSeconds(2.9f);
    EXPECT_FALSE(look->UpdateSaver) << "still burning";
    StepSeconds(0.2f);
    ASSERT_TRUE(laser);
    EXPECT_TRUE(look->UpdateSaver) << "dark at 3 s";
    StepSeconds(0.45f);
    EXPECT_FALSE(laser) << "gone at 3.5 s";
}

TEST_F(BossesTest, TheShadowsMeteorFallsOnTheHerosOldSpotAfterItsMarker) {
    auto* shadow = Spawn<EnemyShadowBoss3Actor>("BossShadow3", {0, 0, 6});
    shadow->m_Info.Damage = 30;
    hero->GetTransform().SetPosition({3, 0, 0});
    shadow->m_Target = hero;
    shadow->CastMeteo();
    // Moved right after the cast and before any step, so a meteor aimed at the hero's current
    // place would come down at x -3 and not at 3.
    hero->GetTransform().SetPosition({-3, 0, 0});
    auto isMarker = [](SceneObject& o) { return o.Name().find("MeteorMarker") != std::string::npos; };
    EXPECT_EQ(Count(isMarker), 1) << "the marker at once";
    // Checks at 0.65 and 0.75 s bracket the delay between marker and meteor.
    StepSeconds(0.65f);
    EXPECT_EQ(Find<ParticleCollisionInstance>(), nullptr) << "no meteor before 0.7 s";
    StepSeconds(0.1f);
    auto* rain = Find<ParticleCollisionInstance>();
    ASSERT_NE(rain, nullptr);
    // Half of the shadow's 30.
    EXPECT_FLOAT_EQ(rain->damage(), 15.f);
    EXPECT_FLOAT_EQ(rain->GetTransform().Position().x, 3.f);
    EXPECT_FLOAT_EQ(rain->GetTransform().Position().z, 0.f);
}

TEST_F(BossesTest, TheLordsFirstFanOfFiveOverThirtyDegreesStays) {
    auto* lord = Spawn<EnemyDNBoss3Actor>("BossDN3", {0, 0, 5});
    lord->m_Target = hero;
    // The attack state is set anew before each cast call, as it would be when the clip event
    // arrives in a fight.
    lord->SetState(Actor::State::ATTACK);
    CastBuilder* builder = lord->castBuilder();
    ASSERT_NE(builder, nullptr);
    // Counting from here leaves out anything the builder made earlier; the fan must be one build
    // of five shots, not five builds.
    const int before = builder->BuildCount();
    lord->CastProjectile();
    EXPECT_EQ(builder->BuildCount(), before + 1);
    EXPECT_EQ(builder->m_MultipleCount, 5);
    lord->SetState(Actor::State::ATTACK);
    lord->CastMeteo();
    lord->SetState(Actor::State::ATTACK);
    lord->CastProjectile();
    // The fan's settings are written into the lord's own record, so they are still there after a
    // meteor and a second cast.
    EXPECT_EQ(lord->m_Info.ProjectileCount, 5);
    EXPECT_EQ(lord->m_Info.ProjectileDegree, 30);
}

// Plain enemies until the pool holds `total` fighters.
void FillPool(actor_testing::BattleActorsTest& t, ActorManager& manager, int total,
              const std::function<EnemyActor*(const glm::vec3&)>& add) {
    // Five to a row, 1.5 apart: i = 7 stands at x 0, z -7.5. The loop watches the manager's count
    // and not i, so add must register its enemy at once or the loop would not end. Fighters
    // already in the pool, the boss among them, count towards the total.
    for (int i = 0; manager.EnemiesCount() < total; ++i) add({float(i % 5) * 1.5f - 3.f, 0, -6.f - float(i / 5) * 1.5f});
}

TEST_F(BossesTest, SummonersStopAtTheirCaps) {
    // The cap of ten is tested once, before a call, and not for each summon: at nine the lord
    // still brings two and ends at eleven, while at ten nobody brings any.
    struct Case {
        const char* who;
        int poolBefore;
        int summoned;
    } cases[] = {{"Boss1Extension", 9, 1}, {"Boss1Extension", 10, 0}, {"Lord", 9, 2},
                 {"Lord", 10, 0},          {"Spawn", 9, 1},           {"Spawn", 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + std::to_string(c.poolBefore));
        EnemyActor* boss = nullptr;
        if (std::string(c.who) == "Lord") boss = Spawn("BossDN3", {0, 0, 6});
        else boss = Spawn("BossGolem1", {0, 0, 6});
        boss->m_Info.Damage = 40;
        SpawnExtension* spawner = nullptr;
        if (std::string(c.who) == "Spawn") {
            spawner = boss->Owner().AddComponent<SpawnExtension>();
            // The added extension borrows the golem's list of kinds, since it would have nothing
            // to spawn otherwise. It is then called directly, without a step in between.
            spawner->m_EnemyPrefabs = boss->GetComponent<Boss1Extension>()->m_EnemyPrefabs;
        }
        FillPool(*this, *manager, c.poolBefore, [this](const glm::vec3& at) { return AddEnemy(at); });
        // Confirms that the boss has not yet summoned by itself, which would shift the counts
        // below.
        ASSERT_EQ(manager->EnemiesCount(), c.poolBefore);
        // A snapshot of the pool, needed to tell the newcomers from the fillers afterwards.
        std::vector<Ref<SceneObject>> before(manager->Enemies().begin(), manager->Enemies().end());
        if (std::string(c.who) == "Boss1Extension") boss->GetComponent<Boss1Extension>()->GenerateEnemy();
        else if (std::string(c.who) == "Lord") static_cast<EnemyDNBoss3Actor*>(boss)->GenerateEnemy();
        else spawner->Spawn();
        EXPECT_EQ(manager->EnemiesCount(), c.poolBefore + c.summoned);
        for (const auto& e : manager->Enemies()) {
            if (!e || std::find(before.begin(), before.end(), e) != before.end()) continue;
            EnemyActor* made = e->GetComponent<EnemyActor>();
            ASSERT_NE(made, nullptr);
            EXPECT_FALSE(made->IsDropItem) << "summons drop nothing";
            if (spawner) {
                // The boss's 40 divided by four. This share is checked for SpawnExtension only.
                EXPECT_FLOAT_EQ(made->m_Info.Damage, 10.f) << "a quarter of the boss's";
            }
        }
        // Clears the field between cases; the two steps let the removals reach the manager, or the
        // next case would start with too many fighters.
        for (auto& r : enemyRoot->Children()) Destroy(r.get());
        Step();
        Step();
    }
}

TEST_F(BossesTest, TheSummonersDeathKillsEveryEnemyOnceAndClearsTheStageOnce) {
    Record({"KILL_ENEMY_PLAYER", "KILL_ENEMY_MINION", "KILL_ENEMY_COUNT", "CARD_SELECTION_SHOW", "CLEAR_MINOR_STAGE"});
    EnemyActor* golem = Spawn("BossGolem1", {0, 0, 6});
    for (int i = 0; i < 3; ++i) AddEnemy({float(i) * 2.f - 2.f, 0, -5.f})->IsDropItem = false;
    Step();
    // The boss, its three and what it called up at its start.
    const int standing = manager->EnemiesCount();
    // The golem and the three added enemies make four; an enemy called up during the step would
    // raise this.
    ASSERT_GE(standing, 4);
    golem->Kill();
    // The events are counted straight after Kill, with no step, so the whole chain of deaths has
    // to run inside that one call.
    int count = 0, player = 0;
    for (const auto& e : events) {
        count += e.key == "KILL_ENEMY_COUNT";
        player += e.key == "KILL_ENEMY_PLAYER";
    }
    // A summon that splits on death adds its children, who go too.
    int fallen = 0;
    // The fallen are counted from the scene and not from the manager, because the dead have left
    // its count while their objects still stand under enemyRoot.
    for (auto& child : enemyRoot->Children())
        if (auto* e = child->GetComponent<EnemyActor>(); e && e->IsDead()) ++fallen;
    EXPECT_GE(fallen, standing);
    EXPECT_EQ(count, fallen) << "every one once";
    EXPECT_EQ(player, fallen) << "each as killed by the hero";
    EXPECT_EQ(manager->GetEnemyCount(), 0);
    golem->Kill();
    // Long enough for a delayed stage clear to arrive, and for a wrong second one to show up as
    // well.
    StepSeconds(6.f);
    int clears = 0;
    count = 0;
    for (const auto& e : events) {
        // Either key counts as the stage's end, and the two together may appear only once.
        clears += e.key == "CARD_SELECTION_SHOW" || e.key == "CLEAR_MINOR_STAGE";
        count += e.key == "KILL_ENEMY_COUNT";
    }
    EXPECT_EQ(count, fallen) << "no second death";
    EXPECT_EQ(clears, 1);
}

TEST_F(BossesTest, TheSummonerCallsAtOnceThenEveryTenSecondsAndACorpseCallsNoOne) {
    EnemyActor* golem = Spawn("BossGolem1", {0, 0, 6});
    auto* summoner = golem->GetComponent<Boss1Extension>();
    ASSERT_FALSE(summoner->m_EnemyPrefabs.empty()) << "the major stage's plain kinds";
    golem->SetPause(true);
    // Pausing and resuming with no step in between must not bring an enemy by itself; the pool
    // still holds only the golem.
    golem->SetPause(false);
    EXPECT_EQ(manager->EnemiesCount(), 1) << "the first call comes on the timer";
    Step();
    EXPECT_EQ(manager->EnemiesCount(), 2);
    // Slightly more than one period, so exactly one further call is due.
    StepSeconds(10.05f);
    EXPECT_EQ(manager->EnemiesCount(), 3);
    golem->SetPause(true);
    StepSeconds(10.05f);
    EXPECT_EQ(manager->EnemiesCount(), 3) << "paused: no call";

    // Dead: neither a resume nor a direct call summons.
    golem->SetPause(false);
    Step();
    golem->Kill();
    // Taken after the kill, since the resume and the step before it may have brought one more
    // enemy.
    const int after = manager->EnemiesCount();
    golem->SetPause(false);
    summoner->GenerateEnemy();
    StepSeconds(10.05f);
    // At most, not equal: the number may still fall while time passes, but a call from the dead
    // golem would raise it.
    EXPECT_LE(manager->EnemiesCount(), after);
    auto* lord = Spawn<EnemyDNBoss3Actor>("BossDN3", {4, 0, 6});
    lord->Kill();
    const int withLord = manager->EnemiesCount();
    // The lord summons through his own method and not through the golem's component, so the check
    // for death is tested there separately.
    lord->GenerateEnemy();
    EXPECT_EQ(manager->EnemiesCount(), withLord);
}

TEST_F(BossesTest, GolemsChargeAtFifteenAndStandBeforeTheyWalkAgain) {
    struct Case {
        const char* kind;
        float stand;
    } cases[] = {{"BossGolem1", 1.f}, {"BossGolem3", 2.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* golem = Spawn<EnemyGolemBoss1Actor>(c.kind, {0, 0, 0});
        ASSERT_NE(golem, nullptr);
        ASSERT_NE(golem->SpecialAttack(), nullptr) << "a charge";
        // With the chance at zero the golem does not start a charge of its own, which would spoil
        // the measured distance.
        golem->SpecialAttack()->SetProbability(0.f);  // only the test's own charge
        // Faces the golem along +z, so the run shows in z and a sideways drift in x.
        golem->GetTransform().SetRotation(Transform::FromEuler({0, 0, 0}));
        golem->SpecialAttackStart();
        const glm::vec3 from = golem->GetTransform().Position();
        StepSeconds(0.5f);
        const glm::vec3 run = golem->GetTransform().Position() - from;
        // Fifteen units a second for 0.5 s is 7.5; the tolerance of 0.3 is about one step at 50
        // steps a second.
        EXPECT_NEAR(run.z, 7.5f, 0.3f) << "15 units a second straight ahead";
        EXPECT_NEAR(run.x, 0.f, 1e-3f);
        golem->SpecialAttackFinish();
        const glm::vec3 stop = golem->GetTransform().Position();
        // Checks 0.1 s before the pause ends and 0.1 s after it: 0.9 and 1.1 s for BossGolem1, 1.9
        // and 2.1 s for BossGolem3.
        StepSeconds(c.stand - 0.1f);
        EXPECT_EQ(golem->GetTransform().Position(), stop) << "stands";
        // The standing time still counts as sprinting, which is what holds back the walk.
        EXPECT_TRUE(golem->IsSprinting());
        StepSeconds(0.2f);
        EXPECT_FALSE(golem->IsSprinting()) << "walks again";
        Destroy(&golem->Owner());
        Step();
    }
}

TEST_F(BossesTest, AGolemLooksForAChargeAtMostOnceASecondAndNeverInsideAnObstacle) {
    auto* golem = Spawn<EnemyGolemBoss1Actor>("BossGolem1", {0, 0, 0});
    golem->SetPause(true);  // the test asks; the golem's own step does not
    golem->SetState(Actor::State::MOVING);
    // Passes the one-second interval first, so that the next call is a real check.
    StepSeconds(1.1f);
    EXPECT_TRUE(golem->IsSpeicalAttackAvailable()) << "walking does not hold it back";
    // Asking is not free of effect: the call above used up this second's check, so the same
    // question now gets no.
    EXPECT_FALSE(golem->IsSpeicalAttackAvailable()) << "once a second";
    StepSeconds(1.05f);
    golem->m_InCollider = true;
    EXPECT_FALSE(golem->IsSpeicalAttackAvailable()) << "inside an obstacle";
    golem->m_InCollider = false;
    // The refusal inside the obstacle also spent the check, so leaving the obstacle does not bring
    // an answer before the next second.
    EXPECT_FALSE(golem->IsSpeicalAttackAvailable()) << "that was the second's check";
    // The interval has passed again, so the refusal that follows can come only from the attack
    // state.
    StepSeconds(1.05f);
    golem->SetState(Actor::State::ATTACK);
    EXPECT_FALSE(golem->IsSpeicalAttackAvailable());
}

TEST_F(BossesTest, AGolemKilledMidChargeStopsDead) {
    auto* golem = Spawn<EnemyGolemBoss1Actor>("BossGolem1", {0, 0, 0});
    golem->SpecialAttackStart();
    // At charge speed the golem has covered about three units by now and is in full run when it
    // dies.
    StepSeconds(0.2f);
    golem->Kill();
    const glm::vec3 at = golem->GetTransform().Position();
    StepSeconds(0.5f);
    EXPECT_EQ(golem->GetTransform().Position(), at);
}

TEST_F(BossesTest, TheBanditChargesOnlyWhileStandingAndRunsWithItsSound) {
    auto* bandit = Spawn<EnemyBanditBoss2Actor>("BossBandit2", {0, 0, 0});
    ASSERT_NE(bandit, nullptr);
    ASSERT_NE(bandit->SpecialAttack(), nullptr);
    bandit->SetState(Actor::State::IDLE);
    bandit->m_InCollider = true;
    // The reverse of the golem's rule: a standing bandit may charge from within an obstacle, while
    // a walking one may not.
    EXPECT_TRUE(bandit->IsSpeicalAttackAvailable()) << "an obstacle it stands in does not hold it";
    bandit->SetState(Actor::State::MOVING);
    EXPECT_FALSE(bandit->IsSpeicalAttackAvailable());
    ASSERT_NE(bandit->m_RunAudioSource.Get(), nullptr);
    EXPECT_TRUE(bandit->m_RunAudioSource->Loop());
    // The callbacks exist only on SprintAttack, so the general attack pointer has to be narrowed
    // before they can be checked.
    auto* sprint = dynamic_cast<SprintAttack*>(bandit->SpecialAttack());
    ASSERT_NE(sprint, nullptr);
    ASSERT_TRUE(sprint->attackStartCallback);
    ASSERT_TRUE(sprint->attackEndCallback);
    ASSERT_NE(bandit->GetComponent<SpawnExtension>(), nullptr);
}

TEST_F(BossesTest, AChargingGolemStopsDeadAtTheWall) {
    SceneObject& wall = Scene().CreateObject("Wall");
    wall.SetLayer(Layers::NameToLayer("Wall"));
    wall.GetTransform().SetPosition({0, 0, 9});
    // One unit deep around z 9, so the wall's near face is at 8.5.
    wall.AddComponent<BoxCollider>()->SetSize({20, 1, 1});
    // Straight ahead on the z axis, so that aiming at the hero sends the golem squarely into the
    // wall.
    hero->GetTransform().SetPosition({0, 0, 30});  // behind the wall, far out of reach
    auto* golem = Spawn<EnemyGolemBoss1Actor>("BossGolem1", {0, 0, 0});
    golem->GetTransform().SetRotation(Transform::FromEuler({0, 0, 0}));
    golem->SpecialAttack()->SetProbability(0.f);
    StepSeconds(0.6f);  // past the retry interval of its first try
    golem->m_Target = hero;
    // A chance of 1 makes the try certain. It goes back to 0 once the charge has begun, so that no
    // second one starts during the waits.
    golem->SpecialAttack()->SetProbability(1.f);
    golem->SetState(Actor::State::IDLE);
    golem->TrySpeicalAttack();
    ASSERT_EQ(golem->state(), Actor::State::SKILL);
    golem->SpecialAttack()->SetProbability(0.f);
    // The wall is about 0.6 s away at charge speed. Unhindered, the golem would have run some 30
    // units in this time.
    StepSeconds(2.f);
    const float z = golem->GetTransform().Position().z;
    EXPECT_GT(z, 3.f) << "it ran";
    EXPECT_LT(z, 9.f) << "not through the wall";
    // A second reading half a second later tells a full stop from slow pushing or sliding along
    // the wall.
    StepSeconds(0.5f);
    EXPECT_NEAR(golem->GetTransform().Position().z, z, 1e-3f) << "stopped dead";
}

// Each boss's controller carries the triggers its code pulls and the clip events its code answers.
TEST_F(BossesTest, EveryBossControllerHasTheTriggersAndEventsItsPatternsUse) {
    // Each case pairs an enemy kind with its controller asset, the triggers that must be declared
    // and the clip events that must be present.
    struct Case {
        const char* kind;
        const char* controller;
        std::vector<std::string> triggers, events;
    } cases[] = {
        {"BossGolem1", "boss_golem1", {"Attack", "GroundAttackTrigger", "SAStartTrigger", "SAStopTrigger"},
         {"HitGround", "SpecialAttackStart", "SpecialAttackFinish", "SFootR"}},
        {"BossGolem2", "boss_golem2", {"Attack", "AttackCastPunch"}, {"CastPunch", "Hit"}},
        {"BossGolem3", "boss_golem3", {"AttackCastPunch", "Cast", "GroundAttack", "SAStartTrigger", "SAStopTrigger"},
         {"CastPunch", "Cast", "HitGround", "SpecialAttackStart", "SpecialAttackFinish"}},
        {"BossBandit2", "boss_bandit2", {"Attack", "SAStartTrigger", "SAStopTrigger"}, {"Spawn", "Hit"}},
        {"BossPhantom2", "boss_phantom2", {"CastGround", "CastLaser"}, {"CastGround", "CastLaser"}},
        {"BossShadow3", "boss_shadow3", {"CastMeteo", "CastSpread"}, {"CastMeteo", "CastSpread"}},
        {"BossDN3", "boss_dn3", {"AttackProjectile", "AttackMeteo", "Summon"}, {"CastProjectile", "CastMeteo"}},
        {"BossOrge3", "boss_orge3", {"Attack", "Cast"}, {"Hit", "Cast"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Reads the controller as plain JSON, so the names are checked in the data itself and no
        // animation has to play.
        auto text = Assets::LoadText(std::string("animators/") + c.controller + ".json");
        ASSERT_TRUE(text);
        nlohmann::json doc = nlohmann::json::parse(*text);
        std::set<std::string> triggers, events;
        for (const auto& p : doc["parameters"])
            if (p["type"] == "trigger") triggers.insert(p["name"].get<std::string>());
        // States without a clip, or with a clip that has no events, are passed over; the events of
        // all the others are pooled into one set.
        for (const auto& s : doc["states"])
            if (s.contains("clip") && s["clip"].contains("events"))
                for (const auto& e : s["clip"]["events"]) events.insert(e["name"].get<std::string>());
        // The required names must be among those found, and further ones are allowed. A missing
        // name is printed, so the failure says which trigger or event is absent.
        for (const std::string& t : c.triggers) EXPECT_TRUE(triggers.count(t)) << t;
        for (const std::string& e : c.events) EXPECT_TRUE(events.count(e)) << e;
        // A boss's damage comes with its record: no clip derives one.
        EXPECT_FALSE(events.count("AssignDamageIfNotAssigned"));
        SceneObject* tpl = TemplateRegistry::Instance().Get(c.kind);
        // Inactive children are searched as well, so a second fighter hidden inside the template
        // would be found.
        ASSERT_EQ(tpl->GetComponentsInChildren<EnemyActor>(true).size(), 1u) << "one fighter";
    }
}

}  // namespace
