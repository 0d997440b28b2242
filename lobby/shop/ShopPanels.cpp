// The shop tab: a titled panel until the shop fills it.
#include "engine/core/Scene.h"
#include "foundation/views/VoView.h"
#include "lobby/LobbyPanels.h"

VoView& BuildShopView(const LobbyPanelContext& context) {
    AddPanelTitle(context.panel, "UI_MAIN_TAB_SHOP");
    return *context.panel.AddComponent<VoView>();
}
