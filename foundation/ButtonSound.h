#pragma once
// Placed on buttons: the click sound. It binds itself to the button of its object as a scene
// listener, so code that rebinds the button's actions (a dialog's OK) keeps the sound.
#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

class ButtonSound : public engine::ComponentT<ButtonSound> {
public:
    // Bound to the button's click.
    void PlayClick();

    void OnCreated() override { Bind(); }
    // For a button added after the sound.
    void StartUp() override { Bind(); }
    void OnRemoved() override;

private:
    void Bind();
    engine::Ref<engine::Button> m_Button;
    int m_ListenerId = 0;
};
