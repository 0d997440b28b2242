#pragma once
// The shop tab's view: showing it twice runs the show once, and entering it is counted.
#include "foundation/services/FirstActionChecker.h"
#include "foundation/views/VoView.h"

class ShopView : public engine::ComponentT<ShopView, VoView> {
public:
    void Show(bool value) override {
        if (value == prevValue) return;
        prevValue = value;
        if (value) FirstActionChecker::EnterToStore();
        VoView::Show(value);
    }
    bool prevValue = false;
};
