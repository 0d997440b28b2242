/*
 * Runs a HUD button that spends mana to heal the minions and then cools down. Two flags gate it:
 * m_HasEnoughMana, refreshed from the mana events, and m_ValidTime, cleared by a press and set
 * again by Tick. CheckButtonInteractable needs both, so mana arriving during a cooldown recolours
 * the button without enabling it. A press starts the timer, and Tick unwinds the overlay until the
 * button is ready again.
 */
#include "battle/hud/DodgeButton.h"

#include <string>

#include "battle/cards/CardEffectTarget.h"
#include "battle/hud/ManaGauge.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"

using namespace engine;

void DodgeButton::OnCreated() {
    EventManager& bus = EventManager::Instance();
    auto answer = [this](const std::string&, const AnyRef&, const BoxedValue& v) { OnMana(v.AsInt()); };
    bus.Listen("MANA_USE_FINISH", this, answer);
    bus.Listen("MANA_GAUGE_INCREASE_FINISH", this, answer);
    // The run's starting mana is set after the button's start (the battle start broadcasts it),
    // and the gauge answers a set with no finish event: without this the button stayed gray with
    // a full gauge until the first mana change.
    bus.Listen("MANA_GAUGE_INIT", this, answer);
}

void DodgeButton::OnRemoved() {
    EventManager& bus = EventManager::Instance();
    bus.Unlisten("MANA_USE_FINISH", this);
    bus.Unlisten("MANA_GAUGE_INCREASE_FINISH", this);
    bus.Unlisten("MANA_GAUGE_INIT", this);
}

int DodgeButton::Mana() const {
    ManaGauge* gauge = m_ManaGauge.Get();
    return gauge ? gauge->Value() : 0;
}

void DodgeButton::StartUp() {
    // Bound here: a scene sets the button after adding this component.
    if (Button* b = m_Button.Get(); b && !m_Bound) {
        // A repeated StartUp must not add a second listener, or one click would heal and charge
        // twice.
        m_Bound = true;
        Ref<DodgeButton> self(this);
        b->onClick.AddPersistentListener([self] {
            if (self) self->DodgeAllMinion();
        });
    }
    if (Text* t = m_CostText.Get()) t->SetText(std::to_string(m_Cost));
    m_HasEnoughMana = Mana() >= m_Cost;
    Active(m_HasEnoughMana);
    CheckButtonInteractable();
}

void DodgeButton::CheckButtonInteractable() {
    if (Button* b = m_Button.Get()) b->SetInteractable(m_HasEnoughMana && m_ValidTime);
}

void DodgeButton::Active(bool value) {
    Button* b = m_Button.Get();
    if (!b) return;
    // The disabled colour is set too, so an affordable button stays white while the cooldown
    // disables it.
    Color c = value ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1.f};
    b->normalColor = c;
    b->disabledColor = c;
}

void DodgeButton::OnMana(int mana) {
    m_HasEnoughMana = mana >= m_Cost;
    Active(m_HasEnoughMana);
    CheckButtonInteractable();
}

void DodgeButton::DodgeAllMinion() {
    if (Button* b = m_Button.Get()) b->SetInteractable(false);
    m_IsPressed = true;
    // Cleared before the broadcast, so a mana answer arriving during it cannot enable the button
    // again.
    m_ValidTime = false;
    m_AccumTime = 0;
    if (Image* overlay = m_InactiveImage.Get()) overlay->SetFillAmount(1);
    if (SoundManager* s = SoundManager::Instance()) s->PlayPlayerEffect("invinc_minion", -1, true);
    if (ICardEffectTarget* actors = ICardEffectTarget::Current()) actors->HealAllMinionsByRatio(0.33f);
    EventManager::Instance().Broadcast("MANA_USE", BoxedValue(m_Cost));
    m_HasEnoughMana = Mana() >= m_Cost;
    Active(m_HasEnoughMana);
}

void DodgeButton::Tick() {
    if (!m_IsPressed) return;
    m_AccumTime += Time::deltaTime();
    // With a duration of 10, 2.5 s gives ratio 0.25 and a fill of 0.75. A duration of zero or less
    // ends the cooldown on the next Tick.
    float ratio = m_Duration > 0 ? m_AccumTime / static_cast<float>(m_Duration) : 1.f;
    if (Image* overlay = m_InactiveImage.Get()) overlay->SetFillAmount(ratio >= 1 ? 0.f : 1 - ratio);
    if (ratio < 1) return;
    m_IsPressed = false;
    m_ValidTime = true;
    CheckButtonInteractable();
}
