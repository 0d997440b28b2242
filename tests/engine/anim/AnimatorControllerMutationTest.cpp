// Damaged controller files: refused with a reason or loaded with sound numbers, and a loaded one
// plays without a fault.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Assets.h"
#include "tests/support/Mutation.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {
// The undamaged seed mixes inline clips with one taken by name, and exit-time transitions with
// conditional and any-state ones, so damage can land in many kinds of value.
const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Attack", "type": "trigger"},
                 {"name": "Guard", "type": "bool", "default": false}, {"name": "Rate", "type": "float", "default": 1}],
  "clips": {"Attack": {"length": 1.0, "events": [{"time": 0.3, "name": "Hit", "argument": "blade"}]}},
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true, "events": [{"time": 0.5, "name": "Step"}]},
     "transitions": [{"to": "Attack", "conditions": [{"parameter": "Attack"}]},
                     {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]},
    {"name": "Run", "clip": {"length": 0.5, "loop": true, "rootMotion": [0, 0, 2]}, "speed": 1.5,
     "speedParameter": "Rate", "transitions": [{"to": "Idle", "exitTime": 0.75, "canTransitionToSelf": false}]},
    {"name": "Attack", "clip": "Attack", "transitions": [{"to": "Idle", "exitTime": 1.0}]}
  ],
  "anyState": [{"to": "Idle", "conditions": [{"parameter": "Guard", "mode": "If"}]}]
})";

// Answers true so that an event fired by a mutant counts as handled.
class Listener : public ComponentT<Listener> {
public:
    bool OnAnimationEvent(const std::string&, const std::string&) override { return true; }
};

class AnimatorControllerMutationTest : public testing_support::EngineTest {};
}  // namespace

TEST_F(AnimatorControllerMutationTest, MutatedControllersAreRefusedWithAReasonOrPlaySoundly) {
    AnimationSystem::Ensure(*engine);
    const std::string good = kController;
    const nlohmann::json doc = nlohmann::json::parse(good);
    // A fixed seed keeps the run of mutants the same from one test run to the next.
    RandomGenerator random(21);
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text = testing_support::MutateJsonText(doc, good, random);
        std::string error;
        auto c = AnimatorController::Parse(text, "mutant", error);
        if (!c) {
            EXPECT_FALSE(error.empty()) << text;
            continue;
        }
        ++accepted;
        for (const auto& layer : c->layers)
            for (const auto& s : layer.states) {
                EXPECT_TRUE(std::isfinite(s.speed)) << text;
                // A state may be accepted without a clip, and a clip without root motion, so both
                // are tested before use.
                if (s.clip) {
                    EXPECT_TRUE(std::isfinite(s.clip->length)) << text;
                    if (s.clip->rootMotion) {
                        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite((*s.clip->rootMotion)[i])) << text;
                    }
                }
                for (const auto& t : s.transitions) EXPECT_TRUE(std::isfinite(t.exitTime)) << text;
            }
        auto& o = Scene().CreateObject("Mutant");
        o.AddComponent<Listener>();
        auto* animator = o.AddComponent<Animator>();
        animator->SetController(c);
        // A mutant may have lost or renamed these parameters. Setting an unknown name must then be
        // harmless, which is part of what the round tries out.
        animator->SetTrigger("Attack");
        animator->SetFloat("Speed", 1.f);
        // Three coarse steps make 0.75 s of play, so event times such as 0.3 are jumped over
        // inside a frame instead of being landed on.
        StepFrames(3, 0.25f);
        Destroy(&o);
        // The extra frame lets the destruction take effect before the next round, so mutants do
        // not pile up in the scene.
        Step();
    }
    // If each mutant were refused, the checks on loaded controllers would never run and the test
    // would pass without proving anything.
    EXPECT_GT(accepted, 0);
}
