// What each enemy kind's own code adds, on the shipped templates: splitting, coming out of
// smoke, the knight's charge and contact windows, the dagger's preview, the guard's clock,
// the nymph's arrival, the wolf's breath, the archer's aim, the club's swing, the catapult's
// wind-up, the sorcerer's front shot and the target that never acts.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/actors/ActorStateBehaviours.h"
#include "battle/actors/SpecialAttackFactory.h"
#include "battle/actors/SprintAttack.h"
#include "battle/combat/MagicCast.h"
#include "battle/combat/ProjectileMover.h"
#include "battle/enemies/EnemyBatActor.h"
#include "battle/enemies/EnemyDNKnightActor.h"
#include "battle/enemies/EnemyDaggerActor.h"
#include "battle/enemies/EnemyGhostActor.h"
#include "battle/enemies/EnemyGoblinActor.h"
#include "battle/enemies/EnemyGuardActor.h"
#include "battle/enemies/EnemyPlainKinds.h"
#include "battle/enemies/EnemyTemplate.h"
#include "battle/enemies/EnemyWolfActor.h"
#include "battle/stage/FieldLoot.h"
#include "battle/stage/LootBuild.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ObjectQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/services/Analytics.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/services/AnalyticsManager.h"
#include "tests/battle/actors/ActorFixture.h"
#include "tests/battle/actors/BattleActorsFixture.h"

using namespace engine;
using State = Actor::State;

namespace {

// Every float draw at one point of its range; int draws their lowest value.
class FixedRandom : public IRandomSource {
public:
    // Holds the global random source for its lifetime and leaves it null afterwards, so there must
    // be one instance at a time. The unnamed namespace keeps it apart from classes of the same
    // name in other test files.
    explicit FixedRandom(float f) : m_F(f) { Random::SetSource(this); }
    ~FixedRandom() override { Random::SetSource(nullptr); }
    int Range(int lo, int) override { return lo; }
    float Range(float lo, float hi) override { return lo + (hi - lo) * m_F; }
    float Value() override { return m_F; }

private:
    float m_F;
};

// Works on the registered kinds instead of a bare enemy, so the tests depend on the numbers those
// templates carry, such as child counts and bounce counts. Many tests pause the enemy and call its
// methods directly, which leaves the timing to the test.
class EnemyKindBehaviourTest : public actor_testing::BattleActorsTest {
protected:
    void SetUp() override {
        BattleActorsTest::SetUp();
        TweenSystem::Ensure(*engine);
        RegisterActorStateBehaviours();
        analytics = std::make_shared<FakeAnalytics>();
        AnalyticsServices::Set(analytics);
        LootBuild::AddToScene(Scene());
        EnemyTemplate::AddSharedAssets(Scene());
        Scene().CreateObject("SpecialAttackFactory").AddComponent<SpecialAttackFactory>();
        // Cleared before registering, so that each test gets newly built templates even if an
        // earlier user of the registry left entries.
        TemplateRegistry::Instance().Clear();
        EnemyTemplate::RegisterPlainKinds();
        MakeBattle();
    }
    void TearDown() override {
        BattleActorsTest::TearDown();
        AnalyticsManager::ResetForTests();
        AnalyticsServices::Reset();
        TemplateRegistry::Instance().Clear();
    }
    // A copy of a kind's template through the actor manager, started and awake.
    template <class Kind = EnemyActor>
    Kind* Spawn(const char* kind, const glm::vec3& at, bool wake = true) {
        // Going through the manager makes the copy part of its enemy count, which the splitting
        // test reads.
        SceneObject* copy = manager->InstantiateEnemy(TemplateRegistry::Instance().Get(kind));
        copy->GetTransform().SetPosition(at);
        Step();
        // Null when the kind's component is not of the class asked for. Callers that name a class
        // mostly assert on it before going on.
        auto* k = dynamic_cast<Kind*>(copy->GetComponent<EnemyActor>());
        if (k && wake) k->SetPause(false);
        return k;
    }
    // The size is the full extent: a wall at z 5 that is 1 deep has its near face at z 4.5.
    SceneObject& Wall(glm::vec3 at, glm::vec3 size) {
        SceneObject& w = Scene().CreateObject("Wall");
        w.SetLayer(Layers::NameToLayer("Wall"));
        w.GetTransform().SetPosition(at);
        w.AddComponent<BoxCollider>()->SetSize(size);
        return w;
    }
    int Coins() { return int(Scene().FindObjectsOfType<FieldCoin>().size()); }
    std::shared_ptr<FakeAnalytics> analytics;
};

TEST_F(EnemyKindBehaviourTest, ABatParentSplitsOnceIntoChildrenSharingItsNumbersAndDropsNothing) {
    Record({"KILL_ENEMY_PLAYER", "KILL_ENEMY_COUNT", "CARD_SELECTION_SHOW", "CLEAR_MINOR_STAGE"});
    auto* bat = Spawn<EnemyBatActor>("EnemyBat", {4, 0, 4});
    ASSERT_NE(bat, nullptr);
    ASSERT_TRUE(bat->m_IsParent);
    ASSERT_EQ(bat->m_ChildrenCount, 3);
    EXPECT_FALSE(bat->IsDropItem);
    // Set after the spawn, so the split has to work from the parent's current values: 30 / 3 = 10
    // damage and 90 / 3 = 30 health for each child.
    bat->m_Info.Damage = 30;
    bat->m_Info.MaxHealth = bat->m_Info.Health = 90;
    int livingAtKill = -1;
    SceneObject& listener = Scene().CreateObject("Listener");
    EventManager::Instance().Listen("KILL_ENEMY_PLAYER", &listener, [&](auto&, auto&, auto&) {
        // Keeps the count at the first kill only. At that moment the parent no longer counts and
        // its three children do, which gives 3.
        if (livingAtKill < 0) livingAtKill = manager->GetEnemyCount();
    });
    const int coinsBefore = Coins();
    bat->Kill();
    bat->Kill();  // a second death splits nothing more
    EXPECT_EQ(livingAtKill, 3) << "the children are there before the parent's kill is heard";
    EXPECT_EQ(Coins(), coinsBefore) << "the parent drops nothing";
    // Of the four recorded keys only the gold and the count were sent, and the second Kill added
    // nothing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value.AsInt(), EnemyActor::KillGold(90, 0)) << "its own kill gold";
    std::vector<EnemyBatActor*> children;
    // The parent's body still hangs under the same root for a moment, so it has to be left out by
    // hand.
    for (auto& child : enemyRoot->Children())
        if (auto* b = child->GetComponent<EnemyBatActor>(); b && b != bat) children.push_back(b);
    ASSERT_EQ(children.size(), 3u);
    for (EnemyBatActor* c : children) {
        EXPECT_FALSE(c->m_IsParent);
        EXPECT_FLOAT_EQ(c->m_Info.Damage, 10.f);
        EXPECT_FLOAT_EQ(c->m_Info.MaxHealth, 30.f);
        EXPECT_FLOAT_EQ(c->m_Info.Health, 30.f);
        EXPECT_NEAR(glm::distance(c->GetTransform().Position(), glm::vec3(4, 0, 4)), 1.f, 1.5f);
    }
    Ref<SceneObject> parent(&bat->Owner());
    // A splitting parent does not leave its body lying for three seconds as an ordinary enemy
    // does.
    StepSeconds(0.15f);
    EXPECT_FALSE(parent) << "gone at 0.1 s";
    StepSeconds(2.f);
    const std::vector<std::string> keys = Keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "CARD_SELECTION_SHOW") + std::count(keys.begin(), keys.end(), "CLEAR_MINOR_STAGE"), 0)
        << "the last parent's death does not clear the stage";
    // The children are worth loot although the parent was not, so the flag has to be turned on for
    // them and not just copied along.
    for (EnemyBatActor* c : children) EXPECT_TRUE(c->IsDropItem);
}

TEST_F(EnemyKindBehaviourTest, AGhostHidesThreeSecondsComesOutOfSmokeAndOnlyThenDrifts) {
    FixedRandom draws(0.5f);
    auto* ghost = Spawn<EnemyGhostActor>("EnemyGhost", {0, 0, 3});
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->IsTargetable());
    EXPECT_FALSE(ghost->m_Model->ActiveSelf());
    const glm::vec3 start = ghost->GetTransform().Position();
    // Hiding ends between 2.9 and 3.1 s after the start. Being targetable and showing the model
    // come together, while movement waits for a second gate.
    StepSeconds(2.9f);
    EXPECT_FALSE(ghost->IsTargetable());
    EXPECT_NEAR(glm::distance(ghost->GetTransform().Position(), start), 0.f, 1e-3f) << "no drift while hidden";
    StepSeconds(0.2f);
    EXPECT_TRUE(ghost->IsTargetable());
    EXPECT_TRUE(ghost->m_Model->ActiveSelf());
    EXPECT_TRUE(ghost->blockUpdate) << "still until its appear animation ends";
    StepSeconds(1.f);
    EXPECT_FALSE(ghost->blockUpdate);
    // Measured only after the block is lifted, so the distance below is drift alone.
    const glm::vec3 out = ghost->GetTransform().Position();
    StepSeconds(0.5f);
    EXPECT_GT(glm::distance(ghost->GetTransform().Position(), out), 0.5f) << "pushed along its heading";
}

TEST_F(EnemyKindBehaviourTest, AGhostAtAWallMirrorsItsHeadingOrKeepsItWithoutAWallBehind) {
    auto* ghost = Spawn<EnemyGhostActor>("EnemyGhost", {0, 0, 0});
    // Paused, so that the heading changes through the overlap call and nothing else.
    ghost->SetPause(true);
    SceneObject& wall = Wall({0, 0, 5}, {20, 1, 1});
    struct Case {
        float yaw;
        bool wallOn;
        // The wall's near face looks along -z, so mirroring flips the z part of the heading: yaw
        // 45 becomes 135, and a head-on 0 becomes 180. With the wall off there is no surface to
        // mirror at, and 45 stays.
        float expected;
    } cases[] = {{45.f, true, 135.f}, {0.f, true, 180.f}, {45.f, false, 45.f}};
    for (const Case& c : cases) {
        wall.SetActive(c.wallOn);
        // Lets the physics take in the wall being switched before the ghost looks for it.
        Step();
        ghost->GetTransform().SetEulerAngles({0, c.yaw, 0});
        ghost->OnOverlapBegin(*wall.GetComponent<Collider>());
        // Angles may come back negative; adding 360 and taking the remainder brings -180 and 180
        // to the same value.
        EXPECT_NEAR(std::fmod(ghost->GetTransform().EulerAngles().y + 360.f, 360.f), c.expected, 0.5f) << c.yaw;
    }
}

TEST_F(EnemyKindBehaviourTest, AGhostParentsChildrenComeOutMovingAtOnce) {
    auto* ghost = Spawn<EnemyGhostActor>("EnemyGhost", {0, 0, 3});
    // Killed straight after the spawn, while the parent is still hidden. Its children must not
    // take over that hiding.
    ghost->Kill();
    std::vector<EnemyGhostActor*> children;
    for (auto& child : enemyRoot->Children())
        if (auto* g = child->GetComponent<EnemyGhostActor>(); g && g != ghost) children.push_back(g);
    ASSERT_EQ(children.size(), 2u);
    std::vector<glm::vec3> at;
    for (EnemyGhostActor* c : children) at.push_back(c->GetTransform().Position());
    StepSeconds(0.5f);
    for (size_t i = 0; i < children.size(); ++i) {
        // Half a second is far less than the three a parent hides for, so these checks fail if a
        // child starts its own wait.
        EXPECT_TRUE(children[i]->IsTargetable());
        EXPECT_FALSE(children[i]->blockUpdate);
        EXPECT_GT(glm::distance(children[i]->GetTransform().Position(), at[i]), 0.3f);
    }
}

TEST_F(EnemyKindBehaviourTest, APiercingShotHurtsAGhostOnceThoughItMeetsItsBodyAndItsRing) {
    FixedRandom draws(0.5f);  // blows land at their centre value, never critical
    hero->GetTransform().SetPosition({0, 0, -6});
    auto* ghost = Spawn<EnemyGhostActor>("EnemyGhost", {0, 0, 6});
    auto* behind = Spawn("EnemyTarget", {3, 0, 6});
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(behind, nullptr);
    StepSeconds(4.2f);  // out of hiding, appear animation over
    ASSERT_TRUE(ghost->IsTargetable());
    for (EnemyActor* e : {static_cast<EnemyActor*>(ghost), behind}) {
        // Round health and no defence make the blows readable: 10 damage leaves 990, and four
        // fifths of it, 8, leaves 992. Were the ghost's body and ring counted as two fighters, the
        // shot would reach the target weaker than that.
        e->m_Info.MaxHealth = e->m_Info.Health = 1000;
        e->m_Info.LdDefense = 0;
    }
    // The ghost has been drifting since it came out. It is put back on the shot's line, turned to
    // +z and stopped, or the shot might pass it by.
    ghost->GetTransform().SetPosition({0, 0, 6});
    ghost->GetTransform().SetEulerAngles({0, 0, 0});
    if (Rigidbody* body = ghost->m_RigidBody.Get()) body->SetVelocity(glm::vec3(0.f));

    SceneObject& shot = Scene().CreateObject("Arrow");
    shot.SetLayer(Layers::NameToLayer("AllyAttack"));
    shot.GetTransform().SetPosition({-1.5f, 0, 6});
    shot.GetTransform().SetEulerAngles({0, 90, 0});
    shot.AddComponent<Rigidbody>();
    auto* ball = shot.AddComponent<CircleCollider>();
    ball->SetRadius(0.2f);
    // A trigger passes through what it meets, so the shot can reach the second fighter.
    ball->SetTrigger(true);
    auto* cast = shot.AddComponent<MagicCast>();
    cast->Damage = 10;
    cast->CasterType = Actor::Type::PLAYER;
    auto* mover = shot.AddComponent<ProjectileMover>();
    mover->speed = 15;
    mover->m_UsePiercing = true;
    // At speed 15 the shot covers 6.75 units, from x -1.5 to 5.25, past the ghost at 0 and the
    // target at 3. The short step of 0.01 s moves it 0.15 at a time, so it does not jump over a
    // collider.
    StepSeconds(0.45f, 0.01f);

    EXPECT_EQ(ghost->m_Info.Health, 990) << "one blow at full damage";
    EXPECT_EQ(behind->m_Info.Health, 992) << "the next fighter pays four fifths: the ghost was one pierce";
}

TEST_F(EnemyKindBehaviourTest, AGoblinDoesNothingUntilItsAppearAnimationEnds) {
    hero->GetTransform().SetPosition({0, 0, 0});
    auto* goblin = Spawn<EnemyGoblinActor>("EnemyGoblin", {0, 0, 4});
    ASSERT_NE(goblin, nullptr);
    EXPECT_FALSE(goblin->IsTargetable());
    // Two gates open in turn: it can be targeted by 3.2 s, and it acts only once its block is
    // lifted by 4.2 s. The hero stands 4 units away all along, so idling is not for want of a
    // target.
    StepSeconds(3.2f);
    EXPECT_TRUE(goblin->IsTargetable());
    EXPECT_TRUE(goblin->_blockUpdate);
    EXPECT_EQ(goblin->state(), State::IDLE) << "no search while blocked";
    StepSeconds(1.f);
    EXPECT_FALSE(goblin->_blockUpdate);
    StepSeconds(0.5f);
    EXPECT_NE(goblin->state(), State::IDLE) << "it goes for the hero";
}

TEST_F(EnemyKindBehaviourTest, KnightsChargeWithTheirNumbersAndARunSoundThatFollowsTheSwitch) {
    // Added here because the run sound's playing state is checked below.
    engine->AddSystem<AudioSystem>();
    struct Case {
        const char* kind;
        float probability;
        bool ownWindows;
    } cases[] = {{"EnemyDNKnight", 0.5f, false}, {"EnemyDNKnightBoss", 1.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* knight = Spawn<EnemyDNKnightActor>(c.kind, {0, 0, 6});
        ASSERT_NE(knight, nullptr);
        auto* sprint = dynamic_cast<SprintAttack*>(knight->SpecialAttack());
        // The cast shows that the special attack really is a sprint; without it the callbacks and
        // numbers below could not be reached.
        ASSERT_NE(sprint, nullptr);
        EXPECT_FLOAT_EQ(sprint->Probability(), c.probability);
        EXPECT_FLOAT_EQ(sprint->RetryInterval(), 0.1f);
        // Both sides are true or false together: the plain knight has an empty id, and the boss
        // has one.
        EXPECT_EQ(knight->m_InstanceID.empty(), !c.ownWindows);
        if (c.ownWindows) {
            // The id is made from the instance itself, so two bosses never share one.
            EXPECT_EQ(knight->m_InstanceID, InstanceIdText(*knight));
        }
        struct Gate {
            State state;
            bool open;
        } gates[] = {{State::IDLE, true}, {State::PREPARE_ATTACK, true}, {State::MOVING, false},
                     {State::ATTACK, false}, {State::SKILL, false}};
        // The charge may start from rest or from preparing a blow, but not while moving, attacking
        // or using a skill.
        for (const Gate& g : gates) {
            knight->SetState(g.state);
            EXPECT_EQ(knight->IsSpeicalAttackAvailable(), g.open) << Actor::StateName(g.state);
        }
        knight->m_InCollider = true;
        knight->SetState(State::IDLE);
        EXPECT_TRUE(knight->IsSpeicalAttackAvailable()) << "a wall beside it does not close the knight's gate";
        AudioSource* run = knight->m_RunAudioSource.Get();
        ASSERT_NE(run, nullptr);
        // The sound plays on with the switch off, just at volume 0, so it is the volume that
        // follows the setting and not the playing.
        for (int sfx : {1, 0}) {
            Settings::SetInt("SFX_ON", sfx);
            // Has to follow the setting, since the run sound is compared with the volume that this
            // call gives the enemy source.
            SoundManager::Instance()->ApplySoundSetting();
            // The callbacks are called by hand, so no real charge has to be set up and waited for.
            sprint->attackStartCallback();
            EXPECT_TRUE(run->IsPlaying());
            EXPECT_TRUE(run->Loop());
            EXPECT_FLOAT_EQ(run->Volume(), SoundManager::Instance()->m_EnemySoundSource->Volume());
            EXPECT_FLOAT_EQ(run->Volume(), sfx ? SoundManager::m_MaxEnemySFXVolume : 0.f);
            sprint->attackEndCallback();
            EXPECT_FALSE(run->IsPlaying());
        }
        // Turned back on for the last part and for the next kind. The run is then cut off by death
        // without its end callback, so dying has to stop the sound by itself.
        Settings::SetInt("SFX_ON", 1);
        sprint->attackStartCallback();
        knight->Kill();
        EXPECT_FALSE(run->IsPlaying()) << "a fallen knight is silent";
    }
}

TEST_F(EnemyKindBehaviourTest, ContactWindowsArePerKnightAndColliderAndSharedByKnightsWithoutAnId) {
    auto* a = Spawn<EnemyDNKnightActor>("EnemyDNKnight", {1, 0, 1});
    auto* b = Spawn<EnemyDNKnightActor>("EnemyDNKnight", {-1, 0, 1});
    auto* bossA = Spawn<EnemyDNKnightActor>("EnemyDNKnightBoss", {1, 0, -1});
    auto* bossB = Spawn<EnemyDNKnightActor>("EnemyDNKnightBoss", {-1, 0, -1});
    for (EnemyActor* k : {static_cast<EnemyActor*>(a), static_cast<EnemyActor*>(b), static_cast<EnemyActor*>(bossA),
                          static_cast<EnemyActor*>(bossB)}) {
        k->m_Info.Damage = 50;
        k->SetPause(true);
    }
    // Enough health to outlast all the blows, since a dead hero could no longer show whether one
    // landed.
    hero->m_Info.MaxHealth = hero->m_Info.Health = 100000;
    Collider* heroCollider = hero->Owner().GetComponent<Collider>();
    auto hurts = [&](EnemyActor* k) {
        // Set again before each try, so that all of them start from the same state of the hero.
        hero->m_Damagable = true;
        const float before = hero->GetInfo().Health;
        k->AttackCharging(*heroCollider);
        return hero->GetInfo().Health < before;
    };
    // This local type hides the fixture's Step method for the rest of the test, so time has to be
    // moved on with StepSeconds.
    struct Step {
        EnemyActor* knight;
        // Knight a opens the window of the empty id, which shuts out b and then a itself. Each
        // boss has a window of its own, so both land once, and bossA's second blow is refused.
        bool hurts;
    } steps[] = {{a, true}, {b, false}, {a, false}, {bossA, true}, {bossB, true}, {bossA, false}};
    for (const Step& s : steps) EXPECT_EQ(hurts(s.knight), s.hurts);
    // Past the window's length, so the shared one and bossA's are both open again.
    StepSeconds(0.6f);
    EXPECT_TRUE(hurts(b));
    EXPECT_TRUE(hurts(bossA));
}

TEST_F(EnemyKindBehaviourTest, TheDaggerPreviewHasTwoMorePointsThanBouncesAndAMissKeepsTheOldOnes) {
    auto* dagger = Spawn<EnemyDaggerActor>("EnemyDagger", {0, 0, 0});
    ASSERT_NE(dagger, nullptr);
    dagger->SetPause(true);
    // Two bounces make four points: the start, the first wall and the end of each bounce.
    ASSERT_EQ(dagger->m_BounceCount, 2);
    LineRenderer* line = dagger->m_TrajRenderer.Get();
    ASSERT_NE(line, nullptr);
    // No wall: point 0 is the start, the rest stay where they were.
    line->SetPositionCount(4);
    // Marks the points with values no path here would give, so that an untouched point can be told
    // from a written one.
    for (int i = 1; i < 4; ++i) line->SetPosition(i, {9.f, 9.f, float(i)});
    dagger->ShowAttackTrajectory();
    EXPECT_TRUE(line->Enabled());
    ASSERT_EQ(line->positionCount(), 4);
    // The line starts half a unit above the dagger's own position.
    EXPECT_NEAR(line->GetPosition(0).y, 0.5f, 1e-4f);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(line->GetPosition(i), glm::vec3(9.f, 9.f, float(i)));
    // Two facing walls: ahead at z 5 (its face at 4.5), behind at z -5 (face -4.5).
    Wall({0, 0, 5}, {20, 1, 1});
    Wall({0, 0, -5}, {20, 1, 1});
    // The new walls have to reach the physics before the path is traced.
    Step();
    dagger->ShowAttackTrajectory();
    // The dagger looks along +z and meets the walls head on, so the path runs straight to and fro
    // between the two faces.
    EXPECT_NEAR(line->GetPosition(1).z, 4.5f, 0.05f);
    EXPECT_NEAR(line->GetPosition(2).z, -4.5f, 0.05f);
    EXPECT_NEAR(line->GetPosition(3).z, 4.5f, 0.05f);
    StepSeconds(1.05f);
    EXPECT_FALSE(line->Enabled()) << "hidden after a second";
}

TEST_F(EnemyKindBehaviourTest, TheGuardAttacksOnItsClockUnseenAndNeverAfterDeath) {
    FixedRandom draws(0.5f);  // every draw in the middle: p = 5 s
    hero->GetTransform().SetPosition({0, 0, -40});  // far out of sight
    auto* guard = Spawn<EnemyGuardActor>("EnemyGuard", {0, 0, 0});
    ASSERT_NE(guard, nullptr);
    // The period is drawn between 4 and 6, and the middle of that is 5.
    EXPECT_FLOAT_EQ(guard->m_Period, 5.f);
    EXPECT_GE(guard->m_Period, 4.f);
    EXPECT_LE(guard->m_Period, 6.f);
    int attacks = 0;
    State last = guard->state();
    auto watch = [&](float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60.f) {
            Step();
            // Counts entries into the attack state, not the frames spent in it, so a long attack
            // is one.
            if (guard->state() == State::ATTACK && last != State::ATTACK) ++attacks;
            last = guard->state();
        }
    };
    // The running time goes 4.8, 5.2, 10.2 and later 14.7 s, so the checks fall just before and
    // just after the turns at 5 and 10, and the kill just before 15.
    watch(4.8f);
    EXPECT_EQ(attacks, 0);
    watch(0.4f);
    EXPECT_EQ(attacks, 1) << "at p";
    watch(5.f);
    EXPECT_EQ(attacks, 2) << "and every p after";
    // Killed just before its next turn (at 15 s): the body lasts 3 s and never attacks again.
    watch(4.5f);
    guard->Kill();
    // 170 frames are about 2.8 s: long enough to pass the turn at 15 s, yet short of the body's
    // removal, after which the guard pointer would dangle.
    for (int i = 0; i < 170; ++i) {
        Step();
        EXPECT_NE(guard->state(), State::PREPARE_ATTACK);
        EXPECT_NE(guard->state(), State::ATTACK);
    }
    EXPECT_EQ(attacks, 2);
}

TEST_F(EnemyKindBehaviourTest, ANymphReachingItsPatrolPointPreparesToAttackAndMarksItselfBlocked) {
    auto* nymph = Spawn<EnemyNymphActor>("EnemyNymph", {0, 0, 0});
    ASSERT_NE(nymph, nullptr);
    EXPECT_TRUE(nymph->m_IsFlyingUnit);
    EXPECT_TRUE(nymph->m_UsePatrolAttack);
    // While paused it does not walk by itself, so the loop's own calls are its movement and the
    // frames can be counted.
    nymph->SetPause(true);
    nymph->m_PatrolPosition = {0.f, 0.f, 1.f};
    nymph->SetState(State::MOVING);
    int frames = 0;
    // The frame limit ends the loop if the nymph never arrives; the state check after it then
    // fails.
    while (nymph->state() == State::MOVING && frames < 200) {
        nymph->MoveToPosition();
        Step();
        ++frames;
    }
    EXPECT_EQ(nymph->state(), State::PREPARE_ATTACK);
    EXPECT_TRUE(nymph->m_nowBlocked);
    // Arrival is judged on the squared distance, below 0.001, which is about 0.032 units.
    EXPECT_LT(glm::distance(nymph->GetTransform().Position(), nymph->m_PatrolPosition), std::sqrt(0.001f));
    // One unit at 2 units a second takes half a second, or 30 frames of 1/60 s.
    EXPECT_NEAR(float(frames), 30.f, 3.f) << "at twice its speed of 1";
}

TEST_F(EnemyKindBehaviourTest, TheWolfBreathRisesInPlaceDuringTheAttackAndDropsAfter) {
    auto* wolf = Spawn<EnemyWolfActor>("EnemyWolf", {0, 0, 5});
    ASSERT_NE(wolf, nullptr);
    wolf->SetPause(true);
    SceneObject* breath = wolf->m_Collider.Get();
    ASSERT_NE(breath, nullptr);
    EXPECT_FALSE(breath->ActiveSelf());
    wolf->AttackStart();
    EXPECT_TRUE(breath->ActiveSelf());
    EXPECT_TRUE(wolf->m_BreathParticle->IsEmitting());
    // The breath climbs 3 units, from -2.2 to 0.8. It is still on its way at 0.2 s and at the top
    // by 0.45 s.
    StepSeconds(0.2f);
    const float mid = breath->GetTransform().LocalPosition().y;
    EXPECT_GT(mid, EnemyWolfActor::kBreathRest);
    EXPECT_LT(mid, EnemyWolfActor::kBreathHeight);
    StepSeconds(0.25f);
    EXPECT_NEAR(breath->GetTransform().LocalPosition().y, 0.8f, 1e-4f);
    // The drop has no time step after it: the volume is back at rest and off as soon as the call
    // returns.
    wolf->AttackEnd();
    EXPECT_NEAR(breath->GetTransform().LocalPosition().y, -2.2f, 1e-4f);
    EXPECT_FALSE(breath->ActiveSelf());
    EXPECT_FALSE(wolf->m_BreathParticle->IsEmitting()) << "the plume fades out";
    // The breath hurts an ally that it reaches.
    hero->GetTransform().SetPosition({0, 0, 6.7f});
    hero->m_Damagable = true;
    const float before = hero->GetInfo().Health;
    wolf->m_Target = hero;
    wolf->AttackStart();
    // Long enough for the full rise, since the volume starts below the hero and has to come up to
    // him, 1.7 units in front of the wolf.
    StepSeconds(0.5f);
    EXPECT_LT(hero->GetInfo().Health, before);
}

TEST_F(EnemyKindBehaviourTest, SmallKindsDoTheirOneThing) {
    hero->GetTransform().SetPosition({0, 0, 0});
    // The archer marks the hero's spot for a second.
    auto* archer = Spawn<EnemyArcherActor>("EnemyArcher", {0, 0, 6});
    archer->SetPause(true);
    archer->m_Target = hero;
    archer->ShowAttackArea();
    SceneObject* aim = nullptr;
    // The mark is searched among the scene's roots because it is not a child of the archer.
    // Comparing rfind at position 0 with 0 tests for a name that begins so.
    for (auto& root : Scene().Roots())
        if (root->Name().rfind("ArcherAim", 0) == 0) aim = root.get();
    ASSERT_NE(aim, nullptr);
    EXPECT_NEAR(glm::distance(aim->GetTransform().Position(), hero->GetTransform().Position()), 0.f, 1e-4f);
    Ref<SceneObject> aimRef(aim);
    StepSeconds(1.05f);
    EXPECT_FALSE(aimRef);
    // The club's blow is its volume, on for 0.1 s; no blow of the base.
    auto* club = Spawn<EnemyClubActor>("EnemyClub", {0, 0, -8});
    club->SetPause(true);
    club->m_Target = hero;
    const float heroHealth = hero->GetInfo().Health;
    club->Hit();
    EXPECT_TRUE(club->m_Collider->ActiveSelf());
    // Still on at 0.08 s and off at 0.13 s, on either side of its time.
    StepSeconds(0.08f);
    EXPECT_TRUE(club->m_Collider->ActiveSelf());
    StepSeconds(0.05f);
    EXPECT_FALSE(club->m_Collider->ActiveSelf());
    EXPECT_EQ(hero->GetInfo().Health, heroHealth) << "far from its volume, untouched";
    // The catapult winds up, then throws; after the throw it walks.
    auto* catapult = Spawn<EnemyDNCatapultActor>("EnemyDNCatapult", {5, 0, 0});
    catapult->SetPause(true);
    catapult->m_Target = hero;
    catapult->PlayAttackAnimation();
    // The throw animation starts between 0.5 and 0.7 s after the call, so the wind-up must not
    // already show as the attack.
    StepSeconds(0.5f);
    EXPECT_FALSE(catapult->m_Animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    StepSeconds(0.2f);
    EXPECT_TRUE(catapult->m_Animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    catapult->AttackEnd();
    EXPECT_EQ(catapult->state(), State::MOVING);
    // The sorcerer: one front shot, none for the stronger copy.
    for (bool ex : {false, true}) {
        // Copied directly and not through Spawn, because the flag has to be set before the Step
        // that starts the sorcerer and settles its shots.
        SceneObject* copy = Instantiate(*TemplateRegistry::Instance().Get("EnemyDNSorcerer"), enemyRoot);
        auto* sorcerer = copy->GetComponent<EnemyDNSorcererActor>();
        sorcerer->m_IsExUnit = ex;
        Step();
        EXPECT_EQ(sorcerer->GetSpecialInfo().FrontShotCount, ex ? 0 : 1);
    }
}

TEST_F(EnemyKindBehaviourTest, TheTargetNeverActsButIsPaidForLikeAnyEnemy) {
    Record({"KILL_ENEMY_PLAYER"});
    hero->GetTransform().SetPosition({0, 0, 0});
    auto* target = Spawn<EnemyTargetActor>("EnemyTarget", {0, 0, 1.5f});
    ASSERT_NE(target, nullptr);
    const glm::vec3 at = target->GetTransform().Position();
    const float heroHealth = hero->GetInfo().Health;
    // The hero stands 1.5 units away for three seconds, so an enemy that acts would have moved or
    // struck by now. The position is compared exactly, which also rules out small drifts.
    StepSeconds(3.f);
    EXPECT_EQ(target->state(), State::IDLE);
    EXPECT_EQ(target->GetTransform().Position(), at);
    EXPECT_EQ(hero->GetInfo().Health, heroHealth);
    // Ten times its full health, so one blow is sure to kill however much the damage varies.
    target->Damaged(target->m_Info.MaxHealth * 10, 0, 1, Actor::Type::PLAYER, false);
    EXPECT_TRUE(target->IsDead());
    ASSERT_EQ(events.size(), 1u);
    // Paid by its maximum health with no extra ratio, by the same rule as the other kinds.
    EXPECT_EQ(events[0].value.AsInt(), EnemyActor::KillGold(target->m_Info.MaxHealth, 0));
}

}  // namespace
