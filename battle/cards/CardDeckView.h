#pragma once
// The deck panel that slides up from the bottom with the hand on it, the full-screen layer
// around it, the HUD button that opens it, the list of cards used in the run, the animated hand
// of the drag tutorial and the dot markers.
#include <memory>
#include <vector>

#include "battle/cards/Card.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/views/VoView.h"

class CardManager;

// Marker components: a dot of the deck panel, and the parts of the dots' view.
class AvailableCard : public engine::ComponentT<AvailableCard> {};
class AvailableCardDot : public engine::ComponentT<AvailableCardDot> {};
class AvailableCardsCountView : public engine::ComponentT<AvailableCardsCountView> {};

class CardDeckView : public engine::ComponentT<CardDeckView, VoSlideView> {
public:
    float Height() const { return m_Height; }
    // Places a hand card under the panel's card list.
    void AddCardView(engine::SceneObject& cardView);
    // Dot i (from 1) lit while n >= i.
    void SetCount(int n);
    // After the slide view's start: the dots, the height and the two slide ends (in the slide
    // view's anchored space) from where the panel stands now.
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        VoSlideView::Fields(v);
        v("m_CardList", m_CardList);
        v("slideHeight", slideHeight);
    }

    std::vector<engine::Ref<AvailableCard>> m_Dots;
    engine::Ref<engine::SceneObject> m_CardList;
    float m_Height = 0;
    float slideHeight = 0;
};

class CardDeckWrapperView : public engine::ComponentT<CardDeckWrapperView, VoView> {
public:
    // The touch layer on (it takes every press outside the panel, the joystick's too) and the
    // panel up, or both off.
    void Activate(bool value);
    void Toggle();
    // Bound to the touch layer: closes unless a card is on its way back.
    void CloseDeck();
    void BlockClose(bool value) { m_BlockClose = value; }
    bool IsOpen() const;

    void OnCreated() override;
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_CardDeckView", m_CardDeckView);
        v("m_TouchRecognizer", m_TouchRecognizer);
    }

    engine::Ref<CardDeckView> m_CardDeckView;
    engine::Ref<engine::Image> m_TouchRecognizer;
    bool m_BlockClose = false;

private:
    engine::Image* Recognizer();
    // Asked for last (the panel reports itself shown until its slide down has ended).
    bool m_IsOpen = false;
};

class CardDeckButton : public engine::ComponentT<CardDeckButton> {
public:
    void Toggle();
    // The cards-remain picture and pressable, or the empty picture and not.
    void NotifyRemaining(bool value);
    void UseTutorialBroadcaster(bool value) { m_UseTutorial = value; }
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        v("m_Button", m_Button);
        v("m_CardRemainSprite", m_CardRemainSprite);
        v("m_CardEmptySprite", m_CardEmptySprite);
        v("m_CardDeckWrapperView", m_CardDeckWrapperView);
        v("m_UseTutorial", m_UseTutorial);
    }

    engine::Ref<engine::Button> m_Button;
    std::string m_CardRemainSprite, m_CardEmptySprite;
    engine::Ref<CardDeckWrapperView> m_CardDeckWrapperView;
    bool m_UseTutorial = false;

private:
    bool m_Bound = false;
};

class UsedCardView : public engine::ComponentT<UsedCardView, VoView> {
public:
    void AddCard(const std::shared_ptr<MiniCard>& miniCard);
    void RemoveAll() {}
    // The base show; an empty list says so instead of being an empty panel.
    void Show(bool value) override;

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_Content", m_Content);
        v("m_EmptyNotice", m_EmptyNotice);
    }

    std::string m_MiniCardPrefab = "MiniCard";  // template name
    float m_RowHeight = 104;                      ///< [Units: canvas units] one line of the list
    engine::Ref<engine::SceneObject> m_Content;
    engine::Ref<engine::SceneObject> m_EmptyNotice;  // "no card used yet", shown while the list is empty
    engine::Ref<CardManager> m_CardManager;
};

// The drag tutorial's hand: moves to "DragDestination" in 1 s, over and over.
class DragCardGuide : public engine::ComponentT<DragCardGuide> {
public:
    void StartUp() override;
    engine::Ref<engine::SceneObject> m_Destination;
    engine::Tween m_Loop;
    template <class V>
    void Fields(V&) {}
};
