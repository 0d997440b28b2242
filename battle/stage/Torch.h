#pragma once
// One of the two torches beside the door: yellow fire when the stage is cleared, blue when a
// boss stage comes next.
#include "engine/core/Component.h"
#include "engine/fx/ParticleSystem.h"

class Torch : public engine::ComponentT<Torch> {
public:
    // Both fires out, unless the torch was lit before its first frame: the tutorial's first step
    // lights the torches in the frame the bound is made, before this runs.
    void StartUp() override;
    void TurnOnNormal();
    void TurnOnBoss();
    void TurnOff();
    bool IsLitNormal() const;
    bool IsLitBoss() const;

    template <class V>
    void Fields(V& v) {
        v("m_YellowFire", m_YellowFire);
        v("m_BlueFire", m_BlueFire);
    }

    engine::Ref<engine::ParticleSystem> m_YellowFire, m_BlueFire;

private:
    bool m_Lit = false;  // lit by a TurnOn since the last TurnOff
};
