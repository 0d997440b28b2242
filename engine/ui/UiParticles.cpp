/*
 * Claims the object's particle system for the canvas while active and gives it back on
 * deactivation or removal; without one, nothing happens.
 */
#include "engine/ui/UiParticles.h"

#include "engine/core/SceneObject.h"

namespace engine {

void UiParticles::OnActivated() {
    if (!m_System) m_System.Reset(GetComponent<ParticleSystem>());
    if (ParticleSystem* ps = m_System.Get()) ps->SetDrawnOnCanvas(true);
}

void UiParticles::OnDeactivated() {
    if (ParticleSystem* ps = m_System.Get()) ps->SetDrawnOnCanvas(false);
}

void UiParticles::OnRemoved() { OnDeactivated(); }

}  // namespace engine
