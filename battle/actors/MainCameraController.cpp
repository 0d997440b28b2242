#include "battle/actors/MainCameraController.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"

namespace {
// The framing the battle is laid out for: a 16:9 portrait screen seen from 33 units.
constexpr float kReferenceDistance = 33.f;
constexpr float kReferenceAspect = 1.7777778f;
// The shake's noise runs faster than the rig's idle profile.
constexpr float kShakeFrequencyGain = 3.f;
}  // namespace

MainCameraController* MainCameraController::Instance() {
    MainCameraController* cached = s_Instance.Get();
    if (cached) {
        engine::Scene* scene = cached->Owner().GetScene();
        if (!scene || scene->Unloaded() || cached->Owner().IsDestroying()) cached = nullptr;
    }
    if (!cached) {
        cached = engine::FindObjectOfType<MainCameraController>();
        s_Instance = cached;
    }
    return cached;
}

float MainCameraController::CameraDistanceFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return kReferenceDistance;
    return float(screenHeight) / float(screenWidth) * kReferenceDistance / kReferenceAspect;
}

void MainCameraController::StartUp() {
    engine::VirtualCamera* rig = m_VirtualCamera.Get();
    if (!rig) return;
    m_VirtualNoise = rig->Noise();
    // The rig frames by distance, so the arena's width fits every portrait screen.
    rig->m_CameraDistance = CameraDistanceFor(engine::Screen::width(), engine::Screen::height());
}

void MainCameraController::Shake(float amount, float duration) {
    if (m_Shaking && engine::Engine::Get().Routines().IsRunning(m_ShakeCoroutine)) return;
    m_Shaking = true;
    m_ShakeCoroutine = StartRoutine(ShakeRoutine(amount, duration));
}

engine::Routine MainCameraController::ShakeRoutine(float amount, float duration) {
    float remaining = duration;
    while (remaining > 0) {
        if (engine::CameraNoise* noise = m_VirtualNoise.Get()) {
            noise->m_AmplitudeGain = amount;
            noise->m_FrequencyGain = kShakeFrequencyGain;
        }
        remaining -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (engine::CameraNoise* noise = m_VirtualNoise.Get()) noise->m_AmplitudeGain = 0;
    m_ShakeCoroutine = {};
    m_Shaking = false;
}
