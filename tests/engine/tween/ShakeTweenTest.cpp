/*
 * Steps the engine frame by frame and compares a shaken object's local position with a fixed base.
 * The fixture adds the tween system and places the object before the test body runs, because a
 * shake is measured from where it starts. The tests cover the offset's bound, the loop ends,
 * killing by target and two tweens competing for one position.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class ShakeTweenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TweenSystem::Ensure(*engine);
        object = &Scene().CreateObject("Shaken");
        object->GetTransform().SetLocalPosition(base);
    }
    glm::vec3 Pos() const { return object->GetTransform().LocalPosition(); }
    SceneObject* object = nullptr;
    const glm::vec3 base{10.f, 20.f, 0.f};
};

TEST_F(ShakeTweenTest, AnEndlessShakeStaysWithinItsStrengthUntilItsTargetsTweensAreKilled) {
    Tweens::ShakePosition(*object, 1.f, 5.f, 30, 90.f, false, false).SetLoops(-1);
    float farthest = 0;
    bool moved = false;
    // At 1/60 s a frame this is 2.5 s, so an offset carried over from one loop to the next could
    // show up as a distance above 5.
    for (int i = 0; i < 150; ++i) {  // two and a half loops
        Step();
        float d = glm::length(Pos() - base);
        farthest = std::max(farthest, d);
        moved = moved || d > 0.5f;
        EXPECT_LE(d, 5.001f);
        EXPECT_EQ(Pos().z, base.z) << "the shake stays in the x/y plane";
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(farthest, 3.f);
    EXPECT_EQ(Tweens::Kill(object), 1);
    glm::vec3 at = Pos();
    StepFrames(10);
    EXPECT_EQ(Pos(), at) << "killed: nothing moves it any more";
}

TEST_F(ShakeTweenTest, EachLoopEndsBackWhereItStartedAndSnappingGivesWholeUnits) {
    Tweens::ShakePosition(*object, 0.5f, 4.f, 20, 45.f, true, true).SetLoops(2);
    // 40 frames are about 0.67 s, which crosses the loop boundary at 0.5 s; the half second
    // stepped afterwards passes the end at 1 s.
    for (int i = 0; i < 40; ++i) {
        Step();
        glm::vec3 p = Pos() - base;
        EXPECT_EQ(p, glm::round(p)) << "whole units";
    }
    StepSeconds(0.5f);
    EXPECT_EQ(Pos(), base);
}

TEST_F(ShakeTweenTest, TheNewestOfTwoTweensOnOnePositionAppliesLast) {
    Tweens::MoveLocal(*object, {100.f, 20.f, 0.f}, 1.f);
    Tweens::ShakePosition(*object, 1.f, 0.f, 10, 90.f, false, false).SetLoops(-1);  // holds where it starts
    Step();  // the move takes its first step, then the shake starts from there
    glm::vec3 held = Pos();
    EXPECT_GT(held.x, base.x);
    StepSeconds(0.5f);
    EXPECT_EQ(Pos(), held) << "the move runs on, but the newer shake writes last";
}

}  // namespace
