#pragma once
// The caption of a tutorial step over the field: the same words drawn three times (a dark
// shadow, a dark outline and the bright text), so it reads over every floor colour.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class TutorialText : public engine::ComponentT<TutorialText> {
public:
    // Sets the words of all three layers.
    void text(const std::string& value);
    const std::string& text() const { return m_Text; }

    template <class V>
    void Fields(V& v) {
        v("m_Main", m_Main);
        v("m_Outline", m_Outline);
        v("m_Shadow", m_Shadow);
    }

    engine::Ref<engine::Text> m_Main, m_Outline, m_Shadow;
    // The outline is drawn as a ring of offset copies; the first is m_Outline.
    std::vector<engine::Ref<engine::Text>> m_ExtraOutline;

private:
    std::string m_Text;
};
