/*
 * Moves camera rigs after their targets with exponential damping and lets one rig at a time drive
 * the main camera. Rigs join a file-level list on activation and leave it on deactivation or
 * destruction, and Live picks the winner from it. LateTick places a rig that has no position yet,
 * eases it toward its clamped goal and advances its noise. Rigs that are not live do all this too,
 * so one that takes over is already in place.
 */
#include "engine/render/VirtualCamera.h"

#include <vector>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
// ln(100): after `damping` seconds 1 % of a gap is left.
constexpr float kDampingRate = 4.60517f;

float Damp(float gap, float damping, float dt) {
    // Zero damping closes the whole gap, but only once time passes, so even a rigid rig holds
    // still at dt 0. This also keeps the division below from meeting a zero.
    if (damping <= 0 || dt <= 0) return dt > 0 ? gap : 0.f;
    // With damping 0.5 and dt 0.25 the exponent is about -2.3, so 90 % of the gap is covered.
    return gap * (1.f - std::exp(-kDampingRate * dt / damping));
}
}  // namespace

glm::vec3 CameraNoise::Offset() const {
    // Two incommensurate sines per axis give a shake that never visibly repeats.
    double t = m_Phase * m_Frequency * 2.0 * M_PI;
    float x = float(0.6 * std::sin(t * 1.0 + 0.3) + 0.4 * std::sin(t * 2.37 + 1.9));
    float z = float(0.6 * std::sin(t * 1.13 + 2.1) + 0.4 * std::sin(t * 2.71 + 0.7));
    // The weights 0.6 and 0.4 sum to 1, so neither axis swings further than this.
    float a = m_Amplitude * m_AmplitudeGain;
    return {x * a, 0.f, z * a};
}

glm::vec3 CameraNoise::Advance(float dt) {
    // The gain scales the step, not the whole phase, so changing it alters the speed without a
    // jump.
    if (dt > 0) m_Phase += double(dt) * double(m_FrequencyGain);
    return Offset();
}

float VirtualCamera::EffectiveOrthographicSize() const {
    // Distance 20 at 35 degrees gives 20 x tan(17.5°), about 6.3.
    if (m_CameraDistance > 0) return m_CameraDistance * std::tan(glm::radians(m_FieldOfView) * 0.5f);
    return m_OrthographicSize;
}

void VirtualCamera::SetLimits(glm::vec2 min, glm::vec2 max) {
    m_LimitMin = glm::min(min, max);
    m_LimitMax = glm::max(min, max);
    m_Limited = true;
}

glm::vec3 VirtualCamera::Limited(glm::vec3 p) const {
    if (!m_Limited) return p;
    p.x = std::clamp(p.x, m_LimitMin.x, m_LimitMax.x);
    // The limits are ground-plane pairs: their y bounds world z.
    p.z = std::clamp(p.z, m_LimitMin.y, m_LimitMax.y);
    return p;
}

void VirtualCamera::SnapToTarget() {
    if (SceneObject* f = m_Follow.Get()) m_Position = Limited(f->GetTransform().Position() + m_FollowOffset);
    else m_Position = GetTransform().Position();
    m_Placed = true;
    GetTransform().SetPosition(m_Position);
}

void VirtualCamera::StartUp() {
    if (!m_Placed) SnapToTarget();
}

namespace {
std::vector<VirtualCamera*>& ActiveRigs() {
    static std::vector<VirtualCamera*> list;
    return list;
}
}  // namespace

void VirtualCamera::OnActivated() { ActiveRigs().push_back(this); }

void VirtualCamera::OnDeactivated() { std::erase(ActiveRigs(), this); }

// Erases again in case the rig dies while still listed; a missing entry is harmless.
VirtualCamera::~VirtualCamera() { std::erase(ActiveRigs(), this); }

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : ActiveRigs())
        if (!v->Owner().IsDestroying() && (!best || v->m_Priority > best->m_Priority)) best = v;
    return best;
}

void VirtualCamera::LateTick() {
    float dt = Time::deltaTime();
    if (!m_Placed) SnapToTarget();
    if (SceneObject* f = m_Follow.Get()) {
        glm::vec3 goal = Limited(f->GetTransform().Position() + m_FollowOffset);
        glm::vec3 gap = goal - m_Position;
        m_Position += glm::vec3(Damp(gap.x, m_Damping.x, dt), Damp(gap.y, m_Damping.y, dt), Damp(gap.z, m_Damping.z, dt));
    }
    GetTransform().SetPosition(m_Position);
    glm::vec3 noise(0.f);
    if (CameraNoise* n = Noise(); n && n->IsActiveAndEnabled()) noise = n->Advance(dt);
    if (Live() != this) return;
    if (Camera* c = Camera::Main()) Drive(*c, noise);
}

void VirtualCamera::Drive(Camera& camera, const glm::vec3& noise) {
    // Noise goes to the camera only; added to m_Position it would feed into the next frame's
    // damping.
    camera.GetTransform().SetPosition(m_Position + noise);
    camera.SetOrthographicSize(EffectiveOrthographicSize());
}

}  // namespace engine
