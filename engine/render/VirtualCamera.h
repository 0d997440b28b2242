#pragma once
// A follow-camera rig: the live (highest-priority active) virtual camera moves toward its follow
// target plus an offset with damping, and each LateTick places the main Camera there with its lens
// (orthographic size) and the shake of a CameraNoise on the same object. Game time drives it, so
// it holds still at time scale 0.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Camera;

class CameraNoise : public ComponentT<CameraNoise> {
public:
    float m_AmplitudeGain = 0.f;  ///< multiplies the profile's amplitude; 0 = still
    float m_FrequencyGain = 1.f;  ///< multiplies the profile's frequencies
    float m_Amplitude = 1.f;      ///< [Units: wu] profile amplitude at gain 1
    float m_Frequency = 1.f;      ///< [Units: Hz] profile base frequency at gain 1

    // Advances the noise by `dt` and returns the offset on the ground plane (x, 0, z).
    // Deterministic: the same gains and steps give the same offsets.
    glm::vec3 Advance(float dt);
    glm::vec3 Offset() const;
    void ResetPhase() { m_Phase = 0; }

    template <class V>
    void Fields(V& v) {
        v("m_AmplitudeGain", m_AmplitudeGain);
        v("m_FrequencyGain", m_FrequencyGain);
        v("m_Amplitude", m_Amplitude);
        v("m_Frequency", m_Frequency);
    }

private:
    double m_Phase = 0;  // profile time, advanced by dt x frequency gain
};

class VirtualCamera : public ComponentT<VirtualCamera> {
public:
    Ref<SceneObject> m_Follow;
    glm::vec3 m_FollowOffset{0.f, 20.f, 0.f};  ///< [Units: wu] where the camera sits relative to the target
    glm::vec3 m_Damping{0.5f, 0.5f, 0.5f};     ///< [Units: s] time to close 99 % of a gap per axis; 0 = rigid
    float m_OrthographicSize = 10.f;           ///< [Units: wu] half the visible height
    // With a distance above 0 the lens follows it as a framing camera at that distance would:
    // orthographic size = distance x tan(field of view / 2).
    float m_CameraDistance = 0.f;              ///< [Units: wu]
    float m_FieldOfView = 35.f;                ///< [Units: degrees]
    int m_Priority = 10;

    SceneObject* Follow() const { return m_Follow.Get(); }
    void SetFollow(SceneObject* target) { m_Follow.Reset(target); }
    CameraNoise* Noise() const { return GetComponent<CameraNoise>(); }
    float EffectiveOrthographicSize() const;
    // Jumps to the target at once (no damping), e.g. after a teleport or a stage load.
    void SnapToTarget();
    // The rig's damped position, before noise.
    glm::vec3 RigPosition() const { return m_Position; }
    // Keeps the rig's x within [min.x, max.x] and its z within [min.y, max.y] (a room's edges
    // the view must not pass); the follow goal is held inside, so the rig glides to the edge
    // and stops there. Equal ends hold the axis still; swapped ends are taken in order.
    void SetLimits(glm::vec2 min, glm::vec2 max);
    void ClearLimits() { m_Limited = false; }
    bool HasLimits() const { return m_Limited; }

    void StartUp() override;
    void LateTick() override;
    void OnActivated() override;
    void OnDeactivated() override;
    ~VirtualCamera() override;

    // The active virtual camera with the highest priority (the first one on a tie), from the
    // list of active rigs (no scene walk).
    static VirtualCamera* Live();

    template <class V>
    void Fields(V& v) {
        v("m_Follow", m_Follow);
        v("m_FollowOffset", m_FollowOffset);
        v("m_Damping", m_Damping);
        v("m_OrthographicSize", m_OrthographicSize);
        v("m_CameraDistance", m_CameraDistance);
        v("m_FieldOfView", m_FieldOfView);
        v("m_Priority", m_Priority);
    }

private:
    void Drive(Camera& camera, const glm::vec3& noise);
    glm::vec3 Limited(glm::vec3 p) const;
    glm::vec3 m_Position{0.f};
    glm::vec2 m_LimitMin{0.f}, m_LimitMax{0.f};
    bool m_Limited = false;
    bool m_Placed = false;
};

}  // namespace engine
