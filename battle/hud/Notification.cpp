/*
 * Shows a count as a badge that pops in above zero and vanishes at zero. Changes to the count go
 * through ShowText and then Show or Hide, which share one tween target, the owner.
 */
#include "battle/hud/Notification.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

void Notification::StartUp() {
    // Any count set before start-up is dropped here.
    m_Count = 0;
    ShowText();
    Hide();
}

void Notification::ShowText() {
    std::string text = std::to_string(m_Count);
    if (Text* t = m_MainText.Get()) t->SetText(text);
    if (Text* t = m_ShadowText.Get()) t->SetText(text);
}

void Notification::IncreaseCount() {
    ++m_Count;
    ShowText();
    Show();
}

void Notification::DecreaseCount() {
    if (m_Count <= 1) {
        m_Count = 0;
        Hide();
    } else {
        --m_Count;
    }
    ShowText();
}

void Notification::SetCount(int n) {
    m_Count = n < 0 ? 0 : n;
    ShowText();
    if (m_Count > 0) Show();
    else Hide();
}

void Notification::Show() {
    if (CanvasGroup* g = m_CanvasGroup.Get()) g->SetAlpha(1);
    Tweens::Kill(&Owner());
    Tweens::Scale(Owner(), 1.f, m_ScaleInterval).SetEase(Ease::OutElastic).SetTarget(&Owner());
}

void Notification::Hide() {
    // A pop still running would scale the badge up again after it was hidden.
    Tweens::Kill(&Owner());
    Owner().GetTransform().SetLocalScale(glm::vec3(0.f));
    if (CanvasGroup* g = m_CanvasGroup.Get()) g->SetAlpha(0);
}
