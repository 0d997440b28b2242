#pragma once
// A developer control: plays the card whose row name contains the typed text, with no hand, mana
// or record involved. Not placed in any player's scene.
#include <string>

#include "engine/core/Component.h"

class DebugCard : public engine::ComponentT<DebugCard> {
public:
    // Bound to the developer button.
    void UseCard();

    template <class V>
    void Fields(V& v) {
        v("m_DebugCardName", m_DebugCardName);
    }

    std::string m_DebugCardName;
};
