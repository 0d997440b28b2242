/*
 * Connects a real stick to the controller and a hero, feeds it simulated pointer input and checks
 * how the hero walks and stops. A frame brings the pointer to the stick, a fixed step passes its
 * direction on as a move, and a release puts the hero back to idle and hides the marker. Drags are
 * measured from the point of the press, so a press has to be stepped before the pointer moves.
 */
#include <gtest/gtest.h>

#include "battle/actors/JoystickController.h"
#include "engine/input/Joystick.h"
#include "engine/platform/Input.h"
#include "tests/battle/actors/BattleActorsFixture.h"

namespace {

// Counts the moves the hero receives without changing what the hero does with them.
class JoystickControllerTest : public actor_testing::BattleActorsTest {
protected:
    void SetUp() override {
        BattleActorsTest::SetUp();
        MakeBattle();
        engine::JoystickSystem::Ensure(*engine);
        auto& o = Scene().CreateObject("Joystick");
        stick = o.AddComponent<engine::Joystick>();
        stick->m_Radius = 100;
        stick->m_Area = {0, 0, 1080, 900};
        controller = Scene().CreateObject("JoystickController").AddComponent<JoystickController>();
        // Both references are set before the first step, so the controller starts with its stick
        // and hero in place.
        controller->m_Joystick = stick;
        controller->m_PlayerActor = hero;
        Step();
    }
    void Press(glm::vec2 at) {
        engine::Input::PointerDown(at);
        Step();
    }
    engine::Joystick* stick = nullptr;
    JoystickController* controller = nullptr;
};

TEST_F(JoystickControllerTest, HeldStickWalksTheHeroAlongItsAxesOncePerFixedStep) {
    struct Case {
        glm::vec2 drag;
        glm::vec3 heading;  // unit direction the hero walks
    };
    const Case cases[] = {
        {{100, 0}, {1, 0, 0}},
        {{0, 100}, {0, 0, 1}},
        {{0, -60}, {0, 0, -1}},
        {{-100, 100}, {-0.70711f, 0, 0.70711f}},  // diagonal: normalised, full speed
    };
    for (const Case& c : cases) {
        hero->GetTransform().SetPosition(glm::vec3(0.f));
        Press({400, 300});
        engine::Input::PointerMove(glm::vec2(400, 300) + c.drag);
        glm::vec3 before = hero->GetTransform().Position();
        Step(0.02f);  // exactly one fixed step
        glm::vec3 moved = hero->GetTransform().Position() - before;
        // Speed 5 for 0.02 s is 0.1 units. The drag of 60 and the diagonal of about 141 must both
        // give it, so the length of a drag does not change the speed.
        EXPECT_NEAR(glm::length(moved), 5 * 0.02f, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(glm::dot(glm::normalize(moved), c.heading), 1.f, 1e-4f);
        EXPECT_EQ(hero->state(), Actor::State::MOVING);
        EXPECT_TRUE(marker->ActiveSelf());
        engine::Input::PointerUp(glm::vec2(400, 300) + c.drag);
        Step();
        EXPECT_FALSE(controller->IsPressing());
        EXPECT_FALSE(marker->ActiveSelf()) << "release hides the marker";
        EXPECT_TRUE(hero->IsFirstAttack());
    }
}

TEST_F(JoystickControllerTest, CentreSendsNothingAndAPausedGameNeverTurnsTheHero) {
    Press({400, 300});
    glm::vec3 start = hero->GetTransform().Position();
    StepFrames(10);
    EXPECT_EQ(hero->GetTransform().Position(), start) << "a held stick in its centre";
    EXPECT_FALSE(marker->ActiveSelf());
    engine::Input::PointerMove({500, 300});
    // Frames still run at scale 0 and the stick is already dragged, so only the lack of fixed
    // steps keeps the hero still. The scale is global and has to be set back.
    engine::Time::SetTimeScale(0);
    StepFrames(10);
    EXPECT_EQ(hero->GetTransform().Position(), start) << "no fixed step at time scale 0";
    engine::Time::SetTimeScale(1);
    engine::Input::PointerUp({500, 300});
    Step();
}

TEST_F(JoystickControllerTest, ReleaseWithoutPressStillStopsTheHero) {
    // The hero is moved directly, so the controller has seen no press when its release handler
    // runs.
    hero->Move(glm::vec3(1, 0, 0));
    hero->m_IsFirstAttack = false;
    controller->OnJoystickPointerUp();
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_TRUE(hero->IsFirstAttack());
    EXPECT_EQ(hero->state(), Actor::State::IDLE);
    EXPECT_FLOAT_EQ(hero->m_Animator->GetFloat("Speed"), 0.f);
}

}  // namespace
