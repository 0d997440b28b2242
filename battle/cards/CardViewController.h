#pragma once
// The lobby's card tab: the page shown (deck or storage), its title and count, the page button
// and the draw button. A draw takes one card point for a card not yet owned; it is offered only
// while the player has a card point and some card is still unowned, and it is saved at once.
#include "battle/cards/CardTileView.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/LocalizedText.h"

class CardViewController : public engine::ComponentT<CardViewController> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;

    void Initialize() { RefreshCardLootButton(); }
    void RefreshCardCount();
    void RefreshCardLootButton();
    void ToggleCardInventory();
    // The draw button: true when a card was drawn and saved.
    bool OpenCardLootBox();

    engine::Ref<CardTileView> m_CardTileView;
    CardTileView::Type m_Type = CardTileView::Type::USING;
    engine::Ref<LocalizedText> m_Title, m_ToggleText;
    engine::Ref<engine::Text> m_CardCountText;
    engine::Ref<engine::Button> m_CardLootButton, m_CardInventoryToggle;
    // Says what the storage page is for while it holds no card (a new player's storage).
    engine::Ref<engine::SceneObject> m_EmptyStorageNotice;
    CardPtr m_LastDrawn;  // the card the last draw gave

private:
    void Reload();
    void RefreshEmptyNotice();
};
