/*
 * Shows the view through the base class, then has the controller load settings.
 */
#include "lobby/SettingView.h"

void SettingView::Show(bool value) {
    VoView::Show(value);
    if (value)
        if (SettingViewController* controller = settingViewController.Get()) controller->LoadSetting();
}
