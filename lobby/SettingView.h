#pragma once
// The settings tab: every time it is shown it reads the stored settings afresh.
#include "foundation/views/VoView.h"
#include "lobby/SettingViewController.h"

class SettingView : public engine::ComponentT<SettingView, VoView> {
public:
    void Show(bool value) override;

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("settingViewController", settingViewController);
    }

    engine::Ref<SettingViewController> settingViewController;
};
