/*
 * Keeps a control's colour and events in step with its pressed and interactable state. Pointer
 * handlers change the flag and UpdateTint turns it into a colour; Tick repeats that, so a change
 * in a canvas group above shows without a call here. Clicks check interactability again before
 * listeners run.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Selectable::OnCreated() {
    if (!m_TargetGraphic) m_TargetGraphic.Reset(GetComponent<Graphic>());
    UpdateTint();
}

void Selectable::SetInteractable(bool v) {
    m_Interactable = v;
    // Forgets a press under way, so enabling the control again does not bring back the pressed
    // colour.
    if (!v) m_Pressed = false;
    UpdateTint();
}

bool Selectable::IsInteractable() const { return m_Interactable && GroupsAllowInteraction(Owner()); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_Pressed = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_Pressed = false;
    UpdateTint();
}

void Selectable::OnDeactivated() { m_Pressed = false; }

void Selectable::UpdateTint() {
    Graphic* g = m_TargetGraphic.Get();
    if (!g) return;
    g->SetStateTint(!IsInteractable() ? disabledColor : (m_Pressed ? pressedColor : normalColor));
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::SetIsOn(bool value, bool notify) {
    if (m_IsOn == value) return;
    // Stored before listeners run, so a listener setting the same value returns at once.
    m_IsOn = value;
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(m_IsOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_IsOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = m_Graphic.Get()) g->SetEnabled(m_IsOn);
}

}  // namespace engine
