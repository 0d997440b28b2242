#pragma once
// Placed on buttons: the click sound.
#include "engine/core/Component.h"

class ButtonSound : public engine::ComponentT<ButtonSound> {
public:
    // Bound to the button's click.
    void PlayClick();
};
