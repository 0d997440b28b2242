#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Haptics.h"
#include "engine/input/Joystick.h"
#include "engine/platform/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/OffscreenCanvas.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class Listener : public ComponentT<Listener> {
public:
    int down = 0, up = 0, drag = 0;
};

class JoystickTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        JoystickSystem::Ensure(*engine);
        auto& o = Scene().CreateObject("Joystick");
        stick = o.AddComponent<Joystick>();
        stick->m_Radius = 100;
        stick->m_Area = {0, 0, 1080, 800};
        listener = Scene().CreateObject("Controller").AddComponent<Listener>();
        stick->AddPointerDownListener(listener, [this] { ++listener->down; });
        stick->AddPointerUpListener(listener, [this] { ++listener->up; });
        stick->AddDragListener(listener, [this] { ++listener->drag; });
    }
    Joystick* stick = nullptr;
    Listener* listener = nullptr;
};

TEST_F(JoystickTest, DirectionAndMagnitudeFromOneFinger) {
    struct Case {
        glm::vec2 drag;
        glm::vec2 axes;
        float magnitude;
    };
    const Case cases[] = {
        {{100, 0}, {1, 0}, 1},                // full right
        {{0, -50}, {0, -0.5f}, 0.5f},         // half down
        {{300, 300}, {0.70711f, 0.70711f}, 1},  // past the rim: clamped to the circle
        {{5, 3}, {0, 0}, 0},                  // inside the dead zone
    };
    for (const Case& c : cases) {
        Input::PointerDown({400, 300});
        Step();
        ASSERT_TRUE(stick->IsHeld());
        EXPECT_EQ(stick->BasePosition(), glm::vec2(400, 300)) << "a floating base lands under the finger";
        Input::PointerMove(glm::vec2(400, 300) + c.drag);
        Step();
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick->Magnitude(), c.magnitude, 1e-4f);
        Input::PointerUp(glm::vec2(400, 300) + c.drag);
        Step();
        EXPECT_FALSE(stick->IsHeld());
        EXPECT_EQ(stick->Direction(), glm::vec2(0.f));
    }
    EXPECT_EQ(listener->down, 4);
    EXPECT_EQ(listener->up, 4);
    EXPECT_EQ(listener->drag, 4);
}

TEST_F(JoystickTest, PressOutsideTheAreaIsIgnoredAndSnappingRounds) {
    Input::PointerDown({400, 1500});
    Step();
    Input::PointerMove({500, 1500});
    Step();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(listener->down, 0);
    Input::PointerUp({500, 1500});
    Step();
    EXPECT_EQ(listener->up, 0);

    stick->m_SnapX = stick->m_SnapY = true;
    stick->m_Floating = false;
    stick->m_Center = {540, 300};
    Input::PointerDown({540, 300});
    Step();
    Input::PointerMove({570, 260});
    Step();
    EXPECT_EQ(stick->Direction(), glm::vec2(1, -1));
}

TEST_F(JoystickTest, HidingAHeldStickReleasesItAndDeadListenersAreDropped) {
    Input::PointerDown({300, 300});
    Step();
    stick->Owner().SetActive(false);
    EXPECT_EQ(listener->up, 1);
    EXPECT_FALSE(stick->IsHeld());
    stick->Owner().SetActive(true);
    Input::PointerUp({300, 300});
    Step();

    engine->Destroy(&listener->Owner());
    Step();
    Input::PointerDown({300, 300});
    Step();  // the destroyed listener's calls are not made (ASan would catch a stale capture)
    EXPECT_TRUE(stick->IsHeld());
}

// A listener may add listeners while the stick tells its own: the new one hears the next event.
TEST_F(JoystickTest, AListenerAddedWhileListenersRunHearsTheNextEvent) {
    int late = 0;
    stick->AddPointerDownListener(listener, [this, &late] {
        stick->AddPointerDownListener(listener, [&late] { ++late; });
    });
    Input::PointerDown({300, 300});
    Step();
    EXPECT_EQ(listener->down, 1);
    EXPECT_EQ(late, 0);
    Input::PointerUp({300, 300});
    Step();
    Input::PointerDown({300, 300});
    Step();
    EXPECT_EQ(listener->down, 2);
    EXPECT_EQ(late, 1) << "the first added one hears this press; the second press added another";
}

TEST_F(JoystickTest, AnIdleStickUnderAPopupIsNotShownButAHeldOneStays) {
    UiSystem::Ensure(*engine);
    auto at = [](glm::vec2 p) { return p - glm::vec2(540, 960); };
    stick->m_Center = {540, 320};
    SceneObject& canvas = ui_test::MakeCanvas(Scene());
    Step();
    EXPECT_TRUE(stick->IsShown());

    // Holding the stick, then a dimmed popup opens over the field: the held stick stays drawn.
    ui_test::Pointer pointer(*engine);
    pointer.Down({540, 320});
    ASSERT_TRUE(stick->IsHeld());
    SceneObject& dim = ui_test::MakeRect(canvas, "Dim", at({540, 960}), {1080, 1920});
    Step();
    EXPECT_TRUE(stick->IsShown());
    pointer.Up({540, 320});
    EXPECT_FALSE(stick->IsShown()) << "at rest under the popup";

    dim.SetActive(false);
    Step();
    EXPECT_TRUE(stick->IsShown());
    stick->m_Visible = false;
    EXPECT_FALSE(stick->IsShown());
}

TEST_F(JoystickTest, APressTheCanvasTakesLeavesTheStickIdle) {
    UiSystem::Ensure(*engine);
    // Canvas points to a rectangle centred on the 1080 x 1920 canvas.
    auto at = [](glm::vec2 p) { return p - glm::vec2(540, 960); };
    SceneObject& canvas = ui_test::MakeCanvas(Scene());
    auto* button = ui_test::MakeRect(canvas, "Skill", at({300, 300}), {200, 120}).AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // A picture over the field that takes no raycasts, and a button in a group that lets the
    // pointer through: neither is the canvas's.
    ui_test::MakeRect(canvas, "Frame", at({540, 400}), {1080, 800}).GetComponent<Image>()->SetRaycastTarget(false);
    SceneObject& passGroup = ui_test::MakeRect(canvas, "Hint", at({800, 300}), {200, 120}, false);
    passGroup.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    auto* hint = ui_test::MakeRect(passGroup, "Button", {0, 0}, {200, 120}).AddComponent<Button>();
    int hintClicks = 0;
    hint->onClick.AddListener([&] { ++hintClicks; });
    Step();

    struct Case {
        glm::vec2 press;
        bool stickHeld;
        int clicks, hintClicks;
    };
    const Case cases[] = {
        {{300, 300}, false, 1, 0},  // the button clicks, the stick stays put
        {{600, 500}, true, 1, 0},   // empty field (under the non-raycast picture)
        {{800, 300}, true, 1, 0},   // the pass-through group's button gets nothing
    };
    ui_test::Pointer pointer(*engine);
    for (const Case& c : cases) {
        pointer.Down(c.press);
        EXPECT_EQ(stick->IsHeld(), c.stickHeld) << c.press.x;
        pointer.MoveTo(c.press + glm::vec2(60, 0));
        if (c.stickHeld) {
            EXPECT_GT(stick->Horizontal(), 0.5f);
        } else {
            EXPECT_EQ(stick->Direction(), glm::vec2(0.f));
        }
        pointer.MoveTo(c.press);
        pointer.Up(c.press);
        EXPECT_FALSE(stick->IsHeld());
        EXPECT_EQ(clicks, c.clicks) << c.press.x;
        EXPECT_EQ(hintClicks, c.hintClicks) << c.press.x;
    }
    EXPECT_EQ(listener->down, 2);
}

TEST(HapticsTest, RecordsEveryRequest) {
    struct Counting : IHapticsBackend {
        int n = 0;
        void Play(HapticType) override { ++n; }
    } backend;
    Haptics::ClearCalls();
    Haptics::SetBackend(&backend);
    Haptics::Light();
    Haptics::Medium();
    Haptics::Failure();
    Haptics::SetBackend(nullptr);
    Haptics::Medium();
    EXPECT_EQ(Haptics::Calls(), (std::vector<HapticType>{HapticType::Light, HapticType::Medium, HapticType::Failure, HapticType::Medium}));
    EXPECT_EQ(backend.n, 3);
    Haptics::ClearCalls();
}

// The stick as drawn: held, a bright knob under the finger on its base; let go, only a faint
// base at its rest spot, so it never reads as still pressed.
class JoystickDrawTest : public testing_support::WithOffscreenCanvas<JoystickTest> {
protected:
    // The brightest channel of the pixel at a canvas point in the next frame drawn.
    float BrightnessAt(const std::string& file, glm::vec2 canvas) {
        if (!ShootNext(file)) return -1.f;
        auto shot = Texture2D::LoadPNG(dir->File(file));
        if (!shot) return -1.f;
        // Row 0 is the bottom, as canvas y; the 540 x 960 surface is the canvas at half scale.
        Color c = shot->GetPixel(int(canvas.x * 0.5f), int(canvas.y * 0.5f));
        return std::max({c.r, c.g, c.b});
    }
};

TEST_F(JoystickDrawTest, ALetGoStickIsAFaintBaseWithoutItsKnob) {
    stick->m_Center = {540, 400};
    stick->m_Floating = false;
    float empty = BrightnessAt("empty.png", {540, 1400});  // far from the stick: the bare background
    float idle = BrightnessAt("idle.png", {540, 400});
    Input::PointerDown({540, 400});
    float held = BrightnessAt("held.png", {540, 400});
    Input::PointerUp({540, 400});
    Step();
    float letGo = BrightnessAt("let_go.png", {540, 400});
    ASSERT_GE(empty, 0.f) << "no picture";
    EXPECT_GT(idle, empty) << "the resting stick still shows where to press";
    EXPECT_GT(held, idle + 0.2f) << "the knob is drawn while held";
    EXPECT_NEAR(letGo, idle, 0.02f) << "let go, it is the faint resting stick again";
}

}  // namespace
