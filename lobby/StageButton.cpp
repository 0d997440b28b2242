/*
 * Keeps a row of stage buttons down to one highlight without the buttons knowing each other.
 * Select lights its own button and broadcasts STAGE_SELECT with the button's index; the listener
 * set up in OnCreated makes the buttons with another index deselect themselves. The title and
 * counter share one colour, worked out from the selected and selectable flags.
 */
#include "lobby/StageButton.h"

#include <string>

#include "engine/tween/TransformTweens.h"
#include "foundation/EventManager.h"

void StageButton::OnCreated() {
    engine::Ref<StageButton> self(this);
    EventManager::Instance().Listen("STAGE_SELECT", engine::AnyRef(this),
                                    [self](const std::string&, const engine::AnyRef&, const BoxedValue& v) {
                                        // The sender hears its own broadcast too; the equal index
                                        // keeps it lit.
                                        if (StageButton* me = self.Get())
                                            if (v.AsInt() != me->m_CurrStageIdx) me->Deselect();
                                    });
    if (engine::Button* button = m_SelectButton.Get())
        button->onClick.AddListener([self] {
            if (self) self->Select();
        });
}

// Uses the same event name and owner as the Listen call, so the two must change together.
void StageButton::OnRemoved() { EventManager::Instance().Unlisten("STAGE_SELECT", engine::AnyRef(this)); }

void StageButton::Select() {
    if (engine::Image* spot = m_StageSpotIcon.Get()) spot->SetSprite(m_StageSpotActiveSprite);
    ChangeTextColor(m_TextSelectColor);
    EventManager::Instance().Broadcast("STAGE_SELECT", BoxedValue(m_CurrStageIdx));
    // A punch cut short by the next one would leave the button stretched.
    engine::Tweens::Kill(&Owner());
    Owner().GetTransform().SetLocalScale(glm::vec3(1.f));
    engine::Tweens::PunchScale(Owner(), {0.1f, 0.1f, 0.1f}, 0.2f, 10);
    m_IsSelected = true;
}

void StageButton::Deselect() {
    if (engine::Image* spot = m_StageSpotIcon.Get()) spot->SetSprite(m_StageSpotInactiveSprite);
    // A locked button falls back to the disabled colour, not to the plain one.
    ChangeTextColor(m_IsSelectable ? m_TextDeselectColor : m_TextDisabledColor);
    m_IsSelected = false;
}

void StageButton::SetSelectable(bool value) {
    m_IsSelectable = value;
    if (engine::Button* button = m_SelectButton.Get()) button->SetInteractable(value);
    // Locked wins over selected: a selected button that gets locked turns to the disabled colour.
    ChangeTextColor(!value ? m_TextDisabledColor : m_IsSelected ? m_TextSelectColor : m_TextDeselectColor);
}

void StageButton::ChangeTextColor(const engine::Color& color) {
    if (engine::Text* t = m_StageTitle.Get()) t->SetColor(color);
    if (engine::Text* t = m_StageCounter.Get()) t->SetColor(color);
}

void StageButton::CheckClear(bool value) {
    if (engine::Image* check = m_StageSpotCheckIcon.Get()) check->Owner().SetActive(value);
}

void StageButton::InitStageCounter(int maxReachStage, int maxStageCount) {
    if (engine::Text* t = m_StageCounter.Get()) t->SetText(std::to_string(maxReachStage) + "/" + std::to_string(maxStageCount));
}
