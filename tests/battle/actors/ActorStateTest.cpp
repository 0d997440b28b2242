// The state step: search, the attack decision, the attack cycle's ends, moving, pause, log.
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;
using State = Actor::State;

namespace {

// `dead` and `hidden` may be shorter than `at`; an opponent without an entry counts as living and
// targetable, so most cases leave both empty.
struct SearchCase {
    const char* name;
    std::vector<glm::vec3> at;   // opponents' positions
    std::vector<bool> dead;      // per opponent
    std::vector<bool> hidden;    // untargetable
    float autoRange;
    int want;                    // index, or -1 for none
};

class SearchTest : public ActorTest, public ::testing::WithParamInterface<SearchCase> {};

// The opponents are in place before the step, so a target may already be held when the flags
// change. The dead and hidden cases therefore also show that a new search leaves such a target for
// one that still qualifies.
TEST_P(SearchTest, PicksTheNearestLivingTargetable) {
    const SearchCase& c = GetParam();
    TestActor& me = Make("Me", true);
    std::vector<TestActor*> them;
    for (size_t i = 0; i < c.at.size(); ++i) {
        TestActor& o = Make("O" + std::to_string(i), false, c.at[i]);
        them.push_back(&o);
        me.opponents.push_back(&o);
    }
    me.m_Info.AutoAttackRange = c.autoRange;
    Step();
    for (size_t i = 0; i < them.size(); ++i) {
        // The size checks come first because the flag lists can be empty, and indexing past their
        // end would be undefined.
        if (i < c.dead.size() && c.dead[i]) them[i]->m_IsDead = true;
        if (i < c.hidden.size() && c.hidden[i]) them[i]->SetTargetable(false);
    }
    me.FindTarget();
    EXPECT_EQ(me.Target(), c.want < 0 ? nullptr : them[size_t(c.want)]);
}

// Distances 5, 2 and 3 give index 1. Two opponents at 3 give index 0, so a later one has to be
// strictly nearer to win. The range is exclusive too: distance 3 is not found with range 3, nor
// 0.5 with range 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTest,
    ::testing::Values(SearchCase{"Nearest", {{5, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {}, {}, 100, 1},
                      SearchCase{"TieKeepsTheEarlier", {{0, 0, 3}, {3, 0, 0}}, {}, {}, 100, 0},
                      SearchCase{"DeadSkipped", {{1, 0, 0}, {2, 0, 0}}, {true, false}, {}, 100, 1},
                      SearchCase{"UntargetableSkipped", {{1, 0, 0}, {2, 0, 0}}, {}, {true, false}, 100, 1},
                      SearchCase{"StrictlyInsideTheRange", {{3, 0, 0}}, {}, {}, 3, -1},
                      SearchCase{"RangeZeroFindsNothing", {{0.5f, 0, 0}}, {}, {}, 0, -1}),
    [](const ::testing::TestParamInfo<SearchCase>& i) { return std::string(i.param.name); });

// The state is first forced to MOVING, so the IDLE at the end can only come from the search and
// not from how the actor started.
TEST_F(ActorTest, NoOpponentsMeansIdle) {
    TestActor& me = Make("Me", true);
    Step();
    me.SetState(State::MOVING);
    me.FindTarget();
    EXPECT_EQ(me.state(), State::IDLE);
}

// With nobody else to pick, a search holds on to the dead opponent instead of clearing the target.
// Code that uses the target after a search therefore still has to check that it lives.
TEST_F(ActorTest, ADeadTargetIsKeptAndRefocusedUntilAnAttackDropsIt) {
    TestActor& me = Make("Me", true);
    TestActor& o = Make("O", false, {1, 0, 0});
    me.opponents = {&o};
    Step();
    EXPECT_EQ(me.Target(), &o);
    // The step has already found the opponent, so the two searches below are counted from this
    // base and not from zero.
    int focus = me.focusCalls;
    o.m_IsDead = true;
    me.FindTarget();
    me.FindTarget();
    EXPECT_EQ(me.Target(), &o);
    EXPECT_EQ(me.focusCalls, focus + 2);
    EXPECT_EQ(me.lastDefocused, &o);
    // The prepare action is called directly, without a step, so it alone accounts for the dropped
    // target and the return to IDLE.
    me.SetState(State::PREPARE_ATTACK);
    me.StatePrepareAttackAction();
    EXPECT_EQ(me.Target(), nullptr);
    EXPECT_EQ(me.state(), State::IDLE);
}

// At distance 5 the opponent is outside the attack range of 2 but inside the auto range of 6, so
// the actor chases. Moved to 1.5 it is inside 2, and the same call prepares the attack instead.
TEST_F(ActorTest, TryAttackPreparesInRangeAndChasesInAutoRange) {
    TestActor& me = Make("Me", true);
    TestActor& o = Make("O", false, {5, 0, 0});
    me.opponents = {&o};
    me.m_Info.AttackRange = 2;
    me.m_Info.AutoAttackRange = 6;
    Step();
    // The step may already have started the chase; going back to IDLE makes the MOVING below the
    // result of this one call.
    me.SetState(State::IDLE);
    me.TryAttack();
    EXPECT_EQ(me.state(), State::MOVING);
    EXPECT_FLOAT_EQ(me.m_Info.AutoAttackRange, 100) << "a target once near is chased across the map";
    EXPECT_TRUE(me.m_IsInAutoAttackRange);
    o.GetTransform().SetPosition({1.5f, 0, 0});
    me.TryAttack();
    EXPECT_EQ(me.state(), State::PREPARE_ATTACK);
    Step();
    EXPECT_EQ(me.state(), State::ATTACK);
    EXPECT_EQ(me.attackAnimations, 1);
    EXPECT_FALSE(me.m_PassAttackDelay);
}

// An attack's end goes back to preparing while the target stands, and tells the hero once that it
// can be damaged again. With patrol attack on, the same end drops the target and goes idle.
TEST_F(ActorTest, AttackEndLoopsWhileTheTargetStandsAndFreesTheHero) {
    TestActor& me = Make("Me", false);
    TestActor& hero = Make("Hero", true, {1, 0, 0});
    hero.m_IsPlayer = true;
    me.opponents = {&hero};
    Step();
    me.SetState(State::ATTACK);
    me.AttackEnd();
    EXPECT_EQ(me.state(), State::PREPARE_ATTACK);
    EXPECT_EQ(hero.damagableCalls, 1);
    // The state is no longer ATTACK here, so this call must leave it as it is.
    me.AttackEnd();  // a second end is harmless
    EXPECT_EQ(me.state(), State::PREPARE_ATTACK);
    me.m_UsePatrolAttack = true;
    me.SetState(State::ATTACK);
    me.AttackEnd();
    EXPECT_EQ(me.state(), State::IDLE);
    EXPECT_EQ(me.Target(), nullptr);
}

// The vector given to Move is scaled by the time step: 2 along z for 1/60 s gives about 0.033, and
// 1 along x for 0.02 s gives 0.02.
TEST_F(ActorTest, MoveStepUsesTheFixedStepInsidePhysicsAndTurns) {
    TestActor& me = Make("Me", true);
    me.m_IsPlayer = true;
    Step();
    me.Move({0, 0, 2});
    // Frame dt 1/60 outside a physics step.
    EXPECT_NEAR(me.GetTransform().Position().z, 2.f / 60.f, 1e-5f);
    EXPECT_EQ(me.state(), State::MOVING);
    // Calling Move from PhysicsTick is what puts it inside a physics step; a call from the test
    // body runs outside one.
    struct Mover : engine::ComponentT<Mover> {
        Actor* a = nullptr;
        void PhysicsTick() override { a->Move({1, 0, 0}); }
    };
    glm::vec3 before = me.GetTransform().Position();
    auto* m = Scene().CreateObject("Driver").AddComponent<Mover>();
    // Set before the step, since PhysicsTick uses the pointer without a null check.
    m->a = &me;
    Step(0.02f);  // exactly one physics step of 0.02
    EXPECT_NEAR(me.GetTransform().Position().x - before.x, 0.02f, 1e-5f);
    EXPECT_NEAR(me.GetTransform().EulerAngles().y, 90.f, 1e-3f) << "the hero snaps its yaw";
}

// Facing +x would be a yaw of 90 degrees, and one Move covers only 20 to 35 of them. While
// preparing, the position must stay exactly equal, so no tolerance is used.
TEST_F(ActorTest, OthersTurnPartWayPerMoveAndIgnoreMovesWhilePreparing) {
    TestActor& me = Make("Me", false);
    Step();
    me.Move({1, 0, 0});
    float yaw = me.GetTransform().EulerAngles().y;
    EXPECT_GT(yaw, 20.f);
    EXPECT_LT(yaw, 35.f);
    me.SetState(State::PREPARE_ATTACK);
    glm::vec3 p = me.GetTransform().Position();
    me.Move({1, 0, 0});
    EXPECT_EQ(me.GetTransform().Position(), p);
}

// No step runs between Move and the check, so the change to PREPARE_ATTACK happens within the call
// itself.
TEST_F(ActorTest, AZeroMoveGoesStraightToTryAttack) {
    TestActor& me = Make("Me", true);
    TestActor& o = Make("O", false, {1, 0, 0});
    me.opponents = {&o};
    Step();
    me.SetState(State::MOVING);
    me.Move({0, 0, 0});
    EXPECT_EQ(me.state(), State::PREPARE_ATTACK);
}

// The opponent is in range the whole time, so only the pause explains the missing target. The
// damage of 7 must also survive the start hook, which must not put defaults over stats set
// earlier.
TEST_F(ActorTest, PausedBeforeStartKeepsStillAndResumes) {
    TestActor& me = Make("Me", false);
    TestActor& o = Make("O", true, {1, 0, 0});
    me.opponents = {&o};
    // The map builder pauses and sets stats before the start hook runs.
    me.SetPause(true);
    ActorInfo info;
    info.Damage = 7;
    me.SetInfo(info);
    StepFrames(3);
    EXPECT_EQ(me.Target(), nullptr);
    EXPECT_FLOAT_EQ(me.m_Info.Damage, 7);
    me.SetPause(false);
    Step();
    EXPECT_EQ(me.Target(), &o);
}

// Setting the same state again still writes a line, so 300 calls give 300 line ends. The next call
// empties the text before writing, which leaves its own line alone.
TEST_F(ActorTest, StateLogStartsOverAtItsThreeHundredFirstEntry) {
    TestActor& me = Make("Me", false);
    auto* text = me.Owner().CreateChild("Log").AddComponent<engine::Text>();
    me.m_StateLog = text;
    for (int i = 0; i < 300; ++i) me.SetState(State::MOVING);
    EXPECT_EQ(std::count(text->text().begin(), text->text().end(), '\n'), 300);
    me.SetState(State::ATTACK);
    EXPECT_EQ(text->text(), "ATTACK\n");
}

}  // namespace
