/*
 * The list shows one page of cards and brings a selected tile into view. UpdateCards takes a data
 * source from CardDatabase according to m_Type, and each tile passes its card on to a CardView
 * through SetData. A selection enters at InvokeSelect, which scrolls the content and stores the
 * end position in m_CurrViewCoordY, while the colouring hooks switch the outline of the card. The
 * REFRESH_CARD_TILE_VIEW event then puts the content back at that stored position. Both event keys
 * stay registered from OnCreated to OnRemoved.
 */
#include "battle/cards/CardTileView.h"

#include "battle/cards/CardDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventManager.h"

using engine::Ease;

// ---- tile ----

void CardTileViewComponent::StartUp() {
    if (!m_RectTransform) m_RectTransform.Reset(GetComponent<engine::RectTransform>());
}

void CardTileViewComponent::SetData(const CardPtr& card) {
    Data = card;
    // The tile's place is written into the shared card itself, so the card holds the index from
    // its latest binding.
    if (card) card->Index = Index();
    if (CardView* view = m_CardView.Get()) {
        if (card) view->Init(card, -1);
        else view->Owner().SetActive(false);  // no card: no view, nothing read from it
    }
}

void CardTileViewComponent::OnPointerDown(engine::PointerEventData&) {
    engine::Tweens::Scale(Owner(), m_PickSelectionScale, m_Duration).SetEase(Ease::OutExpo).SetTarget(this);
}

void CardTileViewComponent::OnPointerUp(engine::PointerEventData&) {
    engine::Tweens::Scale(Owner(), m_PickDeselectionScale, m_Duration).SetEase(Ease::OutExpo).SetTarget(this);
}

void CardTileViewComponent::ActiveSelection(bool value) {
    // The list colours its tiles on every layout pass; the panel moves only on a change.
    if (value == m_Selected) return;
    // The state is stored even when the tile has no view, so the early return above keeps working
    // for such a tile.
    m_Selected = value;
    if (CardView* view = m_CardView.Get()) view->ActiveOutline(value);
}

// ---- list ----

namespace {
constexpr const char* kKeys[] = {"REFRESH_CARD_TILE_VIEW", "CARD_TILE_DESELECT_ALL"};
}

void CardTileView::OnCreated() {
    engine::ListView<CardPtr, CardTileViewComponent>::OnCreated();
    engine::Ref<CardTileView> self(this);
    // The callback holds a Ref instead of a bare pointer, so an event that arrives after this list
    // is gone finds null and does nothing.
    for (const char* key : kKeys)
        EventManager::Instance().Listen(key, engine::AnyRef(this),
                                        [self](const std::string& k, const engine::AnyRef&, const BoxedValue&) {
                                            if (CardTileView* me = self.Get()) me->EventReceived(k);
                                        });
}

void CardTileView::OnRemoved() {
    for (const char* key : kKeys) EventManager::Instance().Unlisten(key, engine::AnyRef(this));
    engine::ListView<CardPtr, CardTileViewComponent>::OnRemoved();
}

void CardTileView::Init() {
    if (m_CardInited) return;
    // Set before the base set-up runs, so a nested call to Init returns at once.
    m_CardInited = true;
    sort = false;
    engine::ListView<CardPtr, CardTileViewComponent>::Init();
}

void CardTileView::InitWithType(Type type) {
    m_Type = type;
    UpdateCards();
}

void CardTileView::UpdateCards() {
    // The selection is dropped first, because the tile it points at may show a different card once
    // the new source is in.
    m_SelectedComponent.Reset();
    if (m_Type == Type::USING) SetDataSource(CardDatabase::Instance().GetCardDataSource(true));
    else if (m_Type == Type::INVENTORY) SetDataSource(CardDatabase::Instance().GetCardDataSource(false));
}

void CardTileView::EventReceived(const std::string& key) {
    if (key == "CARD_TILE_DESELECT_ALL") DeselectAll();
    else if (key == "REFRESH_CARD_TILE_VIEW") SetContentsViewCoordY(m_CurrViewCoordY, false);
}

void CardTileView::DeselectAll() {
    // A negative index means that nothing is selected.
    if (SelectedIndex() >= 0) Deselect(SelectedIndex());
}

float CardTileView::ContentsViewCoordY() const {
    engine::RectTransform* content = m_ContentsViewTransform.Get();
    return content ? content->AnchoredPosition().y : 0.f;
}

void CardTileView::SetContentsViewCoordY(float value, bool isAppend) {
    engine::RectTransform* content = m_ContentsViewTransform.Get();
    if (!content) return;
    // A scroll still running would overwrite a position set at once, so it ends first in both
    // modes. An append counts from where the content is now: stopped at 40 on its way to 100, a
    // further 30 leads to 70, not 130.
    m_MoveTween.Kill();
    if (isAppend)
        m_MoveTween = engine::Tweens::AnchorPosY(*content, content->AnchoredPosition().y + value, 0.2f)
                          .SetEase(Ease::OutQuad)
                          .SetTarget(content);
    else
        content->SetAnchoredPositionY(value);
}

// The cell's y is its lower edge, so the sum comes to y + height + margin. A cell at -300 with
// height 200 and no margin gives -100.
float CardTileView::GetCellLocalCoordY(const engine::UiRect& cell, float marginY) const {
    const float centre = cell.y + cell.height * 0.5f;
    return centre + marginY + cell.height * 0.5f;
}

// Works out the smallest scroll that brings the tile's top edge into the allowed band. With 1000
// visible the band runs from 0 down to -552. A top edge at -700 with the content at 0 gives d =
// -700 and a move of 148; a top edge at -100 with the content at 300 gives d = 200 and a move of
// -200.
float CardTileView::AutoMoveTileView(const engine::UiRect& cell) {
    engine::RectTransform* content = m_ContentsViewTransform.Get();
    engine::SceneObject* viewport = content ? content->Owner().Parent() : nullptr;
    engine::RectTransform* area = viewport ? viewport->GetComponent<engine::RectTransform>() : nullptr;
    // Without a content, a parent or its rectangle there is nothing to measure, and the 0 tells
    // InvokeSelect that the content stays put.
    if (!area) return 0.f;
    const float visible = area->Size().y;
    const float y = ContentsViewCoordY();
    // The tile's top edge measured from the visible area's top edge (up is positive).
    const float d = GetCellLocalCoordY(cell, m_MarginY) + y;
    float move = 0.f;
    if (d > 0) {
        move = -d;
    } else {
        const float limit = -(visible - kPanelZone);
        if (d < limit) move = limit - d;
    }
    if (move != 0.f) MoveContentsViewCoordY(move);
    return move;
}

void CardTileView::InvokeSelect(int index) {
    engine::ListView<CardPtr, CardTileViewComponent>::InvokeSelect(index);
    // Read before the tween starts. Adding the returned distance gives the end of the scroll,
    // while the content itself is still near its start.
    const float before = ContentsViewCoordY();
    // Remember where the content is going, so a refresh after a use puts it back there.
    m_CurrViewCoordY = before + AutoMoveTileView(ItemRect(index));
}

void CardTileView::SelectColoring(engine::ListViewTile& tile) {
    auto* t = dynamic_cast<CardTileViewComponent*>(&tile);
    if (!t) return;
    t->ActiveSelection(true);
    m_SelectedComponent.Reset(t);
}

void CardTileView::DefaultColoring(engine::ListViewTile& tile) {
    if (auto* t = dynamic_cast<CardTileViewComponent*>(&tile)) t->ActiveSelection(false);
}
