#pragma once
// The battle hand: up to three cards on the deck panel's slots, the list of cards used in the
// run, the random picks the card choice offers, and the replay of used cards when a saved run
// is resumed.
#include <memory>
#include <string>
#include <vector>

#include "battle/cards/Card.h"
#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardView.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class CardManager : public engine::ComponentT<CardManager> {
public:
    static constexpr int MAX_CARD_COUNT = 3;

    // The scene's hand, found on first use (again after a scene change).
    static CardManager* Instance();

    // Uniform over the draw pool; without room for minions, over its cards that summon none.
    // None when nothing can be offered.
    CardPtr PickRandomCard();
    CardPtr PickRandomCardWithoutException(const std::vector<CardPtr>& pool);
    CardPtr PickRandomCardExceptMinionGenCard(const std::vector<CardPtr>& pool);
    // One of the six run-start summon cards, owned or not.
    CardPtr PickRandomMinionCard();
    static bool IsMinionGenCard(const std::string& id);

    // Into the first free slot (a used card's slot is freed then); a full hand logs and adds
    // nothing (false).
    bool AddCardView(CardView* cardView);
    void RemoveCardView(CardView* cardView);
    // The first free slot, or -1 (logged) when the hand is full.
    int GetMinimumAvailableIdx();
    bool HasEmptySlot();
    void UpdateCardDeckButton();
    void UpdateAllCardsOriginalPosition();

    // A played card: one use more, listed, and recorded in the saved run.
    void AddToUsedCard(Card& card);
    // The resume: each used card again in its replay form, the summon cards left out; all listed.
    void UseAllCardsWithoutMinionGen(const std::vector<std::string>& ids);
    void UseAllCardsFromIds(const std::vector<std::string>& ids);
    std::vector<std::string> GetMyCardsIdList() const;
    // A hand card per id while slots are free.
    void RestoreMyCardsFromId(const std::vector<std::string>& ids);
    void BlockCards(bool value);
    void ActiveMinionGenCards(bool isAvailable);

    int AvailableCardsCount() const { return m_AvailableCardsCount; }
    int AvailableCardCount() const { return m_AvailableCardsCount; }
    void IncreaseAvailableCardsCount();
    void DecreaseAvailableCardsCount();
    void SetAvailableCardsCount(int count);
    int CardsCount() const { return m_CardsCount; }
    CardView* SlotCard(int slot) const;

    void OnCreated() override;
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        v("m_CardView", m_CardView);
        v("m_SlotTransform", m_SlotTransform);
        v("m_CardDeckView", m_CardDeckView);
        v("m_CardDeckButton", m_CardDeckButton);
        v("m_UsedCardView", m_UsedCardView);
        v("m_AvailableCardsCount", m_AvailableCardsCount);
    }

    std::vector<engine::Ref<CardView>> m_CardView;
    std::vector<engine::Ref<engine::RectTransform>> m_SlotTransform;
    engine::Ref<CardDeckView> m_CardDeckView;
    engine::Ref<CardDeckButton> m_CardDeckButton;
    engine::Ref<UsedCardView> m_UsedCardView;
    std::vector<std::shared_ptr<MiniCard>> m_UsedCardList;
    int m_AvailableCardsCount = 3;
    std::string m_CandidateCardPrefab = "CandidateCard";  // template name
    int m_CardsCount = 0;

private:
    void ListUsed(const Card& card);
    void Replay(const std::vector<std::string>& ids, bool skipMinionGen);
    static inline engine::Ref<CardManager> s_Instance;
};
