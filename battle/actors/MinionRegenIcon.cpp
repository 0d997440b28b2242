/*
 * Shows one minion's revive state on its tile, where each widget is optional and is skipped when
 * its reference is empty.
 */
#include "battle/actors/MinionRegenIcon.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"

void MinionRegenIcon::Initialize(const std::string& icon) {
    if (engine::Image* image = m_Icon.Get()) image->SetSprite(icon);
}

void MinionRegenIcon::SetAlive() {
    if (engine::Text* text = m_RemainStageText.Get()) text->Owner().SetActive(false);
    SetProgress(0);
    if (engine::Image* image = m_Icon.Get()) image->SetColor(engine::Color::White());
}

// A main minion shows a fixed "1" and keeps its bar as it was; the others restart at the full
// interval.
void MinionRegenIcon::SetDead(bool isMainMinion) {
    if (engine::Text* text = m_RemainStageText.Get()) {
        text->Owner().SetActive(true);
        if (isMainMinion) text->SetText("1");
    }
    if (!isMainMinion) SetProgress(0);
    if (engine::Image* image = m_Icon.Get()) image->SetColor(_deadColor);
}

void MinionRegenIcon::SetProgress(int passedStageCount) {
    // With an interval of 3 and one stage passed, the text reads "2" and the bar fills to a third.
    if (engine::Text* text = m_RemainStageText.Get()) text->SetText(std::to_string(int(_reviveInterval) - passedStageCount));
    if (engine::Image* bar = m_Progress.Get())
        bar->SetFillAmount(_reviveInterval > 0 ? std::min(float(passedStageCount) / _reviveInterval, 1.f) : 1.f);
}
