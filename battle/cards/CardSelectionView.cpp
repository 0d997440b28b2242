/*
 * Runs the panel that moves one card between deck and storage. Init hands over the card and must
 * come before Show, which reads the card's deck flag to choose between the two buttons. A press
 * changes the flag through CardDatabase and broadcasts a refresh for the tiles.
 */
#include "battle/cards/CardSelectionView.h"

#include "battle/cards/CardDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "foundation/EventManager.h"
#include "playerdata/UserInfoDatabase.h"

void CardSelectionView::OnCreated() {
    // The listeners hold a Ref instead of a bare pointer, so a press after the panel is gone does
    // nothing.
    engine::Ref<CardSelectionView> self(this);
    if (engine::Button* use = m_UseButton.Get())
        use->onClick.AddListener([self] { if (CardSelectionView* me = self.Get()) me->Equip(); });
    if (engine::Button* disarm = m_DisarmButton.Get())
        disarm->onClick.AddListener([self] { if (CardSelectionView* me = self.Get()) me->Disarm(); });
}

void CardSelectionView::Init(CardPtr card, int) {
    m_Card = std::move(card);
    if (!m_RectTransform) m_RectTransform.Reset(GetComponent<engine::RectTransform>());
    // The offsets are taken once, on the first Init that finds a transform; a later Init swaps the
    // card but keeps them for RecoverTransform.
    if (m_IsInit) return;
    if (engine::RectTransform* rt = m_RectTransform.Get()) {
        m_AnchoredPosition = rt->AnchoredPosition();
        m_SizeDelta = rt->SizeDelta();
        m_IsInit = true;
    }
}

bool CardSelectionView::canActivateDisarm() const {
    // Both limits are strict: a deck exactly at its minimum, or a single card point, keeps the
    // button off.
    return CardDatabase::Instance().GetEquipCardsCount() > CardDatabase::MinCardCount() &&
           UserInfoDatabase::Instance().GetCardPoint() > 1;
}

void CardSelectionView::Show(bool value) {
    if (value && m_Card) {
        const bool inDeck = m_Card->IsUsing;
        if (engine::Button* use = m_UseButton.Get()) use->Owner().SetActive(!inDeck);
        if (engine::Button* disarm = m_DisarmButton.Get()) {
            disarm->Owner().SetActive(inDeck);
            if (inDeck) disarm->SetInteractable(canActivateDisarm());
        }
    }
    Owner().SetActive(value);
}

void CardSelectionView::RecoverTransform() {
    engine::RectTransform* rt = m_RectTransform.Get();
    if (!rt || !m_IsInit) return;
    rt->SetSizeDelta(m_SizeDelta);
    rt->SetAnchoredPosition(m_AnchoredPosition);
}

void CardSelectionView::Equip() {
    if (!m_Card) return;
    CardDatabase::Instance().EquipCard(*m_Card, true);
    EventManager::Instance().Broadcast("REFRESH_CARD_TILE_VIEW");
}

void CardSelectionView::Disarm() {
    if (!m_Card) return;
    if (!canActivateDisarm()) {
        // The button is off in this state; a stale press changes nothing.
        engine::Log::Warning("CardSelectionView - the deck keeps its minimum; " + m_Card->Name + " stays");
        return;
    }
    // Held locally so that the deselect listeners cannot change which card is removed.
    CardPtr card = m_Card;
    EventManager::Instance().Broadcast("CARD_TILE_DESELECT_ALL");
    CardDatabase::Instance().EquipCard(*card, false);
    EventManager::Instance().Broadcast("REFRESH_CARD_TILE_VIEW");
}
