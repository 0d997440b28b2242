#pragma once
// The battle's header: the stage text (run gold and experience join it).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class HeaderViewController : public engine::ComponentT<HeaderViewController> {
public:
    void UpdateStageText(const std::string& text) {
        if (engine::Text* t = m_StageText.Get()) t->SetText(text);
    }

    template <class V>
    void Fields(V& v) {
        v("m_StageText", m_StageText);
    }

    engine::Ref<engine::Text> m_StageText;
};
