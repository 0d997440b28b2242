/*
 * Stores a pose relative to the parent and derives world values on demand by recursing up the
 * ancestors. Nothing is cached, so a read costs a step per ancestor but reflects an ancestor's
 * move at once. World setters convert through the parent into local values, then call Moved so
 * that watchers of the pose notice.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* p = m_Owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                      glm::scale(glm::mat4(1.f), m_LocalScale);
    if (Transform* p = Parent()) return p->LocalToWorld() * local;
    return local;
}

glm::vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

glm::quat Transform::Rotation() const {
    Transform* p = Parent();
    return p ? p->Rotation() * m_LocalRotation : m_LocalRotation;
}

// Multiplies axis by axis and ignores rotation. With a parent scale of (2, 1, 1) and a child
// turned 90 degrees about y, it reports (2, 1, 1) although the stretch lies along the child's z.
glm::vec3 Transform::LossyScale() const {
    Transform* p = Parent();
    return p ? p->LossyScale() * m_LocalScale : m_LocalScale;
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = Parent();
    m_LocalPosition = p ? p->InverseTransformPoint(world) : world;
    Moved();
}

// World rotation is parent times local, so the parent's inverse goes on the left.
void Transform::SetRotation(const glm::quat& world) {
    Transform* p = Parent();
    m_LocalRotation = p ? glm::inverse(p->Rotation()) * world : world;
    Moved();
}

void Transform::WatchPose() {
    // The pose depends on every ancestor's: they are watched too. The whole chain, every time:
    // a copy of a watched object starts watched under ancestors that are not.
    for (Transform* t = this; t; t = t->Parent()) t->m_PoseWatched = true;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    Transform* p = Parent();
    glm::vec3 inParent = m_LocalPosition + m_LocalRotation * (m_LocalScale * local);
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down, and within each level in reverse: offset, rotation,
// scale. Unrotated at position 10 with scale 2, world 16 gives 3. An axis scaled to zero has no
// inverse and yields 0.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    Transform* p = Parent();
    glm::vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    glm::vec3 d = glm::inverse(m_LocalRotation) * (inParent - m_LocalPosition);
    auto safe = [](float s) { return s == 0.f ? 0.f : 1.f / s; };
    return {d.x * safe(m_LocalScale.x), d.y * safe(m_LocalScale.y), d.z * safe(m_LocalScale.z)};
}

glm::quat Transform::AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat Transform::FromEuler(const glm::vec3& d) {
    // Roll about z first, then pitch about x, then yaw about y.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Inverse of FromEuler (R = Ry * Rx * Rz), angles wrapped into [0, 360).
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    sx = std::fmax(-1.f, std::fmin(1.f, sx));
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees either way (from about 89.2) yaw and roll turn about the same
    // axis and cannot be told apart. Roll is then set to 0 and yaw takes the whole turn: pitch 90,
    // yaw 30, roll 10 comes back as yaw 20.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float rad) {
        float deg = glm::degrees(rad);
        deg = std::fmod(deg, 360.f);
        if (deg < 0) deg += 360.f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0.
        if (deg >= 360.f) deg -= 360.f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

void Transform::LookAt(const glm::vec3& target) {
    glm::vec3 d = target - Position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(d, d) < 1e-12f) return;
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Negated because a positive pitch tips +z downwards: a target at (0, 1, 1) from here gives
    // -45.
    float pitch = glm::degrees(std::atan2(-d.y, flat));
    SetRotation(FromEuler({pitch, yaw, 0.f}));
}

}  // namespace engine
