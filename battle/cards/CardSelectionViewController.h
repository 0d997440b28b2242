#pragma once
// The card choice between stages: three candidates from the player's deck to keep into the hand,
// use at once for their mana, or pass. Each full card gauge queues one choice; after a won stage
// the choices run one after another and the last one's end declares the stage cleared
// ("CLEAR_MINOR_STAGE"). The same screen offers the summon cards at the start of a fresh run.
#include <deque>
#include <string>
#include <vector>

#include "battle/cards/Card.h"
#include "battle/cards/CardManager.h"
#include "battle/hud/Notification.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/LocalizedText.h"
#include "foundation/views/VoView.h"

// The battle scene controller as the choice sees it: it opens the deck panel and takes a kept
// card into the hand. Without one the choice does both itself through the deck and the hand.
class ICardDeckHost {
public:
    virtual ~ICardDeckHost() = default;
    virtual void ShowCardDeck() = 0;
    virtual void InsertCardToDeck(CardView* cardView) = 0;
};

class CardSelectionViewController : public engine::ComponentT<CardSelectionViewController> {
public:
    // A choice of random cards from the deck.
    void Show();
    // A choice of the run-start summon cards.
    void ShowWithMinionGenCards();
    void Initialize();
    void PickRandomCards();
    void PickRandomMinionGenCards();
    void ShowCandidateCards();
    void Select(int idx);
    void DeselectAll();
    void HideAll();
    // The three buttons.
    void Decide();
    void UseCardImmediately();
    void Close();

    bool IsShowing() const;
    CardView* Candidate(int i) const;

    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        v("m_CardManager", m_CardManager);
        v("m_SlotTransform", m_SlotTransform);
        v("m_CandidateCardsRoot", m_CandidateCardsRoot);
        v("m_CanvasGroup", m_CanvasGroup);
        v("m_CardSelectionView", m_CardSelectionView);
        v("m_ButtonSelect", m_ButtonSelect);
        v("m_ButtonUseImmediately", m_ButtonUseImmediately);
        v("m_ButtonClose", m_ButtonClose);
        v("m_Notification", m_Notification);
        v("m_FullSlotMessage", m_FullSlotMessage);
    }

    engine::Ref<CardManager> m_CardManager;
    std::vector<engine::Ref<CardView>> m_CardView;
    std::vector<engine::Ref<engine::SceneObject>> m_SlotTransform;
    engine::Ref<engine::SceneObject> m_CandidateCardsRoot;
    engine::Ref<CardView> m_SelectedCard;
    int m_SelectIdx = -1;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<VoView> m_CardSelectionView;
    ICardDeckHost* m_BattleViewController = nullptr;
    engine::Ref<CardDeckWrapperView> m_CardDeckWrapperView;  // used without a scene controller
    engine::Ref<engine::Button> m_ButtonSelect, m_ButtonUseImmediately, m_ButtonClose;
    engine::Ref<Notification> m_Notification;
    engine::Ref<LocalizedText> m_FullSlotMessage;
    std::string m_CandidateCardPrefab = "CandidateCard";  // template name
    int m_CardsCount = 3;
    bool m_BlockDecide = false;
    bool m_BlockImmediateUse = false;
    std::deque<std::string> m_CardSelectionQueue;

private:
    void OnShowNext();
    void OpenDeck();
    void EndChoice(float fade, const std::function<void()>& then);
    bool HasAnyCandidate() const;
    engine::Sequence m_RevealSequence;
    bool m_Ending = false;  // a keep, use-now or close is running: the choice ends once
    bool m_Bound = false;
};
