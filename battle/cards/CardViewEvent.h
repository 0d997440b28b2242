#pragma once
// The touch handling of a hand or candidate card. A hand card is dragged up out of the deck panel
// and let go: above the panel's line with the mana it costs it is played, otherwise it flies back
// to its slot. A candidate is only pressed (it is then selected in the card choice).
#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardView.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"


class CardViewEvent : public engine::ComponentT<CardViewEvent>,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IDragHandler {
public:
    enum class State { READY_TO_USE = 0, CANCEL = 1 };
    static constexpr float m_Duration = 0.2f;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    // Back home (CANCEL) or played and gone (READY_TO_USE; played only with `useCard`), between
    // "CARD_RETURN_START" and "CARD_RETURN_FINISH".
    void ReturnToSlot(bool useCard);
    void ReturnToSlotImmediately();
    void Block(bool value) { m_IsBlocked = value; }
    bool IsBlocked() const { return m_IsBlocked; }
    void SetState(State s) { m_State = s; }
    const glm::vec3& OriginalPosition() const { return m_OriginalPosition; }
    void SetOriginalPosition(const glm::vec3& p) { m_OriginalPosition = p; }
    void SetCardDeckView(CardDeckView* deck);
    // Ready when the card's y (canvas points) is above the panel's line and the mana covers it.
    bool IsReadyAt(float y) const;
    // The line in canvas points: the panel's height on the 1920-high reference canvas, scaled
    // with the canvas height (never the window's pixels).
    static float DropLine(float canvasHeight, float panelHeight) { return canvasHeight / 1920.f * panelHeight; }

    void OnCreated() override;
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        v("m_CardView", m_CardView);
        v("m_CardDeckView", m_CardDeckView);
        v("m_Scale", m_Scale);
        v("m_PdsValue", m_PdsValue);
        v("m_PsValue", m_PsValue);
    }

    State m_State = State::CANCEL;
    engine::Ref<CardView> m_CardView;
    engine::Ref<CardDeckView> m_CardDeckView;
    engine::Ref<engine::RectTransform> m_RectTransform;
    glm::vec3 m_OriginalPosition{0.f};
    bool m_IsBlocked = false;
    float m_Scale = 1.5f;
    float m_PdsValue = 1.621657f;
    float m_PsValue = 1.8f;
    glm::vec3 m_OriginalScale{1.f};
    glm::vec3 m_SelectionScale{1.5f}, m_PickDeselectionScale{1.621657f}, m_PickSelectionScale{1.8f};

private:
    void ScaleTo(const glm::vec3& scale);
    bool m_ScaleReady = false;  // the scale tween last asked for the ready scale
};
