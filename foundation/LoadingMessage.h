#pragma once
// The scene loader's message label: passes the loader's text to the Text on the same object.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "foundation/LoadingParts.h"

class LoadingMessage : public engine::ComponentT<LoadingMessage>, public ILoadingText {
public:
    void SetText(const std::string& text) override {
        if (auto* label = Owner().GetComponent<engine::Text>()) label->SetText(text);
    }
};
