#pragma once
// The battle camera: fits the follow rig's framing distance to the screen's shape at start and
// shakes the rig through its noise on request. One per battle scene.
#include "engine/core/Component.h"
#include "engine/render/VirtualCamera.h"
#include "engine/routines/Routine.h"

class MainCameraController : public engine::ComponentT<MainCameraController> {
public:
    // The scene's controller, looked up again once the cached one's scene is gone.
    static MainCameraController* Instance();

    // The framing distance that shows a 16:9 portrait at 33 units from the target, further for
    // taller screens and nearer for wider ones.
    static float CameraDistanceFor(int screenWidth, int screenHeight);

    // Screen height and width the battle is drawn at: the largest 9:16 area of the window (a
    // desktop window of another shape letterboxes the canvas), the window itself headless.
    static void DrawingSize(int& width, int& height);

    // Holds the follow rig inside `roomMin`..`roomMax` (x, z on the ground) so the room is seen
    // between the header strip and the gauges at the bottom: a room smaller than that window is
    // kept in its middle, a larger one scrolls from edge to edge with the hero and no further.
    void FitToRoom(glm::vec2 roomMin, glm::vec2 roomMax);

    void StartUp() override;
    void Pause(bool value) { m_IsPaused = value; }
    bool IsPaused() const { return m_IsPaused; }

    // One shake of `amount` (noise amplitude gain) for `duration` seconds of game time; a request
    // while a shake runs is ignored.
    void Shake(float amount, float duration);
    bool IsShaking() const { return m_Shaking; }

    engine::CameraNoise* VirtualNoise() const { return m_VirtualNoise.Get(); }

    template <class V>
    void Fields(V& v) {
        v("m_VirtualCamera", m_VirtualCamera);
        v("m_HeaderInset", m_HeaderInset);
        v("m_GaugeInset", m_GaugeInset);
    }

    engine::Ref<engine::VirtualCamera> m_VirtualCamera;
    float m_HeaderInset = 210.f;  ///< [Units: canvas] top strip of the screen the header and the stage bar take
    float m_GaugeInset = 220.f;   ///< [Units: canvas] bottom strip the gauges and the dodge button take

private:
    engine::Routine ShakeRoutine(float amount, float duration);

    engine::Ref<engine::CameraNoise> m_VirtualNoise;
    engine::RoutineHandle m_ShakeCoroutine;
    bool m_Shaking = false;
    bool m_IsPaused = false;

    static inline engine::Ref<MainCameraController> s_Instance;
};
