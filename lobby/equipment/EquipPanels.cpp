// The equipment tab and its popup: titled panels until the equipment screens fill them.
#include "engine/core/Scene.h"
#include "foundation/views/VoView.h"
#include "lobby/LobbyPanels.h"

VoView& BuildEquipView(const LobbyPanelContext& context) {
    AddPanelTitle(context.panel, "UI_MAIN_TAB_EQUIP");
    return *context.panel.AddComponent<VoView>();
}

VoView& BuildEquipPopupView(const LobbyPanelContext& context) {
    AddPanelTitle(context.panel, "UI_MAIN_TAB_EQUIP");
    auto* view = context.panel.AddComponent<VoView>();
    view->m_StartWithActive = false;
    return *view;
}
