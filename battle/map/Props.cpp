/*
 * Adds a random yaw to a flagged prop's existing angles at start, and does nothing when no model
 * or child is found.
 */
#include "battle/map/Props.h"

#include "engine/platform/Random.h"

namespace Kelvane {

void Props::StartUp() {
    if (!hasRandomRotation) return;
    engine::SceneObject* model = m_Model.Get();
    if (!model) model = Owner().Child(0);
    if (!model) return;
    glm::vec3 e = model->GetTransform().LocalEulerAngles();
    e.y += engine::Random::Range(0.f, 360.f);
    model->GetTransform().SetLocalEulerAngles(e);
}

}  // namespace Kelvane
