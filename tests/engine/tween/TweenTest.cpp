/*
 * Checks easing curves, single tweens, sequences and the transform helpers by stepping the engine
 * in fixed frames and reading back the values the tweens wrote. A tween takes its start from a
 * getter on its first step and writes through a setter after that, so most tests need only a local
 * float and a frame count. Callbacks append to a shared log where their order matters. The last
 * fixture leaves the tween system out, so that a component can bring it in during a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Adds the tween system before the test body, so tweens made there take their first step in the
// next frame. The log starts empty for each test because gtest builds a new fixture object every
// time.
class TweenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TweenSystem::Ensure(*engine);
    }
    // Both lambdas hold the address of the caller's float, so that float has to outlive the tween.
    // The end value and duration are fixed here, but the start value is not: it is read through
    // the getter later.
    Tween FloatTo(float& v, float end, float d) {
        float* p = &v;
        return Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, end, d);
    }
    std::vector<std::string> order;
};

struct EaseCase {
    Ease ease;
    float t, expected;
};

TEST(EaseTest, KnownPoints) {
    // The expected values follow from the formulas. OutQuad at 0.5 is 1 - 0.5^2 = 0.75, OutExpo at
    // 0.5 is 1 - 2^-5 = 0.96875, and InOutQuart at 0.25 is 8 * 0.25^4 = 0.03125. InBack is below 0
    // and OutBack above 1 at their midpoints, so results are not confined to 0..1.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::OutExpo, 1.f, 1.f},
        {Ease::OutCirc, 0.5f, 0.8660254f},    {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutQuart, 0.25f, 0.03125f},  {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InOutCirc, 0.25f, 0.0669873f}, {Ease::InOutCirc, 0.75f, 0.9330127f},
        {Ease::InOutElastic, 0.5f, 0.5f},     {Ease::InOutElastic, 1.f, 1.f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::OutElastic, 0.15f, 1.3535534f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    // Walks the enum by number up to OutSine, so an ease placed after OutSine would not be
    // covered. The ends are compared exactly because a finished tween has to land on its end value
    // with no rounding left over.
    for (int e = 0; e <= int(Ease::OutSine); ++e) {
        EXPECT_EQ(Evaluate(Ease(e), 0.f), 0.f) << EaseName(Ease(e));
        EXPECT_EQ(Evaluate(Ease(e), 1.f), 1.f) << EaseName(Ease(e));
    }
    // Back eases overshoot by the classic 1.70158 (peak about 1.1).
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);
}

TEST(EaseTest, Names) {
    Ease e{};
    // Case and the separators '-' and '_' do not matter in a name; an unknown name is reported
    // through the return value.
    EXPECT_TRUE(EaseFromName("out-cubic", e));
    EXPECT_EQ(e, Ease::OutCubic);
    EXPECT_TRUE(EaseFromName("InOutElastic", e));
    EXPECT_EQ(e, Ease::InOutElastic);
    EXPECT_TRUE(EaseFromName("out_expo", e));
    EXPECT_EQ(e, Ease::OutExpo);
    EXPECT_FALSE(EaseFromName("bounce", e));
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, RunsForItsDurationInGameTimeAndLandsOnTheEnd) {
    float v = 0;
    bool done = false;
    FloatTo(v, 1.f, 0.3f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    // 9 frames are 0.15 s, half of 0.3 s. After 17 frames the tween is still short of its end, so
    // completion has to fall on exactly the 18th frame.
    StepFrames(9);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    StepFrames(8);
    EXPECT_FALSE(done);
    Step();  // 18 frames of 1/60 = 0.3 s
    EXPECT_TRUE(done);
    EXPECT_EQ(v, 1.f);
}

TEST_F(TweenTest, ReadsItsStartValueOnItsFirstStep) {
    float v = 0;
    FloatTo(v, 10.f, 1.f).SetEase(Ease::Linear);
    v = 5;  // changed after creation, before the first step
    StepSeconds(0.5f);
    // The start is 5, not 0: 5 + (10 - 5) * 0.5 = 7.5. A start read at creation would give 5 here.
    EXPECT_NEAR(v, 7.5f, 1e-3f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndUnscaledTweensRunOn) {
    float scaled = 0, unscaled = 0;
    int headCalls = 0;
    FloatTo(scaled, 1.f, 0.5f);
    FloatTo(unscaled, 1.f, 0.5f).SetIgnoreTimeScale();
    // The callback sits at time 0 and needs no time to pass, yet it must still wait while the game
    // clock is stopped.
    Tweens::NewSequence().AppendCallback([&] { ++headCalls; });
    Time::SetTimeScale(0);
    StepFrames(60);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_EQ(headCalls, 0);
    EXPECT_EQ(unscaled, 1.f);
    Time::SetTimeScale(1);
    // 30 frames are the full 0.5 s, so the scaled tween finishes only if the frozen second did not
    // count towards it.
    StepFrames(30);
    EXPECT_EQ(scaled, 1.f);
    EXPECT_EQ(headCalls, 1);
}

TEST_F(TweenTest, HalfTimeScaleTakesTwiceAsLong) {
    float v = 0;
    FloatTo(v, 1.f, 0.5f).SetEase(Ease::Linear);
    Time::SetTimeScale(0.5f);
    // 30 frames at half speed advance the tween by 0.25 s of its 0.5 s.
    StepFrames(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    StepFrames(30);
    EXPECT_EQ(v, 1.f);
}

TEST_F(TweenTest, SequenceRunsItemsAndCallbacksInTimelineOrder) {
    float a = 0, b = 0;
    Sequence s = Tweens::NewSequence();
    // Timeline: a runs from 0 to 0.1 and b, joined to it, from 0 to 0.2. The interval fills 0.2 to
    // 0.3 and the tail callback sits at 0.3. Callbacks add no length, and the inserted one goes to
    // 0.05 whatever was appended before it, so the total is 0.3 s.
    s.AppendCallback([&] { order.push_back("head"); })
        .Append(FloatTo(a, 1.f, 0.1f).OnComplete([&] { order.push_back("a done"); }))
        .Join(FloatTo(b, 1.f, 0.2f).OnComplete([&] { order.push_back("b done"); }))
        .AppendInterval(0.1f)
        .AppendCallback([&] { order.push_back("tail"); })
        .InsertCallback(0.05f, [&] { order.push_back("inserted"); })
        .OnComplete([&] { order.push_back("sequence done"); });
    EXPECT_NEAR(s.Duration(), 0.3f, 1e-6f);
    Step(0.001f);
    ASSERT_EQ(order, (std::vector<std::string>{"head"}));  // the head callback runs on the first step
    StepSeconds(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"head", "inserted", "a done", "b done", "tail", "sequence done"}));
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CallbacksRunRightAfterTheirOwnTweenAndInCreationOrder) {
    float a = 0, b = 0;
    // Records whether b has moved yet when a's callback runs. "b=0" shows that a's callback is not
    // held back until all tweens have been stepped.
    FloatTo(a, 1.f, 1.f).OnUpdate([&] { order.push_back("a=" + std::to_string(a > 0) + " b=" + std::to_string(b > 0)); });
    FloatTo(b, 1.f, 1.f).OnUpdate([&] { order.push_back("b"); });
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a=1 b=0", "b"}));
}

TEST_F(TweenTest, NewestTweenOfAPropertyAppliesLast) {
    float v = 0;
    FloatTo(v, 100.f, 1.f);
    FloatTo(v, -100.f, 1.f);
    StepFrames(10);
    // Both tweens write v in each frame, so its sign tells which of them wrote last.
    EXPECT_LT(v, 0.f);
}

TEST_F(TweenTest, TweensMadeInACallbackStartNextFrame) {
    float v = 0, w = 0;
    // A duration of 0 completes on the first step, so the second tween is created while the system
    // is stepping. It must not be stepped in that same pass, which is why w is still 0 after the
    // frame.
    FloatTo(v, 1.f, 0.f).OnComplete([&] { FloatTo(w, 1.f, 1.f).SetEase(Ease::Linear); });
    Step();
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(w, 0.f);
    StepSeconds(0.5f);
    EXPECT_NEAR(w, 0.5f, 1e-4f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    float a = 0, b = 0;
    int aDone = 0, bDone = 0;
    Tween ta = FloatTo(a, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
    Tween tb = FloatTo(b, 1.f, 1.f).OnComplete([&] { ++bDone; });
    StepFrames(30);
    float held = a;
    ta.Kill();
    // Passing true writes the end value and runs OnComplete at once, without waiting for a frame;
    // the plain Kill above leaves a where it was.
    tb.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(bDone, 1);
    StepFrames(60);
    EXPECT_EQ(a, held);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
    ta.Kill();  // a dead handle is harmless
}

TEST_F(TweenTest, KillFromInsideItsOwnCallbackAndFromInsideASequenceItem) {
    float v = 0;
    int updates = 0, completes = 0;
    // Declared before it is assigned because the update callback captures the handle by reference
    // and uses it to kill its own tween.
    Tween t;
    t = FloatTo(v, 1.f, 1.f).OnUpdate([&] {
        if (++updates == 3) t.Kill();
    }).OnComplete([&] { ++completes; });
    StepFrames(100);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 0);

    // A sequence killed by the update of one of its own tweens stops at once.
    float g = 0, trace = 0;
    int seqDone = 0;
    Sequence s;
    s = Tweens::NewSequence();
    s.Append(FloatTo(g, 2.f, 0.3f).OnUpdate([&] {
         if (g > 1) s.Kill();
     }))
        .AppendInterval(0.5f)
        .Append(FloatTo(trace, 1.f, 0.2f))
        .OnComplete([&] { ++seqDone; });
    // Two seconds would cover the whole 1 s timeline, so the untouched trace and the missing
    // completion come from the kill and not from lack of time.
    StepSeconds(2.f);
    EXPECT_GT(g, 1.f);
    EXPECT_LT(g, 2.f);
    EXPECT_EQ(trace, 0.f);
    EXPECT_EQ(seqDone, 0);
}

TEST_F(TweenTest, KillByTargetAndDestroyedTargetsGetNoCallback) {
    SceneObject& a = Scene().CreateObject("A");
    SceneObject& b = Scene().CreateObject("B");
    float va = 0, vb = 0;
    int callbacks = 0;
    FloatTo(va, 1.f, 1.f).SetTarget(&a).OnUpdate([&] { ++callbacks; });
    Tweens::NewSequence().AppendInterval(0.5f).AppendCallback([&] { ++callbacks; }).SetTarget(&a);
    FloatTo(vb, 1.f, 1.f).SetTarget(&b).OnComplete([&] { ++callbacks; });
    Step();
    // The first step already ran a's update callback, so later counts are compared with this value
    // and not with zero.
    int afterFirst = callbacks;
    // The float tween and the sequence each count once, as both had a set as their target.
    EXPECT_EQ(Tweens::Kill(&a), 2);
    Destroy(&b);
    Step();  // b is freed at the end of this frame
    StepFrames(120);
    EXPECT_EQ(callbacks, afterFirst);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ASequenceDiesWithTheTargetOfATweenInIt) {
    SceneObject& a = Scene().CreateObject("A");
    int tail = 0;
    // The sequence is given no target of its own; it is tied to the object only through the scale
    // tween inside it.
    Tweens::NewSequence().Append(Tweens::Scale(a, 2.f, 0.5f)).AppendCallback([&] { ++tail; });
    StepFrames(5);
    Destroy(&a);
    StepFrames(60);
    EXPECT_EQ(tail, 0);
}

TEST_F(TweenTest, KeepsRunningOnInactiveObjects) {
    SceneObject& a = Scene().CreateObject("A");
    Tweens::MoveLocal(a, {10, 0, 0}, 0.5f);
    // The object is switched off before the tween's first step, so both start and finish happen
    // while it is inactive.
    a.SetActive(false);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalPosition().x, 10.f);
}

TEST_F(TweenTest, Loops) {
    float restart = 0, yoyo = 0, incr = 0, endless = 0;
    int done = 0;
    FloatTo(restart, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart).OnComplete([&] { ++done; });
    FloatTo(yoyo, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    FloatTo(incr, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Tween e = FloatTo(endless, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(-1);
    // 1.25 s is a quarter into the second loop: Restart is back at 0.25, Yoyo runs backwards at 1
    // - 0.25 = 0.75, and Incremental adds to the first loop's end, 1 + 0.25 = 1.25.
    StepSeconds(1.25f);
    EXPECT_NEAR(restart, 0.25f, 1e-3f);
    EXPECT_NEAR(yoyo, 0.75f, 1e-3f);
    EXPECT_NEAR(incr, 1.25f, 1e-3f);
    // At 3.25 s the finite tweens are over. Yoyo rests at 0 because its second loop ran back to
    // the start, Incremental has added 1 three times, and OnComplete ran once for the whole tween
    // and not per loop.
    StepSeconds(2.f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(restart, 1.f);
    EXPECT_EQ(yoyo, 0.f);
    EXPECT_EQ(incr, 3.f);
    EXPECT_TRUE(e.IsActive());
    EXPECT_NEAR(endless, 0.25f, 1e-3f);
}

TEST_F(TweenTest, LoopingSequenceFiresItsCallbacksEachLoop) {
    int calls = 0;
    // The callback is at the start of the 0.5 s loop, so it fires at 0, 0.5 and 1 s.
    Tweens::NewSequence().AppendCallback([&] { ++calls; }).AppendInterval(0.5f).SetLoops(3);
    StepSeconds(2.f);
    EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, DelayAndTransformHelpers) {
    SceneObject& a = Scene().CreateObject("A");
    Tweens::Scale(a, 2.f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().x, 1.f);
    // The delay is not part of the 0.5 s duration: 0.25 s after it ends the scale is halfway from
    // 1 to 2.
    StepSeconds(0.25f);
    EXPECT_NEAR(a.GetTransform().LocalScale().x, 1.5f, 1e-3f);

    SceneObject& j = Scene().CreateObject("J");
    Tweens::Jump(j, {10, 0, 0}, 3.f, 1, 1.f);
    // Halfway through a single jump the object is at half the distance and at the top of its arc,
    // at the full height of 3.
    StepSeconds(0.5f);
    EXPECT_NEAR(j.GetTransform().Position().x, 5.f, 1e-3f);
    EXPECT_NEAR(j.GetTransform().Position().y, 3.f, 1e-3f);
    StepSeconds(0.6f);
    EXPECT_NEAR(j.GetTransform().Position().y, 0.f, 1e-4f);

    SceneObject& p = Scene().CreateObject("P");
    Tweens::PunchScale(p, glm::vec3(0.5f), 0.4f);
    StepSeconds(0.1f);
    EXPECT_NE(p.GetTransform().LocalScale().x, 1.f);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(p.GetTransform().LocalScale().x, 1.f);

    SceneObject& r = Scene().CreateObject("R");
    // Each loop adds 180 degrees to the last, so 1.5 loops give 180 + 90 = 270.
    Tweens::RotateLocal(r, {0, 180, 0}, 1.f).SetRelative().SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental);
    StepSeconds(1.5f);
    glm::vec3 forward = r.GetTransform().Forward();  // 270 degrees of yaw: +z turned to -x
    EXPECT_NEAR(forward.x, -1.f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.f, 1e-3f);
}

TEST_F(TweenTest, VectorAndColourTweens) {
    glm::vec2 v{0};
    Color c = Color::Black();
    Tweens::To([&] { return v; }, [&](const glm::vec2& x) { v = x; }, glm::vec2(2, 4), 1.f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](const Color& x) { c = x; }, Color::White(), 1.f).SetEase(Ease::Linear);
    StepSeconds(0.5f);
    EXPECT_NEAR(v.x, 1.f, 1e-3f);
    EXPECT_NEAR(v.y, 2.f, 1e-3f);
    EXPECT_NEAR(c.g, 0.5f, 1e-3f);
}

TEST_F(TweenTest, CapacityIsASettingAndGrowsWhenExceeded) {
    Tweens::SetCapacity(500, 312);
    EXPECT_EQ(Tweens::TweenCapacity(), 500);
    EXPECT_EQ(Tweens::SequenceCapacity(), 312);
    Tweens::SetCapacity(2, 1);
    float v[4] = {};
    // Four tweens exceed the capacity of 2; the pool has to grow and none may be dropped.
    for (float& x : v) FloatTo(x, 1.f, 1.f);
    EXPECT_GE(Tweens::TweenCapacity(), 4);
    EXPECT_EQ(Tweens::ActiveCount(), 4);
}

TEST_F(TweenTest, AStartedTweenCannotJoinASequence) {
    float v = 0;
    Tween t = FloatTo(v, 1.f, 1.f);
    Step();
    Sequence s = Tweens::NewSequence().Append(t);
    // The append is refused: the sequence stays empty with length 0, and the tween keeps running
    // on its own.
    EXPECT_FLOAT_EQ(s.Duration(), 0.f);
    EXPECT_TRUE(t.IsActive());
}

}  // namespace

namespace {

// The first tween of a game made inside a frame brings the tween system along; it joins the
// frame loop at the start of the next frame.
class LazyTweenTest : public testing_support::EngineTest {};

// Makes one tween from inside the frame's component ticks. The flag keeps later ticks from
// starting another, which would read the current value as a new start. The tween writes into this
// component, so the component has to outlive it.
struct StartsATween : ComponentT<StartsATween> {
    float value = 0;
    bool made = false;
    void Tick() override {
        if (made) return;
        made = true;
        float* v = &value;
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f).SetEase(Ease::Linear);
    }
};

TEST_F(LazyTweenTest, ASystemMadeMidFrameJoinsTheNextFrame) {
    // Guards the premise: if something had already added the system, the steps below would prove
    // nothing about late creation.
    ASSERT_EQ(engine->GetSystem<TweenSystem>(), nullptr);
    auto* c = Scene().CreateObject("A").AddComponent<StartsATween>();
    Step();
    ASSERT_NE(engine->GetSystem<TweenSystem>(), nullptr);
    EXPECT_EQ(c->value, 0.f);
    // These 30 frames are exactly the tween's 0.5 s, so a system that joined one frame later would
    // leave the value short of 1.
    StepSeconds(0.5f);
    EXPECT_EQ(c->value, 1.f);
}

}  // namespace
