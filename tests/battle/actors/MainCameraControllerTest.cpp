#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/actors/MainCameraController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/TestSupport.h"

namespace {

class MainCameraControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device = std::make_shared<engine::FakeDevice>();
        engine::Device::Set(device);
    }
    void TearDown() override {
        engine::Device::Set(nullptr);
        EngineTest::TearDown();
    }
    // The rig as the battle scene sets it up: a framing camera with its noise, and the controller.
    MainCameraController* MakeRig() {
        auto& rig = Scene().CreateObject("CM vcam");
        vcam = rig.AddComponent<engine::VirtualCamera>();
        noise = rig.AddComponent<engine::CameraNoise>();
        auto& o = Scene().CreateObject("MainCameraController");
        auto* c = o.AddComponent<MainCameraController>();
        c->m_VirtualCamera = vcam;
        return c;
    }
    std::shared_ptr<engine::FakeDevice> device;
    engine::VirtualCamera* vcam = nullptr;
    engine::CameraNoise* noise = nullptr;
};

TEST_F(MainCameraControllerTest, FramingDistanceFollowsTheScreenShape) {
    struct Case {
        int width, height;
        float distance;
    };
    const Case cases[] = {
        {1080, 1920, 33.f},
        {1080, 2400, 41.25f},
        {1440, 2560, 33.f},
        {1920, 1080, 10.4414f},  // landscape comes nearer
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MainCameraController::CameraDistanceFor(c.width, c.height), c.distance, 1e-3f) << c.width << " x " << c.height;
    // The game draws into the largest 9:16 area of its window, so the rig takes that area's
    // shape: a window of another shape letterboxes the same view instead of zooming it.
    // (Whole pixels: the area of a 1920 x 1080 window is 608 x 1080.)
    const Case windows[] = {{1080, 1920, 33.f}, {540, 960, 33.f}, {1920, 1080, 33.f}, {1080, 2400, 33.f}, {540, 400, 33.f}};
    for (const Case& c : windows) {
        device->screen = {c.width, c.height};
        auto* controller = MakeRig();
        Step();
        EXPECT_NEAR(vcam->m_CameraDistance, c.distance, 0.05f) << c.width << " x " << c.height;
        EXPECT_EQ(controller->VirtualNoise(), noise);
    }
    // The 35 degree lens then shows about 20.8 units from top to bottom of a 16:9 portrait.
    device->screen = {1080, 1920};
    MakeRig();
    Step();
    EXPECT_NEAR(2 * vcam->EffectiveOrthographicSize(), 20.8f, 0.05f);
}

// Where a world z lands on the canvas (0 at the bottom, 1920 at the top) for the rig's place.
float CanvasY(const engine::VirtualCamera& rig, float z) {
    const float perUnit = 1920.f / (2.f * rig.EffectiveOrthographicSize());
    return 960.f + (z - rig.RigPosition().z) * perUnit;
}

TEST_F(MainCameraControllerTest, TheRoomIsSeenBetweenTheHeaderAndTheGauges) {
    device->screen = {540, 960};
    auto* c = MakeRig();
    auto& hero = Scene().CreateObject("Hero");
    vcam->SetFollow(&hero);
    vcam->m_FollowOffset = {0, 20, 7.5f};
    vcam->m_Damping = {0, 0, 0};
    Step();
    const float headerLine = 1920.f - c->m_HeaderInset, gaugeLine = c->m_GaugeInset;
    struct Case {
        float top;  // the far wall's edge: 15 rows and 19 rows of floor plus the wall
        bool scrolls;
    };
    for (Case room : {Case{15.6f, false}, Case{19.6f, true}}) {
        c->FitToRoom({-5.5f, -0.5f}, {5.5f, room.top});
        for (float z = -1.f; z <= room.top + 1.f; z += 0.25f) {
            for (float x : {-5.f, 0.f, 5.f}) {
                hero.GetTransform().SetPosition({x, 0, z});
                Step();
                EXPECT_FLOAT_EQ(vcam->RigPosition().x, 0.f) << "the room is about as wide as the view: no sideways drift";
            }
            float bottom = CanvasY(*vcam, -0.5f), top = CanvasY(*vcam, room.top);
            // Never a strip of nothing beyond the room inside the window...
            if (room.scrolls) {
                EXPECT_LE(bottom, gaugeLine + 0.5f) << "z " << z;
                EXPECT_GE(top, headerLine - 0.5f) << "z " << z;
            } else {
                // ...and a room that fits is seen whole from anywhere.
                EXPECT_GE(bottom, gaugeLine - 0.5f) << "z " << z;
                EXPECT_LE(top, headerLine + 0.5f) << "z " << z;
            }
        }
        if (room.scrolls) {
            // It scrolls from the floor's bottom on the gauges to the far wall under the header.
            EXPECT_NEAR(CanvasY(*vcam, room.top), headerLine, 0.5f) << "the hero at the far end: the wall under the header";
            hero.GetTransform().SetPosition({0, 0, 0});
            Step();
            EXPECT_NEAR(CanvasY(*vcam, -0.5f), gaugeLine, 0.5f) << "the hero at the start: the floor's edge on the gauges";
        }
    }
}

TEST_F(MainCameraControllerTest, WithoutARigNothingIsTouched) {
    auto& o = Scene().CreateObject("MainCameraController");
    auto* c = o.AddComponent<MainCameraController>();
    Step();
    EXPECT_EQ(c->VirtualNoise(), nullptr);
    c->Shake(0.5f, 0.4f);  // no noise to drive: harmless
    StepFrames(30);
    EXPECT_FALSE(c->IsShaking());
}

TEST_F(MainCameraControllerTest, ShakeRunsForItsGameTimeAndIgnoresOverlaps) {
    auto* c = MakeRig();
    Step();
    EXPECT_EQ(MainCameraController::Instance(), c);
    c->Shake(0.5f, 0.4f);
    c->Shake(0.3f, 2.f);  // the same frame: ignored
    EXPECT_FLOAT_EQ(noise->m_AmplitudeGain, 0.5f);
    EXPECT_FLOAT_EQ(noise->m_FrequencyGain, 3.f);
    StepFrames(20);  // 0.333 s
    EXPECT_FLOAT_EQ(noise->m_AmplitudeGain, 0.5f);
    // A pause holds the shake where it is.
    engine::Time::SetTimeScale(0);
    StepFrames(120);
    EXPECT_TRUE(c->IsShaking());
    EXPECT_FLOAT_EQ(noise->m_AmplitudeGain, 0.5f);
    engine::Time::SetTimeScale(1);
    StepFrames(6);
    EXPECT_FALSE(c->IsShaking());
    EXPECT_FLOAT_EQ(noise->m_AmplitudeGain, 0.f);
    EXPECT_FLOAT_EQ(noise->m_FrequencyGain, 3.f) << "the frequency stays raised";
    // Once over, the next request shakes again with its own amount.
    c->Shake(0.3f, 0.4f);
    EXPECT_FLOAT_EQ(noise->m_AmplitudeGain, 0.3f);
}

TEST_F(MainCameraControllerTest, ZeroDurationEndsAtOnceWithoutAmplitude) {
    auto* c = MakeRig();
    Step();
    noise->m_AmplitudeGain = 0.7f;
    c->Shake(0.5f, 0.f);
    EXPECT_FALSE(c->IsShaking());
    EXPECT_FLOAT_EQ(noise->m_AmplitudeGain, 0.f);
}

TEST_F(MainCameraControllerTest, InstanceIsFoundAgainInANewScene) {
    auto* first = MakeRig();
    Step();
    EXPECT_EQ(MainCameraController::Instance(), first);
    engine->Scenes().Register("Other", [](engine::Scene& s) {
        s.CreateObject("MainCameraController").AddComponent<MainCameraController>();
    });
    engine->Scenes().LoadScene("Other");
    StepFrames(2);
    MainCameraController* second = MainCameraController::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->Owner(), Scene().Roots()[0].get());
}

}  // namespace
