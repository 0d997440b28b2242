/*
 * Checks how a virtual camera rig drives the main camera: world and screen mapping, damped
 * following, position limits, shake, lens size and the choice between rigs. The fixture builds a
 * small scene of one camera, one target and one rig with noise. A test changes the target or the
 * rig, steps the engine, then reads the result from the camera, or from the rig where the shake or
 * the limits are the point. Without a step the camera still shows the previous frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& camObj = Scene().CreateObject("Main Camera");
        // No rig is handed this camera; the tag is what marks it as the main one.
        camObj.SetTag("MainCamera");
        camera = camObj.AddComponent<Camera>();
        target = &Scene().CreateObject("Hero");
        auto& rigObj = Scene().CreateObject("Rig");
        rig = rigObj.AddComponent<VirtualCamera>();
        rig->SetFollow(target);
        rig->m_FollowOffset = {0, 20, -2};
        rig->m_Damping = {0.5f, 0.5f, 0.5f};
        rig->m_OrthographicSize = 8;
        noise = rigObj.AddComponent<CameraNoise>();
    }
    // Borrowed pointers: the scene creates these objects and components, and the tests never
    // delete them.
    Camera* camera = nullptr;
    SceneObject* target = nullptr;
    VirtualCamera* rig = nullptr;
    CameraNoise* noise = nullptr;
};

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    camera->GetTransform().SetPosition({3, 20, 5});
    camera->SetOrthographicSize(10);
    EXPECT_EQ(camera->WorldToScreenPoint({3, 0, 5}), glm::vec2(540, 960)) << "the view centre is the canvas centre";
    // 1920 canvas units show 20 world units: 96 per unit; +z is up the screen.
    EXPECT_EQ(camera->WorldToScreenPoint({4, 7, 6}), glm::vec2(540 + 96, 960 + 96));
    // At 96 canvas units per world unit this is x = 3 + (100 - 540) / 96 = -1.58 and z = 5 + (1800
    // - 960) / 96 = 13.75, on the ground at y = 0.
    glm::vec3 w = camera->ScreenToWorldPoint({100, 1800});
    glm::vec2 back = camera->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 1800, 1e-3);
    EXPECT_FLOAT_EQ(w.y, 0.f);
}

TEST_F(CameraTest, FollowsWithDampingAndDrivesTheMainCamera) {
    Step();
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(0, 20, -2)) << "starts on its target";
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8.f);
    target->GetTransform().SetPosition({10, 0, 0});
    Step();
    float x1 = camera->GetTransform().Position().x;
    EXPECT_GT(x1, 0.f);
    EXPECT_LT(x1, 2.f) << "damped, not a jump";
    StepSeconds(0.5f);
    // One percent of a 10 unit gap is 0.1, so the 0.15 tolerance leaves a little room for frame
    // rounding.
    EXPECT_NEAR(camera->GetTransform().Position().x, 10.f, 0.15f) << "about 99 % of the gap after the damping time";

    // Frozen at time scale 0.
    target->GetTransform().SetPosition({-10, 0, 0});
    Time::SetTimeScale(0);
    glm::vec3 held = camera->GetTransform().Position();
    StepFrames(30);
    EXPECT_EQ(camera->GetTransform().Position(), held);
}

TEST_F(CameraTest, LimitsHoldTheRigInsideTheRoomAndItsSnap) {
    // With no damping each step lands on the goal, so the positions below can be compared exactly.
    rig->m_Damping = {0, 0, 0};
    // The corners sort to x from -1 to 3 and z from 4 to 10; height is not limited. The goal (20,
    // 20, 28), target plus offset, is therefore held at (3, 20, 10).
    rig->SetLimits({3, 10}, {-1, 4});  // given in any order
    target->GetTransform().SetPosition({20, 0, 30});
    Step();
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(3, 20, 10)) << "the start is held too";
    // Inside the limits the rig follows as before.
    target->GetTransform().SetPosition({1, 0, 8});
    Step();
    EXPECT_EQ(rig->RigPosition(), glm::vec3(1, 20, 6));
    target->GetTransform().SetPosition({-9, 0, -9});
    rig->SnapToTarget();
    // Read without a step, so the snap itself must apply the limits: (-9, 20, -11) becomes (-1,
    // 20, 4).
    EXPECT_EQ(rig->RigPosition(), glm::vec3(-1, 20, 4));
    // Equal ends hold an axis still; clearing frees both again.
    rig->SetLimits({0, 4}, {0, 10});
    target->GetTransform().SetPosition({5, 0, 5});
    Step();
    EXPECT_EQ(rig->RigPosition(), glm::vec3(0, 20, 4));
    rig->ClearLimits();
    EXPECT_FALSE(rig->HasLimits());
    Step();
    EXPECT_EQ(rig->RigPosition(), glm::vec3(5, 20, 3));
}

TEST_F(CameraTest, NoiseShakesDeterministicallyAndStopsAtZeroGain) {
    Step();
    glm::vec3 rest = camera->GetTransform().Position();
    noise->m_AmplitudeGain = 0.5f;
    noise->m_FrequencyGain = 3;
    std::vector<glm::vec3> offsets;
    float maxOffset = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        // The shake is added to the camera on top of the rig's own position, so the difference
        // isolates it and nothing builds up in the rig.
        glm::vec3 o = camera->GetTransform().Position() - rig->RigPosition();
        offsets.push_back(o);
        maxOffset = std::max(maxOffset, glm::length(o));
        EXPECT_EQ(o.y, 0.f) << "shake stays on the ground plane";
    }
    EXPECT_GT(maxOffset, 0.1f);
    // x and z each reach at most gain times amplitude, so the longest offset is the diagonal,
    // sqrt(2) times that; the last term allows for rounding.
    EXPECT_LE(maxOffset, 0.5f * noise->m_Amplitude * std::sqrt(2.f) + 1e-4f);
    noise->m_AmplitudeGain = 0;
    Step();
    EXPECT_EQ(camera->GetTransform().Position(), rest);

    // The same steps from the same phase give the same shake.
    CameraNoise other;
    other.m_AmplitudeGain = 0.5f;
    other.m_FrequencyGain = 3;
    // The steps above moved this phase on, while the other noise is new; both must start level for
    // exact equality.
    noise->ResetPhase();
    noise->m_AmplitudeGain = 0.5f;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(other.Advance(1.f / 60.f), noise->Advance(1.f / 60.f));
}

TEST_F(CameraTest, CameraDistanceSetsTheLens) {
    // A 1080 x 2400 portrait screen puts a framing camera at 2400 / 1080 x 33 / 1.7777778.
    rig->m_CameraDistance = 2400.f / 1080.f * 33.f / 1.7777778f;
    EXPECT_NEAR(rig->m_CameraDistance, 41.25f, 1e-3f);
    Step();
    // Half the height seen at that distance through a 35 degree view: 41.25 x tan(17.5 degrees) is
    // about 13.0. It replaces the size 8 given in SetUp.
    EXPECT_NEAR(camera->OrthographicSize(), 41.25f * std::tan(glm::radians(35.f) / 2), 1e-3f);
}

TEST_F(CameraTest, HighestPriorityRigIsLive) {
    auto& otherObj = Scene().CreateObject("Boss Rig");
    otherObj.GetTransform().SetPosition({50, 20, 50});
    auto* bossRig = otherObj.AddComponent<VirtualCamera>();
    bossRig->m_Priority = 20;
    bossRig->m_OrthographicSize = 12;
    Step();
    EXPECT_EQ(VirtualCamera::Live(), bossRig);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 12.f);
    // An inactive rig drops out of the choice, so the lower priority rig takes over again with its
    // own lens.
    otherObj.SetActive(false);
    Step();
    EXPECT_EQ(VirtualCamera::Live(), rig);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8.f);
}

}  // namespace
