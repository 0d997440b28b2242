#pragma once
// The lobby's card collection list: a list view over the player's cards of one page (the deck
// or storage), one tile per visible card. Selecting a tile outlines its card and shows the
// card's use/remove panel, scrolling the tile into the part of the list the panel leaves free;
// the scroll position at the last selection comes back after every refresh, so using or
// removing a card does not jump the list to the top.
#include <string>

#include "battle/cards/Card.h"
#include "battle/cards/CardView.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PointerEvents.h"
#include "foundation/BoxedValue.h"

class CardTileViewComponent
    : public engine::ComponentT<CardTileViewComponent, engine::ListViewTileT<CardPtr>>,
      public engine::IPointerDownHandler,
      public engine::IPointerUpHandler {
public:
    static constexpr float m_Duration = 0.1f;
    static constexpr float m_PdsValue = 1.0f;
    static constexpr float m_PsValue = 0.9f;

    void StartUp() override;
    void SetData(const CardPtr& card) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void ActiveSelection(bool value);

    template <class V>
    void Fields(V& v) {
        v("m_CardView", m_CardView);
        v("m_PickDeselectionScale", m_PickDeselectionScale);
        v("m_PickSelectionScale", m_PickSelectionScale);
    }

    engine::Ref<engine::RectTransform> m_RectTransform;
    glm::vec3 m_PickDeselectionScale{m_PdsValue};
    glm::vec3 m_PickSelectionScale{m_PsValue};
    engine::Ref<CardView> m_CardView;
    CardPtr Data;

private:
    bool m_Selected = false;
};

class CardTileView : public engine::ComponentT<CardTileView, engine::ListView<CardPtr, CardTileViewComponent>> {
public:
    enum class Type { USING = 0, INVENTORY = 1 };
    // The height of the use/remove panel under a selected card, in canvas units.
    static constexpr float kPanelZone = 448.f;

    void OnCreated() override;
    void OnRemoved() override;
    // Once only: the list's own sorting off (the data comes sorted), then the list's set-up.
    void Init() override;
    void InitWithType(Type type);
    void UpdateCards();
    void DeselectAll();
    // Append: the content tweens by `value` over 0.2 s (out-quad); otherwise it is set at once.
    void SetContentsViewCoordY(float value, bool isAppend);
    void MoveContentsViewCoordY(float value) { SetContentsViewCoordY(value, true); }
    // The cell's top edge in the content (its local position + margin + half its height).
    float GetCellLocalCoordY(const engine::UiRect& cell, float marginY) const;
    // Keeps a selected tile clear of the list's top edge and of the panel zone at the bottom;
    // returns how far the content moves.
    float AutoMoveTileView(const engine::UiRect& cell);
    float ContentsViewCoordY() const;

    Type m_Type = Type::USING;
    float m_CurrViewCoordY = 0.f;
    float m_MarginY = 0.f;  // the content's top margin above the first row
    engine::Ref<engine::RectTransform> m_ContentsViewTransform;
    engine::Ref<CardTileViewComponent> m_SelectedComponent;

protected:
    void InvokeSelect(int index) override;
    void SelectColoring(engine::ListViewTile& tile) override;
    void DefaultColoring(engine::ListViewTile& tile) override;

private:
    void EventReceived(const std::string& key);
    bool m_CardInited = false;
    engine::Tween m_MoveTween;
};
