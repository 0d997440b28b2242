#pragma once
// The selection panel of a card in the lobby's collection (its equip and remove buttons). Here:
// what a card view drives; the collection screen completes it.
#include "battle/cards/Card.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class CardSelectionView : public engine::ComponentT<CardSelectionView> {
public:
    void Init(CardPtr card, int idx = -1);
    void Show(bool value);
    // Back to the offsets it had under its card.
    void RecoverTransform();

    template <class V>
    void Fields(V&) {}

    CardPtr m_Card;
    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::SceneObject> m_HomeParent;

private:
    bool m_Remembered = false;
    glm::vec2 m_AnchoredPosition{0.f}, m_SizeDelta{0.f};
};
