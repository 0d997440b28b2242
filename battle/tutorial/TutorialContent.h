#pragma once
// One stage hint: where its highlight frame goes, where its message box goes and what it says.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class TutorialContent : public engine::ComponentT<TutorialContent> {
public:
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("isCleared", isCleared);
        v("attentionBox", attentionBox);
        v("messageBox", messageBox);
        v("messageKey", messageKey);
    }

    std::string key;
    bool isCleared = false;  // shown in this scene
    engine::Ref<engine::RectTransform> attentionBox;
    engine::Ref<engine::RectTransform> messageBox;
    std::string messageKey;
};
