/*
 * Keeps one click listener on the object's button, from the first bind that finds a button until
 * removal.
 */
#include "foundation/ButtonSound.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/SoundManager.h"

void ButtonSound::PlayClick() {
    if (SoundManager* manager = SoundManager::Instance()) manager->PlayUIEffect("ui_click", -1);
}

void ButtonSound::Bind() {
    // OnCreated and StartUp both bind; this check keeps the second from adding another listener
    // and doubling the sound.
    if (m_Button) return;
    engine::Button* button = Owner().GetComponent<engine::Button>();
    if (!button) return;
    m_Button.Reset(button);
    engine::Ref<ButtonSound> self(this);
    m_ListenerId = button->onClick.AddPersistentListener([self] {
        if (self) self->PlayClick();
    });
}

void ButtonSound::OnRemoved() {
    if (engine::Button* button = m_Button.Get()) button->onClick.RemoveListener(m_ListenerId);
    m_Button.Reset();
}
