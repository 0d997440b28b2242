#pragma once
// The use/remove panel of a card in the lobby's collection, driven by its card view: shown
// while the card is selected, with "use" for a storage card and "remove" for a deck card (the
// latter only while the deck keeps more than its minimum and the player has more than one card
// point). Both change the card's deck flag, save, and ask the collection to reload.
#include "battle/cards/Card.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

class CardSelectionView : public engine::ComponentT<CardSelectionView> {
public:
    // Wires the use and remove buttons to this panel (each copy of a tile to its own).
    void OnCreated() override;
    void Init(CardPtr card, int idx = -1);
    void Show(bool value);
    bool canActivateDisarm() const;
    // Back to the offsets it had under its card.
    void RecoverTransform();
    // The use button: the card goes into the deck.
    void Equip();
    // The remove button: the card goes to storage.
    void Disarm();

    template <class V>
    void Fields(V& v) {
        v("m_RectTransform", m_RectTransform);
        v("m_UseButton", m_UseButton);
        v("m_DisarmButton", m_DisarmButton);
        v("m_DestroyButton", m_DestroyButton);
    }

    CardPtr m_Card;
    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::Button> m_UseButton, m_DisarmButton, m_DestroyButton;

private:
    bool m_IsInit = false;
    glm::vec2 m_AnchoredPosition{0.f}, m_SizeDelta{0.f};
};
