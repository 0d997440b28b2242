/*
 * Switches the torch's two fires by playing or stopping their particles and toggling the objects
 * that own them. That active flag is also what the IsLit queries read, while m_Lit only keeps
 * StartUp from putting out a torch already lit.
 */
#include "battle/stage/Torch.h"

#include "engine/fx/ParticleSystem.h"

namespace {
void Light(engine::ParticleSystem* fire) {
    if (!fire) return;
    fire->Owner().SetActive(true);
    fire->Play();
}
void Douse(engine::ParticleSystem* fire) {
    if (!fire) return;
    fire->Stop();
    fire->Owner().SetActive(false);
}
}  // namespace

void Torch::StartUp() {
    if (m_Lit) return;
    if (auto* f = m_YellowFire.Get()) f->Owner().SetActive(false);
    if (auto* f = m_BlueFire.Get()) f->Owner().SetActive(false);
}

void Torch::TurnOnNormal() {
    m_Lit = true;
    Light(m_YellowFire.Get());
}

// Yellow is not put out here, so both fires can burn together until TurnOff.
void Torch::TurnOnBoss() {
    m_Lit = true;
    Light(m_BlueFire.Get());
}

void Torch::TurnOff() {
    m_Lit = false;
    Douse(m_YellowFire.Get());
    Douse(m_BlueFire.Get());
}

bool Torch::IsLitNormal() const {
    auto* f = m_YellowFire.Get();
    return f && f->Owner().ActiveSelf();
}

bool Torch::IsLitBoss() const {
    auto* f = m_BlueFire.Get();
    return f && f->Owner().ActiveSelf();
}
