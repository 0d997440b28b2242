// AI fighters: the attack cycle through a real controller, path requests, the blocked check,
// patrol points, the special-attack gate, and the small add-ons of the templates.
#include "battle/actors/AIActor.h"
#include "battle/actors/ActorAddOns.h"
#include "battle/actors/ActorStateBehaviours.h"
#include "battle/actors/FighterBody.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "foundation/EventManager.h"
#include "foundation/Utility.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;
using State = Actor::State;

namespace {

// Puts AI fighters into small scenes and checks their decisions, either by letting the animator
// and the frame steps drive them or by setting a state by hand and calling one method. A fighter
// here takes its opponents and allies from lists the test fills, and counts how often its attacks
// start and end. The special attack double counts its calls in variables of the test. Where a
// state is set by hand, the fighter is paused or the state is set again after each wait, because
// its own step may change it.
class TestAI : public engine::ComponentT<TestAI, AIActor> {
public:
    // Borrowed pointers to fighters the scene owns. Both lists start empty, so a fighter finds no
    // target until the test adds one.
    std::vector<Actor*> opponents, allies;
    int starts = 0, ends = 0;
    const std::vector<Actor*>& GetOpponents() override { return opponents; }
    const std::vector<Actor*>& GetAllies() override { return allies; }
    // As the minions and enemies do: back in idle with a living target, go on fighting it.
    void StateIdleAction() override {
        AIActor::StateIdleAction();
        if (chaseFromIdle && IsFoundTarget()) MoveToTarget();
    }
    // Off by default, so only the tests that need a continued chase get one from the idle step.
    bool chaseFromIdle = false;
    void AttackStart() override {
        ++starts;
        AIActor::AttackStart();
    }
    void AttackEnd() override {
        ++ends;
        AIActor::AttackEnd();
    }
};

// Reports through pointers because the fighter may work with a clone: CloneInstance copies the
// addresses, so each copy counts into the same test variables. Both must be set before the first
// call, and stops must point to two ints, index 0 for a silent stop and 1 for one with sound.
class TestKind : public AISpecialAttack {
public:
    int* attacks = nullptr;
    int* stops = nullptr;
    std::unique_ptr<AISpecialAttack> CloneInstance() const override {
        auto k = std::make_unique<TestKind>();
        k->attacks = attacks;
        k->stops = stops;
        return k;
    }
    void Attack(Actor*) override { ++*attacks; }
    void Stop(bool withSound) override { stops[withSound ? 1 : 0]++; }
};

class AIActorTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        RegisterActorStateBehaviours();
    }
    // The layer and the actor type are chosen together from one flag, so a fighter cannot sit on
    // one side's layer with the other side's type. The damage numbers child exists before TestAI
    // is added, so the component finds it from the start.
    TestAI& MakeAI(const std::string& name, bool ally, glm::vec3 pos = {0, 0, 0}) {
        engine::SceneObject& o = Scene().CreateObject(name);
        o.SetLayer(engine::Layers::NameToLayer(ally ? "Ally" : "Enemy"));
        o.GetTransform().SetPosition(pos);
        o.CreateChild("Numbers").AddComponent<DamageTextGenerator>();
        auto* a = o.AddComponent<TestAI>();
        a->m_ActorType = ally ? Actor::Type::MINION : Actor::Type::ENEMY;
        return *a;
    }
    // A 20 x 20 ground with the navigation system running and the surface its mesh is built
    // from (not built yet).
    engine::NavMeshSurface& FlatGround() {
        // The caller has to call BuildNavMesh on the result itself, which lets a test place
        // fighters before there is a mesh.
        engine::NavigationSystem::Of(*engine);
        engine::SceneObject& ground = Scene().CreateObject("Ground");
        ground.SetLayer(engine::Layers::NameToLayer("Ground"));
        ground.AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        return *Scene().CreateObject("Surface").AddComponent<engine::NavMeshSurface>();
    }
};

TEST_F(AIActorTest, TheAttackCycleRunsThroughTheControllerAndAnInterruptedAttackStillEnds) {
    TestAI& me = MakeAI("Me", true);
    TestActor& foe = Make("Foe", false, {1, 0, 0});
    me.opponents = {&foe};
    me.m_IsFlyingUnit = true;
    me.chaseFromIdle = true;
    auto* anim = me.Owner().AddComponent<engine::Animator>();
    anim->SetController("animators/minion_warrior");
    // Enough health to survive the hit, so the foe stays a living target and the attack is not cut
    // short by its death.
    foe.m_Info.Health = 1000;
    StepFrames(3);
    // Found, in range: prepare, attack; the clip's Hit lands.
    StepSeconds(0.6f);
    EXPECT_EQ(me.starts, 1);
    EXPECT_LT(foe.m_Info.Health, 1000);
    // Jump out of the attack state: its exit still ends the attack.
    anim->Play("Idle");
    Step();
    EXPECT_EQ(me.ends, 1);
    EXPECT_EQ(me.state(), State::IDLE) << "entering idle sets IDLE, whatever the step chose";
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "animation event"));
}

TEST_F(AIActorTest, IdleStateEnteredWhilePreparingSetsIdle) {
    TestAI& me = MakeAI("Me", true);
    auto* anim = me.Owner().AddComponent<engine::Animator>();
    anim->SetController("animators/minion_warrior");
    me.SetPause(true);  // keep the state step out of it
    Step();
    me.SetState(State::PREPARE_ATTACK);
    // Passing through Run makes the next Play a real entry into Idle, and the entry is what sets
    // the state.
    anim->Play("Run");
    Step();
    anim->Play("Idle");
    Step();
    EXPECT_EQ(me.state(), State::IDLE);
}

TEST_F(AIActorTest, AnAppearStateWithoutAnAppearableLogsTheError) {
    engine::SceneObject& o = Scene().CreateObject("Plain");
    auto* anim = o.AddComponent<engine::Animator>();
    anim->SetController("animators/enemy_appear");
    // The object carries an Animator but no fighter, so nothing on it can answer for the appear
    // state.
    Step();
    anim->SetTrigger("Appear");
    StepSeconds(1.2f);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Appear state를 사용하는 Actor가 IAppearable 인터페이스를 구현하지 않음"));
}

TEST_F(AIActorTest, AChasedTargetIsRepathedAtMostFiveTimesASecond) {
    engine::NavMeshSurface* surface = &FlatGround();
    TestAI& me = MakeAI("Me", true, {-5, 0, 0});
    me.Owner().AddComponent<engine::NavAgent>();
    TestActor& foe = Make("Foe", false, {5, 0, 0});
    me.opponents = {&foe};
    Step(0.02f);
    surface->BuildNavMesh();
    StepFrames(5);
    // Counting from here leaves out the requests made while the scene settled.
    int before = me.PathRequests();
    for (int i = 0; i < 60; ++i) {
        // The foe moves 0.1 on each of the 60 steps, from z = -3 to 2.9, so the goal is always new
        // and only the time limit holds requests back. Without it there could be one per step
        // instead of at most five.
        foe.GetTransform().SetPosition({5, 0, -3.f + 0.1f * float(i)});
        Step();
    }
    int made = me.PathRequests() - before;
    EXPECT_GE(made, 3);
    EXPECT_LE(made, 5);
    EXPECT_FALSE(me.m_Agent->updatePosition()) << "the agent only steers";
}

TEST_F(AIActorTest, AStillTargetAskedForBeforeTheMeshIsBuiltIsReachedOnceItIs) {
    // The battle builds its stage's mesh a frame or two after the scene opens; a fighter asking
    // for a standing target in those frames must still get its path afterwards.
    engine::NavMeshSurface* surface = &FlatGround();
    TestAI& me = MakeAI("Me", true, {-5, 0, 0});
    me.Owner().AddComponent<engine::NavAgent>();
    TestActor& foe = Make("Foe", false, {5, 0, 0});
    me.opponents = {&foe};
    me.chaseFromIdle = true;
    // The foe never moves, so a request wrongly remembered as done before the mesh existed would
    // have no new goal to trigger another, and the fighter would stand still for good.
    StepSeconds(0.3f);  // past the first path window, so the fighter asks while there is no mesh
    EXPECT_FALSE(me.m_Agent->hasPath());
    surface->BuildNavMesh();
    StepSeconds(0.5f);
    EXPECT_TRUE(me.m_Agent->hasPath()) << "the request made before the mesh was not counted as done";
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "not on a navigation mesh"));
}

TEST_F(AIActorTest, AWalkerThatDoesNotMoveIsBlockedAndTurnsAround) {
    TestAI& me = MakeAI("Me", false, {1, 0, 1});
    Step();
    me.SetState(State::MOVING);
    me.MoveToPosition();  // starts the check
    EXPECT_FALSE(me.m_nowBlocked);
    StepSeconds(0.2f);
    me.SetState(State::MOVING);
    me.MoveToPosition();
    EXPECT_FALSE(me.m_nowBlocked) << "no sample before 0.3 s";
    StepSeconds(0.15f);
    me.SetState(State::MOVING);
    // The previous sample is placed 0.01 away, so the distance covered counts as standing still.
    // By now 0.2 + 0.15 = 0.35 s have passed since the check started, which is over the 0.3 s
    // limit.
    me.m_PrevPosition = me.GetTransform().Position() + glm::vec3(0.01f, 0, 0);
    me.MoveToPosition();
    EXPECT_TRUE(me.m_nowBlocked);
    EXPECT_EQ(me.state(), State::IDLE);
    EXPECT_EQ(me.m_BlockCheckPrevTime, 0.f) << "a blocked result restarts the check";
}

// Rejects every candidate by reporting a hit for each ray. The counter is mutable because
// RaycastAny is const.
class AlwaysHit : public IPhysicsQuery {
public:
    mutable int calls = 0;
    bool RaycastAny(const glm::vec3&, const glm::vec3&, float, std::initializer_list<std::string_view>) const override {
        ++calls;
        return true;
    }
};

TEST_F(AIActorTest, TenRejectedPatrolPointsGiveTheLastCandidate) {
    TestAI& me = MakeAI("Me", false, {0, 0, 0});
    Step();
    auto query = std::make_shared<AlwaysHit>();
    Utility::SetPhysicsQuery(query);
    ScriptedDraws draws;
    // Each candidate uses two draws, the radius and then the angle as a share of a full turn. The
    // first nine point along x at (4, 0, 0) and the tenth along z, so returning any but the last
    // would show at once.
    for (int i = 0; i < 10; ++i) {
        draws.values.push_back(0.5f);  // r = 4
        draws.values.push_back(i == 9 ? 0.25f : 0.f);  // the last at 90 degrees
    }
    glm::vec3 p = me.FindNextPatrolPosition({0, 0, 0});
    EXPECT_EQ(query->calls, 10);
    // The expected value repeats the rounded 3.1415: 4 * cos gives about 0.000185 here, not 0, and
    // the tolerance of 0.0001 would reject a plain zero.
    EXPECT_NEAR(p.x, 4.f * std::cos(90.f * 3.1415f / 180.f), 1e-4f);
    EXPECT_NEAR(p.z, 4.f, 1e-3f);
    // The query is shared by the whole process, so the real one goes back for the tests that
    // follow.
    Utility::SetPhysicsQuery(std::make_shared<EnginePhysicsQuery>());
}

TEST_F(AIActorTest, TheSpecialGateOpensOnlyOutsideMovingAttackAndSkill) {
    int attacks = 0, stops[2] = {0, 0};
    auto* factory = Scene().CreateObject("Factory").AddComponent<SpecialAttackFactory>();
    auto proto = std::make_unique<TestKind>();
    proto->attacks = &attacks;
    proto->stops = stops;
    // A probability of 1 takes chance out of the tries below.
    proto->SetProbability(1.f);
    factory->Register(SpecialAttackFactory::Type::SPRINT, std::move(proto));
    TestAI& me = MakeAI("Me", false);
    // Chosen before the first step, after which the fighter holds its special attack. The pause
    // keeps its own step from changing the states set below.
    me.m_SAType = SpecialAttackFactory::Type::SPRINT;
    me.SetPause(true);
    Step();
    ASSERT_NE(me.SpecialAttack(), nullptr);
    struct {
        State state;
        bool open;
    } cases[] = {{State::IDLE, true},     {State::MOVING, false}, {State::PREPARE_ATTACK, true},
                 {State::ATTACK, false},  {State::SKILL, false},  {State::DODGE, true}};
    for (auto& c : cases) {
        me.SetState(c.state);
        EXPECT_EQ(me.IsSpeicalAttackAvailable(), c.open) << Actor::StateName(c.state);
    }
    // A try more than the retry interval after the last goes, faces the target, skills.
    StepSeconds(0.6f);
    me.SetState(State::PREPARE_ATTACK);
    me.TrySpeicalAttack();
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(me.state(), State::SKILL);
    me.TrySpeicalAttack();
    EXPECT_EQ(attacks, 1) << "the retry interval holds the next try";
    // A wall contact stops a running one and closes the gate until it ends.
    me.SpecialAttackStart();
    engine::SceneObject& wall = Scene().CreateObject("Wall");
    wall.SetLayer(engine::Layers::NameToLayer("Wall"));
    engine::Collision hit;
    hit.gameObject = &wall;
    me.OnContactBegin(hit);
    EXPECT_EQ(stops[1], 1);
    // Idle alone would open the gate, as the table above shows, so the closed result can only come
    // from the wall contact.
    me.SetState(State::IDLE);
    EXPECT_FALSE(me.IsSpeicalAttackAvailable());
    me.OnContactEnd(hit);
    EXPECT_TRUE(me.IsSpeicalAttackAvailable());
    me.SpecialAttackFinish();
    EXPECT_EQ(me.state(), State::MOVING);
    // The hero's death stops it without the crash sound.
    EventManager::Instance().Broadcast("PLAYER_DEAD");
    // The silent stop arrives even though SpecialAttackFinish has already run.
    EXPECT_EQ(stops[0], 1);
    // An unknown kind leaves the fighter without one, logged.
    factory->m_SpecialAttackDic.erase(SpecialAttackFactory::Type::MULTIPLE_SHOT);
    EXPECT_EQ(factory->GetSpecialAttack(SpecialAttackFactory::Type::MULTIPLE_SHOT), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "MULTIPLE_SHOT에 해당하는 SpeicalSkill이 없음"));
}

TEST_F(AIActorTest, AttackAreaIsGoneAtOneAndAHalfSeconds) {
    engine::SceneObject& m = MakeAttackAreaMarker(Scene().CreateObject("Holder"), {1, 2});
    // The Ref turns false once the marker is destroyed, while the plain reference m would dangle.
    // The two waits end at 1.45 and 1.55 s and so close in on 1.5 s from both sides.
    engine::Ref<engine::SceneObject> ref(&m);
    StepSeconds(1.45f);
    EXPECT_TRUE(ref);
    StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(AIActorTest, AttackAreaEventHurtsOnlyAlliesAndNeedsAnOwner) {
    TestActor& owner = Make("Boss", false, {0, 0, 0});
    TestActor& ally = Make("Ally", true, {0, 0, 0});
    TestActor& enemy = Make("Other", false, {0, 0, 0});
    engine::SceneObject& area = owner.Owner().CreateChild("Area");
    // The area has no collider of its own, so the only entries are the direct Enter calls below,
    // although all three fighters stand on one point.
    auto* ev = area.AddComponent<AttackAreaEvent>();
    Step();
    ASSERT_EQ(ev->m_Owner.Get(), &owner) << "the nearest enemy fighter above it";
    auto* allyCol = ally.Owner().Find("Collider")->GetComponent<engine::Collider>();
    auto* enemyCol = enemy.Owner().Find("Collider")->GetComponent<engine::Collider>();
    ev->Enter(enemyCol);
    EXPECT_FLOAT_EQ(enemy.m_Info.Health, 100);
    ev->Enter(allyCol);
    EXPECT_EQ(ally.m_DamageTextGenerator->LastShown().count, 1);
    ev->Enter(nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "the entering collider is missing"));
    ev->m_Owner.Reset();
    ev->Enter(allyCol);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "the attack area has no owner"));
    // Still 1 from the earlier hit: without an owner the entry is logged and deals no damage.
    EXPECT_EQ(ally.m_DamageTextGenerator->LastShown().count, 1);
}

}  // namespace
