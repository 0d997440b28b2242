/*
 * Touches on a card are turned into either a choice or a play. A card that is not yet the player's
 * only reports its index and shrinks while pressed. An owned card follows the pointer, and OnDrag
 * keeps m_State up to date. On release, ReturnToSlot reads that state and either sends the card
 * back or plays it through CardView::Use. Each return is framed by CARD_RETURN_START and
 * CARD_RETURN_FINISH.
 */
#include "battle/cards/CardViewEvent.h"

#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardView.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Haptics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "foundation/EventManager.h"
#include "foundation/ScreenNotices.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"

using namespace engine;

namespace {
Routine WaitForRectThenReturn(Ref<CardViewEvent> self) {
    // Waits at least one frame even when the rectangle is already there, and stops waiting if the
    // handler goes away. The card is then placed directly, with no tween and no return events.
    do {
        co_await NextFrame{};
    } while (self && !self->m_RectTransform);
    if (!self) co_return;
    Transform& t = self->Owner().GetTransform();
    t.SetPosition(self->OriginalPosition());
    t.SetLocalScale(self->m_OriginalScale);
}
}  // namespace

void CardViewEvent::OnCreated() {
    if (!m_CardView) m_CardView.Reset(GetComponent<CardView>());
    if (!m_RectTransform) m_RectTransform.Reset(GetComponent<RectTransform>());
}

void CardViewEvent::StartUp() {
    m_OriginalScale = glm::vec3(1.f);
    m_SelectionScale = glm::vec3(m_Scale);
    m_PickDeselectionScale = glm::vec3(m_PdsValue);
    m_PickSelectionScale = glm::vec3(m_PsValue);
}

void CardViewEvent::SetCardDeckView(CardDeckView* deck) { m_CardDeckView.Reset(deck); }

// Both conditions must hold, so a card above the line without enough mana is not ready. A missing
// deck counts as height 0, and a pointer exactly on the line is not above it.
bool CardViewEvent::IsReadyAt(float y) const {
    CardDeckView* deck = m_CardDeckView.Get();
    float height = deck ? deck->Height() : 0.f;
    float line = DropLine(Canvas::ScreenSize().y, height);
    CardView* view = m_CardView.Get();
    return y > line && view && view->HasEnoughMana();
}

// Scale tweens belong to this handler and moves to the object, so a new scale never stops a
// return move (whose end closes the return bracket).
void CardViewEvent::ScaleTo(const glm::vec3& scale) {
    Tweens::Kill(this);
    Tweens::Scale(Owner(), scale, m_Duration).SetEase(Ease::OutExpo).SetTarget(this);
}

void CardViewEvent::OnPointerDown(PointerEventData&) {
    if (m_IsBlocked) return;
    CardView* view = m_CardView.Get();
    if (!view) return;
    if (SoundManager* s = SoundManager::Instance()) s->PlayUIEffect("card_click");
    if (!view->IsMine()) {
        // The index tells the listeners which candidate was touched. No drag follows, because
        // OnDrag ignores cards that are not the player's.
        EventManager::Instance().Broadcast("CARD_SELECTION_SELECT", BoxedValue(view->Idx));
        ScaleTo(m_PickSelectionScale);
        return;
    }
    EventManager::Instance().Broadcast("TUTORIAL_HIDE_VIEW");
    if (CardManager* manager = view->Manager()) manager->UpdateAllCardsOriginalPosition();
    // Matches the original scale, so the first drag that makes the card ready starts the scale
    // tween.
    m_ScaleReady = false;
}

void CardViewEvent::OnDrag(PointerEventData& eventData) {
    if (m_IsBlocked) return;
    CardView* view = m_CardView.Get();
    if (!view || !view->IsMine()) return;
    Transform& t = Owner().GetTransform();
    glm::vec3 p = t.Position();
    // Only x and y follow the pointer; z keeps the card's depth.
    t.SetPosition({eventData.position.x, eventData.position.y, p.z});
    bool ready = IsReadyAt(eventData.position.y);
    // Stored on each drag event, because the release itself does not test the position again.
    m_State = ready ? State::READY_TO_USE : State::CANCEL;
    // One tween per change of state: a drag event comes every frame.
    if (ready != m_ScaleReady) {
        m_ScaleReady = ready;
        ScaleTo(ready ? m_SelectionScale : m_OriginalScale);
    }
}

void CardViewEvent::OnPointerUp(PointerEventData&) {
    if (m_IsBlocked) return;
    CardView* view = m_CardView.Get();
    if (!view) return;
    if (!view->IsMine()) {
        ScaleTo(m_PickDeselectionScale);
        return;
    }
    // Too little mana makes IsReadyAt false, so a drop above the line also ends as CANCEL, and
    // this is where the player learns the reason.
    if (m_State == State::CANCEL && !view->HasEnoughMana()) {
        ScreenNotices::ShowToastWithLocalizedKey("INGAME_CARD_NOT_ENOUGH_MANA", 1.f);
        if (SoundManager* s = SoundManager::Instance()) s->PlayUIEffect("card_invalid");
        if (StaticParams::GetValue("VIBRATION", BoxedValue(true)).AsBool()) Haptics::Failure();
    }
    ReturnToSlot(true);
}

// Handles both endings of a drag. A cancelled card glides back over m_Duration. A ready card is
// hidden, gets its scale back at once and moves with duration 0. With useCard false a ready card
// is put away in the same way but not played.
void CardViewEvent::ReturnToSlot(bool useCard) {
    EventManager::Instance().Broadcast("CARD_RETURN_START");
    // Scale tweens are registered under this handler and moves under the object, so both targets
    // are stopped before new ones start.
    Tweens::Kill(this);
    Tweens::Kill(&Owner());
    float duration = m_Duration;
    if (m_State == State::CANCEL) {
        Tweens::Scale(Owner(), m_OriginalScale, m_Duration).SetEase(Ease::OutExpo).SetTarget(this);
    } else {
        Owner().SetActive(false);
        Owner().GetTransform().SetLocalScale(m_OriginalScale);
        duration = 0;
        if (useCard) {
            CardView* view = m_CardView.Get();
            // Read before Use, which takes the view out of the hand. A card with price 3 sends
            // MANA_USE with 3, and a view without a card sends 0.
            int price = view && view->GetCard() ? view->GetCard()->Price : 0;
            if (view) view->Use(true);
            EventManager::Instance().Broadcast("USE_CARD", BoxedValue(1));
            EventManager::Instance().Broadcast("MANA_USE", BoxedValue(price));
        }
    }
    m_ScaleReady = false;
    // The move ends the bracket; it runs in game time even with the card put away.
    Tweens::Move(Owner(), m_OriginalPosition, duration)
        .SetEase(Ease::OutExpo)
        .OnComplete([] { EventManager::Instance().Broadcast("CARD_RETURN_FINISH"); });
}

// The routine gets a Ref, so it can notice between frames that the handler is gone.
void CardViewEvent::ReturnToSlotImmediately() { StartRoutine(WaitForRectThenReturn(Ref<CardViewEvent>(this))); }
