#pragma once
// The result of a run (revive offer, failure, clear). Shown by the scene's result button and
// the end of a run.
#include "foundation/views/VoView.h"

class ResultPopupView : public engine::ComponentT<ResultPopupView, VoPopupView> {
public:
    void ShowFail(bool canRevive) { (void)canRevive; }
};
