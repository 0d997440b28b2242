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
    }

    engine::Ref<engine::VirtualCamera> m_VirtualCamera;

private:
    engine::Routine ShakeRoutine(float amount, float duration);

    engine::Ref<engine::CameraNoise> m_VirtualNoise;
    engine::RoutineHandle m_ShakeCoroutine;
    bool m_Shaking = false;
    bool m_IsPaused = false;

    static inline engine::Ref<MainCameraController> s_Instance;
};
