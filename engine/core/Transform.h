#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// Left-handed, Y up, +z forward; a positive yaw turns +z towards +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : m_Owner(&owner) {}

    SceneObject& Owner() const { return *m_Owner; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return m_LocalPosition; }
    const glm::quat& LocalRotation() const { return m_LocalRotation; }
    const glm::vec3& LocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const glm::vec3& p) {
        m_LocalPosition = p;
        Moved();
    }
    void SetLocalRotation(const glm::quat& r) {
        m_LocalRotation = r;
        Moved();
    }
    void SetLocalScale(const glm::vec3& s) { m_LocalScale = s; }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);

    // Euler angles in degrees (x pitch, y yaw, z roll), applied z, x, y as the engine does.
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    // Turns +z towards `target` about the world vertical axis and pitch (no roll).
    void LookAt(const glm::vec3& target);

    // ---- watched poses ----
    // Static physics bodies follow their transforms, but almost never move: rather than look
    // at every one each step, the physics watches their transforms (and their ancestors') and
    // looks only when one of those was moved or re-parented since it last looked.
    void WatchPose();
    bool PoseWatched() const { return m_PoseWatched; }
    // Counts the moves of watched transforms.
    static uint64_t WatchedPoseChanges() { return s_WatchedPoseChanges; }
    static void NoteWatchedPoseChange() { ++s_WatchedPoseChanges; }

    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);
    static glm::quat AngleAxis(float degrees, const glm::vec3& axis);

private:
    void Moved() {
        if (m_PoseWatched) ++s_WatchedPoseChanges;
    }
    static inline uint64_t s_WatchedPoseChanges = 0;
    SceneObject* m_Owner;
    glm::vec3 m_LocalPosition{0.f};
    glm::quat m_LocalRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_LocalScale{1.f};
    bool m_PoseWatched = false;
};

}  // namespace engine
