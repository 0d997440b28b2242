#pragma once
// The lobby's tab panels that other screens fill in place. The lobby builds each panel as a
// titled rectangle under its views root and asks the panel's builder for the view component;
// until a screen provides its content, the builder adds a plain `VoView` and the title stays
// the only thing on the panel. A builder adds its children under `panel` and returns the view
// the tab bar shows and hides (a derived view is fine: it is held as a `VoView`).
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine
class VoView;

struct LobbyPanelContext {
    engine::Scene& scene;
    engine::SceneObject& panel;   // full-screen rectangle between header and tab bar (or popup root)
    engine::SceneObject& canvas;  // the lobby canvas, for popups and overlays
};

// lobby/equipment/EquipPanels.cpp
VoView& BuildEquipView(const LobbyPanelContext& context);
// The equipment popup: over the tabs, hidden at start; the tab bar never shows it.
VoView& BuildEquipPopupView(const LobbyPanelContext& context);
// lobby/shop/ShopPanels.cpp
VoView& BuildShopView(const LobbyPanelContext& context);
// Points the shop's flying icons at the header's counters (built after the tabs).
void ConnectShopView(VoView& shopView, engine::SceneObject& header);
// lobby/CardPanel.cpp
VoView& BuildCardView(const LobbyPanelContext& context);

// Shared by the placeholders: the panel's title label at its top.
void AddPanelTitle(engine::SceneObject& panel, const char* titleKey);
