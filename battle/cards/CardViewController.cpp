/*
 * The card tab is kept in step with the card database and the player's card points. Reload is the
 * shared path after a change: it refills the tile list, then updates the count, the draw button
 * and the empty notice. It runs on REFRESH_CARD_TILE_VIEW and after a successful draw, while
 * UPDATE_CARDPOINT touches the draw button alone. m_Type holds the current page and is passed to
 * the list at start-up and on each toggle.
 */
#include "battle/cards/CardViewController.h"

#include "battle/cards/CardDatabase.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
constexpr const char* kKeys[] = {"REFRESH_CARD_TILE_VIEW", "UPDATE_CARDPOINT"};
}

void CardViewController::OnCreated() {
    engine::Ref<CardViewController> self(this);
    for (const char* key : kKeys)
        EventManager::Instance().Listen(key, engine::AnyRef(this),
                                        [self](const std::string& k, const engine::AnyRef&, const BoxedValue&) {
                                            CardViewController* me = self.Get();
                                            if (!me) return;
                                            // The else branch stands for UPDATE_CARDPOINT, so a
                                            // further key added to kKeys would need its own case
                                            // here.
                                            if (k == "REFRESH_CARD_TILE_VIEW") me->Reload();
                                            else me->RefreshCardLootButton();
                                        });
}

void CardViewController::OnRemoved() {
    for (const char* key : kKeys) EventManager::Instance().Unlisten(key, engine::AnyRef(this));
}

void CardViewController::StartUp() {
    RefreshCardLootButton();
    if (CardTileView* tiles = m_CardTileView.Get()) {
        // The page must be set before UpdateCards, which picks the data source by it.
        tiles->m_Type = m_Type;
        tiles->UpdateCards();
    }
    RefreshCardCount();
    RefreshEmptyNotice();
}

void CardViewController::RefreshEmptyNotice() {
    engine::SceneObject* notice = m_EmptyStorageNotice.Get();
    if (!notice) return;
    const CardTileView* tiles = m_CardTileView.Get();
    // Reads the list's item count, so callers refresh the list first. A missing list counts as
    // empty.
    notice->SetActive(m_Type == CardTileView::Type::INVENTORY && (!tiles || tiles->ItemCount() == 0));
}

void CardViewController::Reload() {
    if (CardTileView* tiles = m_CardTileView.Get()) tiles->UpdateCards();
    RefreshCardCount();
    RefreshCardLootButton();
    RefreshEmptyNotice();
}

void CardViewController::RefreshCardCount() {
    engine::Text* text = m_CardCountText.Get();
    if (!text) return;
    std::string format = LocalizationManager::Instance().LocalizedText("UI_MAIN_CARD_COUNT");
    // Used when the localized text is empty. With 8 equipped cards and a minimum of 10 it shows
    // 8/10.
    if (format.empty()) format = "{0}/{1}";
    text->SetText(engine::Format(format, CardDatabase::Instance().GetEquipCardsCount(), CardDatabase::MinCardCount()));
}

void CardViewController::RefreshCardLootButton() {
    if (engine::Button* b = m_CardLootButton.Get())
        b->SetInteractable(UserInfoDatabase::Instance().GetCardPoint() > 0 && CardDatabase::Instance().IsGotchaAvailable());
}

// The title names the page now shown and the toggle text names the other one. The count is left
// alone, since the number of equipped cards does not depend on the page.
void CardViewController::ToggleCardInventory() {
    m_Type = m_Type == CardTileView::Type::USING ? CardTileView::Type::INVENTORY : CardTileView::Type::USING;
    const bool storage = m_Type == CardTileView::Type::INVENTORY;
    if (LocalizedText* t = m_Title.Get()) t->SetTextWithKey(storage ? "UI_MAIN_CARD_TITLE_STORAGE" : "UI_MAIN_CARD_TITLE_MY");
    if (LocalizedText* t = m_ToggleText.Get())
        t->SetTextWithKey(storage ? "UI_MAIN_CARD_TITLE_MY" : "UI_MAIN_CARD_TITLE_STORAGE");
    if (CardTileView* tiles = m_CardTileView.Get()) {
        // The stored position is cleared along with the real one; otherwise the next refresh would
        // scroll the new page to where the old page was.
        tiles->m_CurrViewCoordY = 0;
        tiles->SetContentsViewCoordY(0, false);
        tiles->InitWithType(m_Type);
    }
    RefreshEmptyNotice();
}

// The order matters: availability is checked first, then the point is spent, then the card is
// drawn and saved. The first two failures leave before a card is drawn and refresh the button,
// whose state may be out of date.
bool CardViewController::OpenCardLootBox() {
    // Cleared at the start, so after a failed draw it does not still hold the card from an earlier
    // one.
    m_LastDrawn.reset();
    CardDatabase& cards = CardDatabase::Instance();
    // Checked again right before spending: a point is never taken for nothing to draw.
    if (!cards.IsGotchaAvailable()) {
        engine::Log::Warning("CardViewController - every card is owned; nothing is drawn");
        RefreshCardLootButton();
        return false;
    }
    if (!UserInfoDatabase::Instance().UseCardPoint(1)) {
        engine::Log::Warning("CardViewController - no card point for a draw");
        RefreshCardLootButton();
        return false;
    }
    CardPtr card = cards.GotchaRandomCard();
    if (!card) {
        engine::Log::Error("CardViewController - the draw found no card after the check");
        RefreshCardLootButton();
        return false;
    }
    if (!cards.Save()) engine::Log::Error("CardViewController - the drawn card could not be saved");
    m_LastDrawn = card;
    // Comes after the draw, so the list, the count and the button reflect the new card and the
    // spent point.
    Reload();
    engine::Log::Info("Loot Card Name : " + card->Name);
    return true;
}
