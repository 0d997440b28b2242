#pragma once
// Shared switches: `Toggle` (an on/off picture with a shine, the segment lights of the card
// gauge), `UIToggle` (a button flipping a boolean setting, with its on/off picture and label),
// `UIMultiToggle` (a button cycling through N labelled options), and two spinners.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"
#include "foundation/LocalizedText.h"

// A pulsing highlight on an image (through its material's "_Mix") while enabled.
class UIShiny : public engine::ComponentT<UIShiny> {
public:
    float period = 1.2f;    ///< [Units: s] one pulse
    float strength = 0.35f; ///< [Limit: 0..1] brightest mix toward white
    void LateTick() override;
    void OnDeactivated() override;
    template <class V>
    void Fields(V& v) {
        v("m_Image", m_Image);
        v("period", period);
        v("strength", strength);
    }
    engine::Ref<engine::Image> m_Image;  // the image on the same object when not set

private:
    engine::Image* Target();
    float m_Phase = 0;
};

class Toggle : public engine::ComponentT<Toggle> {
public:
    // Shine on or off; the image cross-fades to its on or off picture in 0.2 s.
    void SetOn(bool value);
    void Shiny(bool value);

    template <class V>
    void Fields(V& v) {
        v("m_Image", m_Image);
        v("m_Shiny", m_Shiny);
        v("m_ToggleOn", m_ToggleOn);
        v("m_ToggleOff", m_ToggleOff);
    }
    engine::Ref<engine::Image> m_Image;
    engine::Ref<UIShiny> m_Shiny;
    std::string m_ToggleOn, m_ToggleOff;
};

// The click is bound to toggle() by the toggle itself when it is created.
class UIToggle : public engine::ComponentT<UIToggle, engine::Button> {
public:
    void toggle();
    void SetIsOn(bool value);
    void Apply();  // shows the value and announces it
    void ChangeUI();
    void InvokeEvent();
    void OnCreated() override;
    // Announces the scene's value once.
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        engine::Button::Fields(v);
        v("text", text);
        v("onSprite", onSprite);
        v("offSprite", offSprite);
        v("onTextKey", onTextKey);
        v("offTextKey", offTextKey);
        v("isOn", isOn);
    }

    engine::Ref<LocalizedText> text;
    std::string onSprite, offSprite;
    std::string onTextKey, offTextKey;
    bool isOn = false;
    engine::UIEvent<bool> onValueChanged;

private:
    bool m_Bound = false;
};

using MultiToggleEvent = engine::UIEvent<int>;

// The click is bound to Toggle() by the toggle itself when it is created.
class UIMultiToggle : public engine::ComponentT<UIMultiToggle, engine::Button> {
public:
    void Toggle();
    void SetIdx(int value);
    void Apply();  // shows the value and announces it
    void ChangeUI();
    void InvokeEvent();
    void OnCreated() override;
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        engine::Button::Fields(v);
        v("togglesCount", togglesCount);
        v("text", text);
        v("textKey", textKey);
        v("currIdx", currIdx);
    }

    int togglesCount = 1;
    engine::Ref<engine::Text> text;
    std::vector<std::string> textKey;
    MultiToggleEvent onValueChanged;
    int currIdx = 0;

private:
    bool m_Bound = false;
};

// Spins its object about the view axis toward -180 degrees in 4 s, linear, restarting each loop.
class InfiniteRotation : public engine::ComponentT<InfiniteRotation> {
public:
    void StartUp() override;
};

// Turns its object about the vertical axis by 180 degrees a second, each loop going on from
// the last.
class Rotater : public engine::ComponentT<Rotater> {
public:
    void StartUp() override;
};
