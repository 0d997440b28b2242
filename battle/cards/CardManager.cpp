/*
 * Runs the player's hand: draws random cards, seats card views in slots and records used cards. A
 * view enters through AddCardView and leaves through RemoveCardView, while AddToUsedCard records
 * the use. Entry i of m_CardView belongs to entry i of m_SlotTransform. Two counts run side by
 * side: m_CardsCount drives the deck button, and m_AvailableCardsCount drives the dots, the
 * blocking and the closing of the panel. Minion count events block or free the summon cards.
 */
#include "battle/cards/CardManager.h"

#include <array>

#include "battle/cards/CardDatabase.h"
#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardEffectTarget.h"
#include "battle/cards/CardView.h"
#include "battle/cards/CardViewEvent.h"
#include "battle/savedrun/PlayDataDatabase.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Random.h"
#include "foundation/EventManager.h"
#include "foundation/LuDebugLog.h"

using namespace engine;

namespace {
// The minion-summon cards: never replayed on resume; the first six "yes" offer the run's opening
// choice ("iwlFIcrSdUKHMYFTqjDvjw" is the tutorial's card, "/BEHSiYi3EqcVAo5Yk7DYQ" the revive).
constexpr std::array<const char*, 8> kMinionGenIds = {
    "yiC64T5FAki5z0Dr/CzMbw", "Rmsjw7EdnkKla2IxN5F5YQ", "Gf7ZP2BHEkePOBLejCgaqw", "/BEHSiYi3EqcVAo5Yk7DYQ",
    "2gXoS+ISPkSO1waCLDxhRQ", "K8bA1MyrSkmMWyccgn3TGQ", "ZyR7HL+uGEK2tktNDCXY6w", "iwlFIcrSdUKHMYFTqjDvjw"};
// The list above without the tutorial's card and the revive. Each id belongs here once:
// PickRandomMinionCard adds a card per match, so a repeated id would double its odds.
constexpr std::array<const char*, 6> kStartChoiceIds = {"yiC64T5FAki5z0Dr/CzMbw", "Rmsjw7EdnkKla2IxN5F5YQ",
                                                        "Gf7ZP2BHEkePOBLejCgaqw", "2gXoS+ISPkSO1waCLDxhRQ",
                                                        "K8bA1MyrSkmMWyccgn3TGQ", "ZyR7HL+uGEK2tktNDCXY6w"};

// Null for an empty pool, which callers have to expect. The index relies on Range leaving out its
// upper bound: a pool of 3 gives 0 to 2.
CardPtr PickUniform(const std::vector<CardPtr>& pool) {
    if (pool.empty()) return nullptr;
    return pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))];
}
}  // namespace

CardManager* CardManager::Instance() {
    if (!s_Instance) s_Instance.Reset(FindObjectOfType<CardManager>(true));
    return s_Instance.Get();
}

void CardManager::OnCreated() {
    s_Instance.Reset(this);
    m_UsedCardList.clear();
    // The handler captures this, so OnRemoved has to take it off again. With 4 of 5 minions the
    // summon cards are free, with 5 of 5 they are blocked.
    EventManager::Instance().Listen("MINION_COUNT_UPDATE", this, [this](const std::string&, const AnyRef&,
                                                                       const BoxedValue& v) {
        auto [current, limit] = v.AsIntPair();
        ActiveMinionGenCards(current < limit);
    });
}

void CardManager::OnRemoved() {
    m_UsedCardList.clear();
    EventManager::Instance().Unlisten("MINION_COUNT_UPDATE", this);
    // Another manager may have registered itself since; only the current one clears the pointer.
    if (s_Instance.Get() == this) s_Instance.Reset(nullptr);
}

// Goes by the id list, while the random draw goes by the MinionGenCard class. A new summon card
// has to be listed too, or a resume replays it.
bool CardManager::IsMinionGenCard(const std::string& id) {
    for (const char* known : kMinionGenIds)
        if (id == known) return true;
    return false;
}

CardPtr CardManager::PickRandomCard() {
    auto pool = CardDatabase::Instance().GetCardDataSource(true);
    ICardEffectTarget* actors = ICardEffectTarget::Current();
    // Without a battle target there is no minion limit to respect, so the whole pool is open.
    if (!actors || actors->IsInstantiatable()) return PickRandomCardWithoutException(pool->Items());
    return PickRandomCardExceptMinionGenCard(pool->Items());
}

CardPtr CardManager::PickRandomCardWithoutException(const std::vector<CardPtr>& pool) { return PickUniform(pool); }

CardPtr CardManager::PickRandomCardExceptMinionGenCard(const std::vector<CardPtr>& pool) {
    std::vector<CardPtr> rest;
    for (const CardPtr& c : pool)
        if (!dynamic_cast<MinionGenCard*>(c.get())) rest.push_back(c);
    return PickUniform(rest);
}

CardPtr CardManager::PickRandomMinionCard() {
    auto all = CardDatabase::Instance().GetCardDataSourceAll();
    std::vector<CardPtr> pool;
    for (const CardPtr& c : *all)
        for (const char* id : kStartChoiceIds)
            if (c->Id == id) pool.push_back(c);
    return PickUniform(pool);
}

CardView* CardManager::SlotCard(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_CardView.size())) return nullptr;
    return m_CardView[static_cast<size_t>(slot)].Get();
}

// More than a query: it picks the lowest slot that is empty or holds an inactive card, and
// destroys that card's object. HasEmptySlot asks the same without changing anything.
int CardManager::GetMinimumAvailableIdx() {
    for (size_t i = 0; i < m_CardView.size(); ++i) {
        CardView* view = m_CardView[i].Get();
        if (!view) return static_cast<int>(i);
        if (!view->Owner().ActiveSelf()) {
            // A used card waits in its slot until the slot is needed again.
            Destroy(&view->Owner());
            m_CardView[i].Reset(nullptr);
            return static_cast<int>(i);
        }
    }
    LuDebugLog::LogWarning("덱에 비어 있는 슬롯이 없음");
    return -1;
}

bool CardManager::HasEmptySlot() {
    for (auto& ref : m_CardView) {
        CardView* view = ref.Get();
        if (!view || !view->Owner().ActiveSelf()) return true;
    }
    return false;
}

// Returns false for a null view or a full hand, leaving the view as it was. The card is told its
// home position here but not moved there.
bool CardManager::AddCardView(CardView* cardView) {
    if (!cardView) return false;
    int slot = GetMinimumAvailableIdx();
    if (slot < 0) return false;
    m_CardView[static_cast<size_t>(slot)].Reset(cardView);
    if (CardViewEvent* e = cardView->Event()) {
        RectTransform* home = slot < static_cast<int>(m_SlotTransform.size()) ? m_SlotTransform[static_cast<size_t>(slot)].Get() : nullptr;
        if (home) e->SetOriginalPosition(home->Owner().GetTransform().Position());
        e->SetCardDeckView(m_CardDeckView.Get());
    }
    cardView->SetCardManager(this);
    if (CardDeckView* deck = m_CardDeckView.Get()) deck->AddCardView(cardView->Owner());
    ++m_CardsCount;
    UpdateCardDeckButton();
    return true;
}

// Call once for each card added: the count drops whether or not a slot held the view.
void CardManager::RemoveCardView(CardView* cardView) {
    for (auto& ref : m_CardView)
        if (ref.Get() == cardView) ref.Reset(nullptr);
    // The used card's object stays, inactive, under the panel: its return move still has to end
    // the return bracket.
    --m_CardsCount;
    UpdateCardDeckButton();
}

void CardManager::UpdateCardDeckButton() {
    if (CardDeckButton* button = m_CardDeckButton.Get()) button->NotifyRemaining(m_CardsCount > 0);
}

// Homes are world positions, so they go stale when the panel carries its slots along; this takes
// them anew.
void CardManager::UpdateAllCardsOriginalPosition() {
    for (size_t i = 0; i < m_CardView.size(); ++i) {
        CardView* view = m_CardView[i].Get();
        RectTransform* slot = i < m_SlotTransform.size() ? m_SlotTransform[i].Get() : nullptr;
        if (!view || !slot) continue;
        if (CardViewEvent* e = view->Event()) e->SetOriginalPosition(slot->Owner().GetTransform().Position());
    }
}

void CardManager::ListUsed(const Card& card) {
    auto mini = std::make_shared<MiniCard>(card);
    m_UsedCardList.push_back(mini);
    if (UsedCardView* list = m_UsedCardView.Get()) list->AddCard(mini);
}

void CardManager::AddToUsedCard(Card& card) {
    card.AddCurrUseCount();
    ListUsed(card);
    PlayDataDatabase::Instance().AddUsedCardName(card.Id);
}

// With skipping on, the ids A, a summon card and B apply only A and B but list all three. ListUsed
// is called directly because AddToUsedCard would record the ids in the saved run again.
void CardManager::Replay(const std::vector<std::string>& ids, bool skipMinionGen) {
    for (const std::string& id : ids) {
        CardPtr card = CardDatabase::Instance().GetCardById(id);
        if (!card) continue;
        if (!skipMinionGen || !IsMinionGenCard(id)) card->Use(true);
        ListUsed(*card);
    }
}

void CardManager::UseAllCardsWithoutMinionGen(const std::vector<std::string>& ids) { Replay(ids, true); }
void CardManager::UseAllCardsFromIds(const std::vector<std::string>& ids) { Replay(ids, false); }

// Slot order without the gaps: cards from slots 0 and 2 are restored into an empty hand as 0 and
// 1.
std::vector<std::string> CardManager::GetMyCardsIdList() const {
    std::vector<std::string> ids;
    for (auto& ref : m_CardView) {
        CardView* view = ref.Get();
        if (view && view->Owner().ActiveSelf() && view->GetCard()) ids.push_back(view->GetCard()->Id);
    }
    return ids;
}

void CardManager::RestoreMyCardsFromId(const std::vector<std::string>& ids) {
    SceneObject* prefab = TemplateRegistry::Instance().Get(m_CandidateCardPrefab);
    if (!prefab) return;
    for (const std::string& id : ids) {
        CardPtr card = CardDatabase::Instance().GetCardById(id);
        if (!card) continue;
        // Checked before copying, so a full hand leaves no card object without a slot. The
        // remaining ids are dropped.
        if (!HasEmptySlot()) {
            LuDebugLog::LogWarning("덱에 비어 있는 슬롯이 없음");
            return;
        }
        SceneObject* copy = Instantiate(*prefab);
        CardView* view = copy ? copy->GetComponent<CardView>() : nullptr;
        if (!view) continue;
        view->Init(card, -1);
        view->SetMine(true);
        AddCardView(view);
        view->CheckAvailability();
        // Has to follow AddCardView, which sets the home position it returns to.
        view->ReturnToSlotImmediately();
    }
}

void CardManager::BlockCards(bool value) {
    for (auto& ref : m_CardView)
        if (CardView* view = ref.Get()) view->Block(value);
}

void CardManager::ActiveMinionGenCards(bool isAvailable) {
    for (auto& ref : m_CardView) {
        CardView* view = ref.Get();
        if (view && dynamic_cast<MinionGenCard*>(view->GetCard().get())) view->Block(!isAvailable);
    }
}

void CardManager::IncreaseAvailableCardsCount() {
    // The count stops one below MAX_CARD_COUNT; from there the call does nothing.
    if (m_AvailableCardsCount + 1 < MAX_CARD_COUNT) SetAvailableCardsCount(m_AvailableCardsCount + 1);
}

// Meant for a count above zero, since the closing steps run only when the count lands exactly on
// 0.
void CardManager::DecreaseAvailableCardsCount() { SetAvailableCardsCount(m_AvailableCardsCount - 1); }

void CardManager::SetAvailableCardsCount(int count) {
    m_AvailableCardsCount = count;
    if (CardDeckView* deck = m_CardDeckView.Get()) deck->SetCount(count);
    // Zero blocks every held card and any other count frees them. A rising count does not reopen
    // what zero closed.
    BlockCards(count == 0);
    if (count != 0) return;
    if (CardDeckView* deck = m_CardDeckView.Get()) deck->Show(false);
    if (UsedCardView* list = m_UsedCardView.Get()) list->Show(false);
}
