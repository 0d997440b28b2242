// The card tab: a titled panel until the card collection fills it.
#include "engine/core/Scene.h"
#include "foundation/views/VoView.h"
#include "lobby/LobbyPanels.h"

VoView& BuildCardView(const LobbyPanelContext& context) {
    AddPanelTitle(context.panel, "UI_MAIN_TAB_CARD");
    return *context.panel.AddComponent<VoView>();
}
