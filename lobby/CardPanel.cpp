// The card tab: the page title and count, the page and draw buttons, and the card list in a
// scroll view. A selected card's use/remove panel is lifted out of the clipped list (to the
// scroll view's root, the card view's fourth ancestor), so it draws above the tiles.
#include "battle/cards/CardHud.h"
#include "battle/cards/CardSelectionView.h"
#include "battle/cards/CardTileView.h"
#include "battle/cards/CardView.h"
#include "battle/cards/CardViewController.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/LocalizedText.h"
#include "foundation/views/UiBuild.h"
#include "foundation/views/VoView.h"
#include "lobby/LobbyPanels.h"
#include "lobby/LobbyWidgets.h"

using engine::Color;
using engine::SceneObject;

namespace {

const glm::vec2 kTileSize{236, 316};

// One tile: the tap area, the card, and the card's use/remove panel (hidden until selected).
SceneObject& BuildTileTemplate(SceneObject& parent) {
    SceneObject& tpl = UiBuild::Centered(parent, "CardTileTemplate", {0, 1}, {0, 0}, kTileSize);
    UiBuild::AddImage(tpl, Color(1, 1, 1, 0.001f));
    auto* tile = tpl.AddComponent<CardTileViewComponent>();

    SceneObject& card = UiBuild::Centered(tpl, "Card", {0.5f, 0.5f}, {0, 0}, {200, 280});
    CardView& view = BuildCardFace(card, false);
    view.m_UseSelectionBorder = true;
    tile->m_CardView.Reset(&view);

    // The panel: an outline around the card and the button under it, 440 units high in all,
    // so it fits the zone the list keeps free below a selected tile.
    SceneObject& panel = UiBuild::Rect(card, "CardSelectionView", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 11}, {236, 440});
    auto* selection = panel.AddComponent<CardSelectionView>();
    UiBuild::AddImage(UiBuild::Rect(panel, "Outline", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 302}), Color::White(),
                      "card_outline")
        .SetRaycastTarget(false);
    SceneObject& buttons = UiBuild::Rect(panel, "Buttons", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 130});
    UiBuild::AddImage(buttons, Color(0.1f, 0.12f, 0.18f, 0.95f));
    engine::Button& use = LobbyUi::AddButton(buttons, "Use", {0.5f, 0.5f}, {0, 0}, {210, 100}, "button_green",
                                             "UI_MAIN_CARD_USE", 36);
    engine::Button& remove = LobbyUi::AddButton(buttons, "Remove", {0.5f, 0.5f}, {0, 0}, {210, 100}, "button_red",
                                                "UI_MAIN_CARD_REMOVE", 36);
    // Each copy of the tile wires its own buttons when it is made (CardSelectionView::OnCreated).
    selection->m_UseButton.Reset(&use);
    selection->m_DisarmButton.Reset(&remove);
    panel.SetActive(false);
    view.m_CardSelection.Reset(selection);

    tpl.SetActive(false);
    return tpl;
}

}  // namespace

VoView& BuildCardView(const LobbyPanelContext& context) {
    AddPanelTitle(context.panel, "UI_MAIN_TAB_CARD");
    SceneObject& panel = context.panel;
    auto* view = panel.AddComponent<VoView>();
    auto* controller = panel.AddComponent<CardViewController>();
    engine::Ref<CardViewController> cc(controller);

    // The page's title and count, the page button and the draw button.
    SceneObject& bar = UiBuild::Rect(panel, "Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -130}, {-40, 200});
    UiBuild::AddImage(bar, Color::FromRGBA8(30, 40, 60));
    LocalizedText& title = LobbyUi::AddLocalizedLabel(UiBuild::Centered(bar, "PageTitle", {0, 1}, {220, -50}, {400, 64}),
                                                      "UI_MAIN_CARD_TITLE_MY", 44, LobbyUi::kGold,
                                                      engine::TextAnchor::MiddleLeft);
    title.SetBold(true);
    controller->m_Title.Reset(&title);
    controller->m_CardCountText.Reset(&UiBuild::AddLabel(UiBuild::Centered(bar, "Count", {0, 0}, {220, 50}, {400, 56}),
                                                         "", 36, LobbyUi::kTextColor, engine::TextAnchor::MiddleLeft));
    LocalizedText* toggleLabel = nullptr;
    engine::Button& toggle = LobbyUi::AddButton(bar, "PageButton", {1, 0.5f}, {-420, 0}, {260, 110}, "button_blue",
                                                "UI_MAIN_CARD_TITLE_STORAGE", 32, &toggleLabel);
    toggle.onClick.AddListener([cc] { if (auto* c = cc.Get()) c->ToggleCardInventory(); });
    controller->m_CardInventoryToggle.Reset(&toggle);
    controller->m_ToggleText.Reset(toggleLabel);
    engine::Button& draw = LobbyUi::AddButton(bar, "DrawButton", {1, 0.5f}, {-140, 0}, {250, 110}, "button_green",
                                              "UI_MAIN_CARD_DRAW", 30);
    UiBuild::AddImage(UiBuild::Centered(draw.Owner(), "Cost", {1, 1}, {-16, -12}, {44, 44}), Color::White(), "card_point")
        .SetRaycastTarget(false);
    draw.onClick.AddListener([cc] { if (auto* c = cc.Get()) c->OpenCardLootBox(); });
    controller->m_CardLootButton.Reset(&draw);

    // The list: root (holds the lifted panel) > viewport (clips, scrolls) > content > tiles.
    SceneObject& scrollRoot = UiBuild::Rect(panel, "CardScroll", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -175}, {-40, -350});
    SceneObject& viewport = UiBuild::Fill(scrollRoot, "Viewport");
    UiBuild::AddImage(viewport, Color(0, 0, 0, 0.25f));
    viewport.AddComponent<engine::RectMask>();
    auto* scroll = viewport.AddComponent<engine::ScrollRect>();
    SceneObject& content = UiBuild::Rect(viewport, "Content", {0, 1}, {0, 1}, {0, 1}, {26, -20}, {4 * 236 + 3 * 12, 0});
    scroll->SetContent(content.GetComponent<engine::RectTransform>());
    auto* tiles = viewport.AddComponent<CardTileView>();
    tiles->columns = 4;
    tiles->spacing = {12.f, 24.f};
    tiles->SetScrollRect(scroll);
    tiles->SetTileTemplate(&BuildTileTemplate(panel));
    tiles->m_ContentsViewTransform.Reset(content.GetComponent<engine::RectTransform>());
    controller->m_CardTileView.Reset(tiles);
    // Over the list, outside its clipping: what an empty storage page is for.
    LocalizedText& empty = LobbyUi::AddLocalizedLabel(UiBuild::Centered(scrollRoot, "EmptyStorage", {0.5f, 1}, {0, -260}, {860, 240}),
                                                      "UI_MAIN_CARD_STORAGE_EMPTY", 40, LobbyUi::kTextColor);
    empty.SetWrap(true);
    empty.FitDownTo(0.7f);
    empty.SetRaycastTarget(false);
    empty.Owner().SetActive(false);
    controller->m_EmptyStorageNotice.Reset(&empty.Owner());
    return *view;
}
