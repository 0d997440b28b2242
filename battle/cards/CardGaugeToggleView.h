#pragma once
// The card gauge, rebuilt at each minor stage.
#include "engine/core/Component.h"

class CardGaugeToggleView : public engine::ComponentT<CardGaugeToggleView> {
public:
    void ActiveToggleItemsAtStage(int stage) { (void)stage; }
};
