#include "battle/actors/MainCameraController.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/Graphics.h"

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

void MainCameraController::DrawingSize(int& width, int& height) {
    width = engine::Screen::width();
    height = engine::Screen::height();
    if (width <= 0 || height <= 0) return;
    engine::Graphics::Area area = engine::Graphics::PortraitArea(width, height);
    width = area.width;
    height = area.height;
}

void MainCameraController::StartUp() {
    engine::VirtualCamera* rig = m_VirtualCamera.Get();
    if (!rig) return;
    m_VirtualNoise = rig->Noise();
    // The rig frames by distance, so the arena's width fits every portrait screen.
    int width = 0, height = 0;
    DrawingSize(width, height);
    rig->m_CameraDistance = CameraDistanceFor(width, height);
}

void MainCameraController::FitToRoom(glm::vec2 roomMin, glm::vec2 roomMax) {
    engine::VirtualCamera* rig = m_VirtualCamera.Get();
    if (!rig) return;
    const float halfHeight = rig->EffectiveOrthographicSize();
    const float unitsPerCanvas = 2.f * halfHeight / engine::Graphics::kReferenceHeight;
    const float halfWidth = halfHeight * engine::Graphics::kReferenceWidth / engine::Graphics::kReferenceHeight;
    // How far the window's edges lie from the rig: the full half width sideways, the half
    // height less the header above and less the gauges below.
    const float up = halfHeight - m_HeaderInset * unitsPerCanvas;
    const float down = halfHeight - m_GaugeInset * unitsPerCanvas;
    // Rig positions that put a room edge on the window's edge; the follow offset is part of
    // the rig's position, so the limits hold the rig itself.
    auto axis = [](float low, float high) {  // low: the room's low edge on its window edge
        return low <= high ? glm::vec2(low, high) : glm::vec2((low + high) * 0.5f);
    };
    glm::vec2 x = axis(roomMin.x + halfWidth, roomMax.x - halfWidth);
    glm::vec2 z = axis(roomMin.y + down, roomMax.y - up);
    rig->SetLimits({x.x, z.x}, {x.y, z.y});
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
