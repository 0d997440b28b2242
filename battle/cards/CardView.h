#pragma once
// The view of one card: the battle hand, the card choice's candidates, the used-card list, the
// lobby's collection and the shop's reveal all show cards through it. Every part (title,
// description, picture, grade frame, price, outline, selection panel) is optional.
#include <string>
#include <vector>

#include "battle/cards/Card.h"
#include "battle/cards/CardSelectionView.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class CardManager;
class CardViewEvent;

class CardView : public engine::ComponentT<CardView> {
public:
    static constexpr float m_Duration = 0.2f;

    void Init(CardPtr card) { Init(std::move(card), -1); }
    void Init(CardPtr card, int idx);
    // Tints the card and makes it ignore touches (or the reverse).
    void Block(bool value);
    void CheckAvailability();
    // The hero's mana covers the price; without a hero (lobby, shop) nothing is asked.
    bool HasEnoughMana() const;
    void Select() { ActiveOutline(true); }
    void Deselect() { ActiveOutline(false); }
    void ActiveOutline(bool value);
    // Plays the card: its effect, its use recorded; from the hand (`inCardDeck`) it leaves the
    // hand, from the card choice it ends the return bracket.
    void Use(bool inCardDeck);
    // A candidate is kept: it becomes the player's and counts one use.
    void Decide();
    void ReturnToSlot(bool value);
    void ReturnToSlotImmediately();
    void FadeOutAlpha(float seconds);
    void FadeInAlpha(float seconds);
    void FadeOut(float seconds);
    void FadeIn(float seconds);

    CardPtr GetCard() const { return m_Card; }
    CardViewEvent* Event() const;
    int Idx = 0;
    bool IsUsed() const { return m_IsUsed; }
    bool IsMine() const { return m_IsMine; }
    void SetMine(bool value) { m_IsMine = value; }
    void SetCardManager(CardManager* manager);
    CardManager* Manager() const;

    void OnCreated() override;

    template <class V>
    void Fields(V& v) {
        v("m_RectTransform", m_RectTransform);
        v("m_CanvasGroup", m_CanvasGroup);
        v("m_UseSelectionBorder", m_UseSelectionBorder);
        v("m_Title", m_Title);
        v("m_Description", m_Description);
        v("m_CardImage", m_CardImage);
        v("m_CardBorder", m_CardBorder);
        v("m_CardIcon", m_CardIcon);
        v("m_PriceText", m_PriceText);
        v("m_Outline", m_Outline);
        v("m_Uniqueness", m_Uniqueness);
        // Listed so that a copied card points at its own panel, not the template's.
        v("m_CardSelection", m_CardSelection);
    }

    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    CardPtr m_Card;
    engine::Ref<CardViewEvent> m_CardViewEvent;
    int m_Idx = -1;
    bool m_IsUsed = true;
    bool m_IsMine = false;
    bool m_UseSelectionBorder = false;
    engine::Ref<CardManager> m_CardManager;
    engine::Ref<CardSelectionView> m_CardSelection;
    engine::Ref<engine::Text> m_Title, m_Description;
    engine::Ref<engine::Image> m_CardImage, m_CardBorder, m_CardIcon;
    engine::Ref<engine::Text> m_PriceText;
    // The outline: a frame drawn around the card, shown while it is selected.
    engine::Ref<engine::SceneObject> m_Outline;
    glm::vec3 m_OriginalPosition{0.f};
    std::vector<std::string> m_Uniqueness;  // grade frames, by grade

private:
    engine::Routine FadeMix(float seconds, bool out);
};
