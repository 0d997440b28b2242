#pragma once
// Puts the particle system of its object on the canvas: the canvas draws the particles at this
// graphic's place in its order (after what lies under it, before what lies over it), faded by
// the canvas groups above, and the world view leaves that system alone. The system simulates
// as anywhere else; under a screen canvas its world units are canvas points. Each particle is
// the picture `m_Sprite` (assets/pictures/, tinted by the particle's colour) of the particle's
// size, or a soft disc without one.
#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiParticles : public ComponentT<UiParticles, Graphic> {
public:
    UiParticles() { m_RaycastTarget = false; }

    // The system on the same object (found when the graphic becomes active).
    ParticleSystem* System() const { return m_System.Get(); }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

    std::string m_Sprite;

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("m_Sprite", m_Sprite);
    }

private:
    Ref<ParticleSystem> m_System;
};

}  // namespace engine
