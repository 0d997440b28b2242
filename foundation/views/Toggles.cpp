/*
 * Drives switches and their effects. In both button toggles a click changes the state and calls
 * Apply, which redraws first and then raises onValueChanged, so listeners find the new look in
 * place. Toggle has no click of its own: SetOn switches the shine and cross-fades the picture.
 * UIShiny advances a phase in LateTick and writes the resulting wave to the image's material.
 */
#include "foundation/views/Toggles.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/LocalizationManager.h"

using namespace engine;

Image* UIShiny::Target() {
    if (!m_Image) m_Image.Reset(GetComponent<Image>());
    return m_Image.Get();
}

void UIShiny::LateTick() {
    Image* img = Target();
    if (!img) return;
    // The lower bound of 0.01 s keeps a zero or negative period from dividing by zero or running
    // backwards.
    m_Phase += Time::deltaTime() / (period > 0.01f ? period : 0.01f);
    m_Phase -= std::floor(m_Phase);
    // The wave is 0 at phase 0, 1 at 0.5 and 0 again at 1, so the wrap shows no jump. At phase
    // 0.25 and strength 0.35 the mix is 0.175.
    float wave = 0.5f - 0.5f * std::cos(m_Phase * 6.2831853f);
    img->GetMaterial().SetFloat(Material::MixId(), strength * wave);
}

void UIShiny::OnDeactivated() {
    if (Image* img = m_Image.Get()) img->GetMaterial().SetFloat(Material::MixId(), 0.f);
    m_Phase = 0;
}

void ::Toggle::SetOn(bool value) {
    Shiny(value);
    Image* img = m_Image.Get();
    if (!img) return;
    // Stops the fade of an earlier switch, so that two fades do not work on one image.
    Tweens::Kill(img);
    Tweens::CrossFadeImage(*img, value ? m_ToggleOn : m_ToggleOff, 0.2f);
}

void ::Toggle::Shiny(bool value) {
    if (UIShiny* s = m_Shiny.Get()) {
        s->SetEnabled(value);
        // Clears the highlight directly, or the image could stay lit at whatever point the pulse
        // had reached.
        if (!value) s->OnDeactivated();
    }
}

// ---------------------------------------------------------------- UIToggle

void UIToggle::OnCreated() {
    Button::OnCreated();
    // A second listener would flip the value twice per click and leave it unchanged.
    if (m_Bound) return;
    m_Bound = true;
    Ref<UIToggle> self(this);
    onClick.AddListener([self] {
        if (self) self->toggle();
    });
}

void UIToggle::StartUp() {
    Button::StartUp();
    Apply();
}

void UIToggle::toggle() {
    isOn = !isOn;
    Apply();
}

// Announces the value even when it has not changed.
void UIToggle::SetIsOn(bool value) {
    isOn = value;
    Apply();
}

void UIToggle::Apply() {
    ChangeUI();
    InvokeEvent();
}

void UIToggle::ChangeUI() {
    const std::string& key = isOn ? onTextKey : offTextKey;
    if (LocalizedText* label = text.Get()) {
        label->SetLocalizationKey(key);
        label->SetText(LocalizationManager::Instance().LocalizedText(key));
    }
    if (Image* img = image()) img->SetSprite(isOn ? onSprite : offSprite);
}

void UIToggle::InvokeEvent() { onValueChanged.Invoke(isOn); }

// ---------------------------------------------------------------- UIMultiToggle

void UIMultiToggle::OnCreated() {
    Button::OnCreated();
    if (m_Bound) return;
    m_Bound = true;
    Ref<UIMultiToggle> self(this);
    onClick.AddListener([self] {
        if (self) self->Toggle();
    });
}

void UIMultiToggle::StartUp() {
    Button::StartUp();
    Apply();
}

void UIMultiToggle::Toggle() {
    // A count of 0 or less is treated as 1, since the modulo below would fail on zero. With 3
    // options, index 2 goes back to 0.
    int n = togglesCount > 0 ? togglesCount : 1;
    currIdx = (currIdx + 1) % n;
    Apply();
}

// The index is stored and announced without a range check; one with no matching key blanks the
// label.
void UIMultiToggle::SetIdx(int value) {
    currIdx = value;
    Apply();
}

void UIMultiToggle::Apply() {
    ChangeUI();
    InvokeEvent();
}

void UIMultiToggle::ChangeUI() {
    Text* label = text.Get();
    if (!label) return;
    if (currIdx < 0 || currIdx >= int(textKey.size())) {
        label->SetText("");
        return;
    }
    label->SetText(LocalizationManager::Instance().LocalizedText(textKey[size_t(currIdx)]));
}

void UIMultiToggle::InvokeEvent() { onValueChanged.Invoke(currIdx); }

// ---------------------------------------------------------------- spinners

void InfiniteRotation::StartUp() {
    // The x and y angles are read once and kept, so only z is driven.
    glm::vec3 e = GetTransform().LocalEulerAngles();
    Tweens::RotateLocal(Owner(), {e.x, e.y, -180.f}, 4.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}

void Rotater::StartUp() {
    Tweens::RotateLocal(Owner(), {0.f, 180.f, 0.f}, 1.f).SetRelative().SetLoops(-1, LoopType::Incremental);
}
