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
    for (const Case& c : cases) {
        device->screen = {c.width, c.height};
        auto* controller = MakeRig();
        Step();
        EXPECT_NEAR(vcam->m_CameraDistance, c.distance, 1e-3f) << c.width << " x " << c.height;
        EXPECT_EQ(controller->VirtualNoise(), noise);
    }
    // The 35 degree lens then shows about 20.8 units from top to bottom of a 16:9 portrait.
    device->screen = {1080, 1920};
    MakeRig();
    Step();
    EXPECT_NEAR(2 * vcam->EffectiveOrthographicSize(), 20.8f, 0.05f);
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
