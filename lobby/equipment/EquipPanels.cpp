// The lobby's equipment tab and its popup, filled with the equipment screens. The tab is built
// first; its kind buttons reach the popup through a slot the popup's builder fills.
#include <memory>

#include "engine/core/Scene.h"
#include "foundation/views/VoView.h"
#include "lobby/LobbyPanels.h"
#include "lobby/equipment/EquipScreenBuilder.h"

namespace {
struct Pending {
    std::shared_ptr<engine::Ref<EquipPopupView>> slot;
    engine::Ref<EquipPreviewView> preview;
};
Pending& Built() {
    static Pending pending;
    return pending;
}
}  // namespace

VoView& BuildEquipView(const LobbyPanelContext& context) {
    AddPanelTitle(context.panel, "UI_MAIN_TAB_EQUIP");
    Pending& p = Built();
    p.slot = std::make_shared<engine::Ref<EquipPopupView>>();
    EquipPreviewView& preview = EquipScreenBuilder::BuildPreview(context.panel, p.slot);
    p.preview.Reset(&preview);
    return preview;
}

VoView& BuildEquipPopupView(const LobbyPanelContext& context) {
    Pending& p = Built();
    EquipScreens screens = EquipScreenBuilder::BuildPopup(context.panel, context.canvas, p.preview.Get());
    if (p.slot) p.slot->Reset(screens.popup);
    p = Pending{};
    return *screens.popup;
}
