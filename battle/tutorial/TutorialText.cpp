/*
 * Pushes one string into the shadow, outline, main and extra outline layers, skipping references
 * that are empty.
 */
#include "battle/tutorial/TutorialText.h"

void TutorialText::text(const std::string& value) {
    m_Text = value;
    for (engine::Text* layer : {m_Shadow.Get(), m_Outline.Get(), m_Main.Get()})
        if (layer) layer->SetText(value);
    for (auto& ring : m_ExtraOutline)
        if (engine::Text* layer = ring.Get()) layer->SetText(value);
}
