#pragma once
// Buttons and toggles. A selectable is interactable when its own flag is set and every canvas
// group above it allows it; it tints its target graphic while pressed or disabled.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool v);
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return m_TargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g) { m_TargetGraphic.Reset(g); }
    // The target graphic as an image (buttons' pictures), or null.
    Image* image() const { return dynamic_cast<Image*>(m_TargetGraphic.Get()); }
    bool IsPressed() const { return m_Pressed; }

    void OnCreated() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDeactivated() override;
    void Tick() override { UpdateTint(); }

    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

protected:
    template <class V>
    void SelectableFields(V& v) {
        v("m_Interactable", m_Interactable);
        v("m_TargetGraphic", m_TargetGraphic);
    }
    void UpdateTint();
    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;
    bool m_Pressed = false;
};

class Button : public ComponentT<Button, Selectable>, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does, without a pointer (scripted players, keyboard).
    void Press();

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
    }
};

// A check box: `graphic` shows while on.
class Toggle : public ComponentT<Toggle, Selectable>, public IPointerClickHandler {
public:
    bool isOn() const { return m_IsOn; }
    // Raises onValueChanged when the value changes (unless `notify` is false).
    void SetIsOn(bool value, bool notify = true);
    Graphic* graphic() const { return m_Graphic.Get(); }
    void SetGraphic(Graphic* g) {
        m_Graphic.Reset(g);
        UpdateGraphic();
    }
    UIEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;
    void StartUp() override { UpdateGraphic(); }

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("m_IsOn", m_IsOn);
        v("m_Graphic", m_Graphic);
    }

private:
    void UpdateGraphic();
    bool m_IsOn = false;
    Ref<Graphic> m_Graphic;
};

}  // namespace engine
