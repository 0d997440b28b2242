/*
 * Drives an Animator through small JSON controllers, frame by frame, and checks which state it is
 * in, which callbacks and events it fires and how far it moves its object. The fixture builds one
 * object with an event receiver and an animator playing a fighter controller; state behaviours
 * append to a global trace that the tests compare as a whole list. Most scenarios begin with one
 * step, because the default state is entered on a frame and not when the controller is set. The
 * last two tests need no scene: one feeds the parser broken controllers, the other loads the
 * shipped ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/platform/Assets.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Behaviours are named in the controller and registered by type, so a test holds no pointer to
// them; they report through this global instead. Entries appear in call order, which lets a test
// check that an exit comes before the next enter.
std::vector<std::string> g_Trace;

// Only states that list "TraceSMB" among their behaviours show up in the trace.
class TraceSMB : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override { g_Trace.push_back("enter " + info.name); }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override { g_Trace.push_back("exit " + info.name); }
};

// Receives "Hit" (and nothing else), recording the frame time.
class HitReceiver : public ComponentT<HitReceiver> {
public:
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override {
        // The return value says whether the event was handled. Returning true for "Hit" is what
        // keeps the animator from logging that nobody receives it.
        if (name != "Hit") return false;
        hits.push_back(Time::time());
        lastArgument = argument;
        return true;
    }
    std::vector<float> hits;
    std::string lastArgument;
};

// Has no OnAnimationEvent of its own, so event delivery has to cope with a component beside the
// receiver that does not handle events.
class Bystander : public ComponentT<Bystander> {};

// Timings that the tests rely on: Attack lasts 1 s with its hit at 0.3 s and leaves at exit time
// 1.0, Run moves 2 units a second, and Die has no way out. AttackSpeed defaults to 1 because it
// multiplies Attack's playback; a default of 0 would hold that state still.
const char* kController = R"({
  "name": "Fighter",
  "parameters": [
    {"name": "Speed", "type": "float"},
    {"name": "AttackSpeed", "type": "float", "default": 1},
    {"name": "Attack", "type": "trigger"},
    {"name": "Dead", "type": "trigger"},
    {"name": "Guard", "type": "bool"}
  ],
  "clips": {
    "Attack": {"length": 1.0, "events": [{"time": 0.3, "name": "Hit", "argument": "blade"}]}
  },
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true}, "behaviours": ["TraceSMB"],
     "transitions": [{"to": "Attack", "conditions": [{"parameter": "Attack"}]},
                     {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]},
    {"name": "Run", "clip": {"length": 0.5, "loop": true, "rootMotion": [0, 0, 2]}, "behaviours": ["TraceSMB"],
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]},
    {"name": "Attack", "clip": "Attack", "speedParameter": "AttackSpeed", "behaviours": ["TraceSMB"],
     "transitions": [{"to": "Idle", "exitTime": 1.0}]},
    {"name": "Die", "clip": {"length": 2}, "behaviours": ["TraceSMB"]}
  ],
  "anyState": [{"to": "Die", "conditions": [{"parameter": "Dead"}]}]
})";

// Uses EXPECT because googletest's ASSERT macros need a function returning void. After a failed
// parse the caller therefore still gets the null result, with the failure already recorded.
std::shared_ptr<const AnimatorController> ParseOrDie(const char* text) {
    std::string error;
    auto c = AnimatorController::Parse(text, "test", error);
    EXPECT_TRUE(c) << error;
    return c;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The trace is global and outlives a test, so entries from an earlier one would break the
        // exact comparisons.
        g_Trace.clear();
        // Registered before the controller is set, since its states refer to the behaviour by this
        // name.
        StateMachineBehaviours::Register<TraceSMB>("TraceSMB");
        AnimationSystem::Ensure(*engine);
        auto& o = Scene().CreateObject("Knight");
        receiver = o.AddComponent<HitReceiver>();
        o.AddComponent<Bystander>();
        animator = o.AddComponent<Animator>();
        animator->SetController(ParseOrDie(kController));
        object = &o;
    }
    SceneObject* object = nullptr;
    Animator* animator = nullptr;
    HitReceiver* receiver = nullptr;
};

TEST_F(AnimatorTest, TriggerWalksIdleAttackIdleWithCallbacksAndEvent) {
    // The first frame enters the default state, which gives the trace its opening "enter Idle".
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"enter Idle"}));
    StepFrames(10);

    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->GetTrigger("Attack"));
    // Taken before the step that enters Attack, so the measured delay to the hit includes that
    // entering frame.
    float attackStart = Time::time();
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_FALSE(animator->GetTrigger("Attack")) << "the transition consumes its trigger";
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Attack"}));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1.f);

    StepSeconds(0.5f);
    ASSERT_EQ(receiver->hits.size(), 1u);
    EXPECT_EQ(receiver->lastArgument, "blade");
    // The event fires on the first frame whose playback time reaches 0.3 s.
    EXPECT_GE(receiver->hits[0] - attackStart, 0.3f);
    // The slack is two frames at 60 per second, one for entering the state and one for rounding up
    // to a frame: the hit must come between 0.3 s and about 0.3334 s.
    EXPECT_LT(receiver->hits[0] - attackStart, 0.3f + 2.f / 60.f + 1e-4f);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");

    // Brings the total to 1.05 s, just past exit time 1.0 of the 1 s clip. The hit count must
    // still be one afterwards.
    StepSeconds(0.55f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Attack", "exit Attack", "enter Idle"}));
    EXPECT_EQ(receiver->hits.size(), 1u);
    EXPECT_FALSE(log->Contains("receives the animation event")) << "a handled event is not reported";
}

TEST_F(AnimatorTest, InterruptedStateStillExits) {
    Step();
    animator->SetTrigger("Attack");
    Step();
    ASSERT_EQ(animator->CurrentStateName(), "Attack");
    g_Trace.clear();

    // Any-state transition cuts the attack short.
    animator->SetTrigger("Dead");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Die");
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"exit Attack", "enter Die"}));

    // Play jumps at once and exits the state it leaves.
    g_Trace.clear();
    // Play needs no transition: Die has none, yet it is left here. The trace below shows that a
    // jump still runs the exit and enter callbacks in order.
    animator->Play("Attack");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    animator->Play("Idle");
    Step();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"exit Die", "enter Attack", "exit Attack", "enter Idle"}));
    EXPECT_TRUE(receiver->hits.empty()) << "the attack never reached its hit time";
}

TEST_F(AnimatorTest, AnyStateDoesNotRestartItsOwnTarget) {
    Step();
    animator->SetTrigger("Dead");
    Step();
    ASSERT_EQ(animator->CurrentStateName(), "Die");
    g_Trace.clear();
    animator->SetTrigger("Dead");
    // The any-state transition is skipped while its target is already current. Nothing is exited
    // or entered, and because no transition was taken the trigger is not consumed.
    StepFrames(3);
    EXPECT_TRUE(g_Trace.empty());
    EXPECT_TRUE(animator->GetTrigger("Dead")) << "an unused trigger stays set";
    animator->ResetTrigger("Dead");
    EXPECT_FALSE(animator->GetTrigger("Dead"));
}

TEST_F(AnimatorTest, FrozenAtTimeScaleZero) {
    Step();
    animator->SetTrigger("Attack");
    Step();
    ASSERT_EQ(animator->CurrentStateName(), "Attack");
    // Stops short of the hit at 0.3 s, so any hit recorded later would have to come from the
    // frozen stretch.
    StepSeconds(0.2f);
    float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;

    Time::SetTimeScale(0);
    animator->SetTrigger("Dead");
    // Frames keep running but game time stands still. Transitions wait as well as playback: the
    // Dead trigger stays pending and is taken on the first frame after the scale returns to 1.
    StepSeconds(3.f);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    EXPECT_TRUE(receiver->hits.empty());
    EXPECT_TRUE(animator->GetTrigger("Dead"));

    Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Die");
}

TEST_F(AnimatorTest, SpeedMultiplierAndOverallSpeedScalePlayback) {
    Step();
    animator->SetFloat("AttackSpeed", 2.f);
    // The overall speed is separate from the state's own. The state info reports 1 x 2 = 2 below,
    // while the clip really advances at 2 x 1.5 = 3 times normal speed.
    animator->SetSpeed(1.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 2.f);
    animator->SetTrigger("Attack");
    Step();
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.speed * info.speedMultiplier, 2.f);
    // 1 s clip at 3x: the hit at 0.1 s and the exit at 1/3 s.
    StepSeconds(0.12f);
    EXPECT_EQ(receiver->hits.size(), 1u);
    // The total of 0.37 s at triple speed is 1.11 s of clip time, past the end of the 1 s clip.
    StepSeconds(0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, FloatConditionsAndRootMotion) {
    Step();
    animator->SetFloat("Speed", 1.f);
    Step();
    ASSERT_EQ(animator->CurrentStateName(), "Run");
    object->GetTransform().SetLocalEulerAngles({0, 90, 0});  // facing +x
    // Root motion is a velocity in the object's own frame, so the clip's +z becomes world +x after
    // the turn, and 0.5 s at 2 units a second gives 1 unit. Were it an amount per cycle, this one
    // 0.5 s cycle would give 2. The tolerance of 0.05 covers a frame's travel of about 0.033.
    StepSeconds(0.5f);
    glm::vec3 p = object->GetTransform().Position();
    EXPECT_NEAR(p.x, 1.f, 0.05f);  // 2 units/s along +x
    EXPECT_NEAR(p.z, 0.f, 1e-3f);
    // Run keeps playing with its motion switched off; only the transform stops being moved.
    animator->SetApplyRootMotion(false);
    StepSeconds(0.5f);
    EXPECT_NEAR(object->GetTransform().Position().x, p.x, 1e-5f);
    animator->SetFloat("Speed", 0.f);
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryCycle) {
    std::string error;
    auto c = AnimatorController::Parse(R"({"states": [{"name": "Walk",
        "clip": {"length": 0.5, "loop": true, "events": [{"time": 0, "name": "Hit"}, {"time": 0.25, "name": "Hit"}]}}]})",
                                       "walk", error);
    ASSERT_TRUE(c) << error;
    animator->SetController(c);
    // The fifth hit is the one at 1.0; the next would be at 1.25, after the end. An event at time
    // 0 must fire once at each cycle start, neither lost nor doubled when the clip wraps.
    StepSeconds(1.2f);  // cycles start at 0, 0.5, 1.0; steps at 0.25 and 0.75 too
    EXPECT_EQ(receiver->hits.size(), 5u);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndGiveNeutralValues) {
    animator->SetFloat("Nope", 3.f);
    animator->SetFloat("Nope", 4.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Nope"), 0.f);
    EXPECT_FALSE(animator->GetBool("Speed")) << "a float is not a bool";
    // The three uses of "Nope" share one warning, and reading the float Speed as a bool gives the
    // second.
    EXPECT_EQ(log->Count(LogLevel::Warning), 2u);
    animator->Play("Nowhere");
    StepFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(log->Contains("has no state Nowhere"));
}

TEST_F(AnimatorTest, ControllerSwapExitsAndKeepsSharedParameters) {
    Step();
    animator->SetFloat("AttackSpeed", 1.8f);
    // Set to true so that a value wrongly carried over to the new controller's trigger of the same
    // name would show.
    animator->SetBool("Guard", true);
    animator->SetTrigger("Attack");
    Step();
    ASSERT_EQ(animator->CurrentStateName(), "Attack");
    g_Trace.clear();

    auto other = ParseOrDie(R"({"parameters": [{"name": "AttackSpeed", "type": "float"}, {"name": "Guard", "type": "trigger"}],
        "states": [{"name": "Stand", "behaviours": ["TraceSMB"], "clip": {"length": 1, "loop": true}}]})");
    animator->SetController(other);
    // The old state's exit runs inside SetController, before any frame. The new default state is
    // entered only on the next step.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"exit Attack"}));
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 1.8f);
    EXPECT_FALSE(animator->GetTrigger("Guard")) << "same name, other type: the new default";
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Stand");
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"exit Attack", "enter Stand"}));
}

TEST_F(AnimatorTest, ReactivationStartsOver) {
    Step();
    animator->SetFloat("Speed", 1.f);
    Step();
    ASSERT_EQ(animator->CurrentStateName(), "Run");
    object->SetActive(false);
    StepFrames(2);
    object->SetActive(true);
    // No step is needed here: reactivation already reports the default state, and Speed is back at
    // its default of 0 instead of the 1 set earlier.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.f);
}

TEST_F(AnimatorTest, IdsMatchNames) {
    int id = Animator::StringToHash("AttackSpeed");
    animator->SetFloat(id, 0.7f);
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 0.7f);
    // Names that share a prefix must still get different ids.
    EXPECT_NE(Animator::StringToHash("Attack"), Animator::StringToHash("Attack4"));
}

TEST(AnimatorControllerParse, RefusesBadControllers) {
    // Each document is small and built around one mistake, so the fragment in reason shows which
    // check refused it. A fragment is compared, not the full message, so wording around it may
    // change.
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {R"({"states": []})", "has no states"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "appears twice"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})", "unknown state"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "neither exit time nor condition"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]}]})", "unknown parameter"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "T", "mode": "Greater"}]}]}]})", "mode its type"},
        {R"({"parameters": [{"name": "T", "type": "colour"}], "states": [{"name": "A"}]})", "unknown type"},
        {R"({"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "name": "Hit"}]}}]})", "outside clip"},
        {R"({"states": [{"name": "A", "speedParameter": "S"}]})", "not a float parameter"},
        {R"({"defaultState": "B", "states": [{"name": "A"}]})", "default state"},
        {R"({"states": [{"name": "A", "clip": "Missing"}]})", "unknown clip"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(c.json, "bad", error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

// Every controller the game ships parses and names only behaviours that exist in this list.
TEST(AnimatorControllerAssets, AllShippedControllersLoad) {
    // Kept by hand and separate from the behaviour registry: a shipped controller that names a new
    // behaviour fails here until the name is added.
    const std::set<std::string> known = {"IdleSMB", "AttackSMB", "AppearSMB", "SpecialAttackStartSMB",
                                         "SpecialAttackSMB", "SpecialAttackFinishSMB", "ActorStateMachineBehavior"};
    std::string dir = Assets::Path("animators");
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        // Load is given a path without the extension, relative to the assets, so "x.json" becomes
        // "animators/x".
        auto c = AnimatorController::Load("animators/" + entry.path().stem().string());
        ASSERT_TRUE(c) << entry.path();
        for (auto& layer : c->layers)
            for (auto& s : layer.states)
                for (auto& b : s.behaviours) EXPECT_TRUE(known.count(b)) << entry.path() << " " << s.name << " " << b;
    }
    // An empty or wrongly filled directory would otherwise pass, since the loop would have nothing
    // to check.
    EXPECT_GE(count, 5);
}

}  // namespace
