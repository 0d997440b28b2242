/*
 * Runs the card choice as a loop over broadcasts. CARD_SELECTION_ADD_QUEUE stores a choice;
 * CARD_SELECTION_SHOW takes one off the queue, builds the candidates, draws their cards and
 * reveals them. Select marks a candidate, and Decide, UseCardImmediately or Close ends the choice
 * through EndChoice, whose callback hides the screen and broadcasts CARD_SELECTION_SHOW again.
 * When that finds the queue empty, the stage is declared cleared. m_Ending lets one ending run per
 * choice, while the two block flags can outlast it.
 */
#include "battle/cards/CardSelectionViewController.h"

#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardView.h"
#include "battle/cards/CardViewEvent.h"
#include "battle/hud/Notification.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/LuDebugLog.h"
#include "foundation/ScreenNotices.h"
#include "foundation/SoundManager.h"

using namespace engine;

namespace {
const Color kFullHandColor = Color::FromRGBA8(255, 117, 95, 255);

void Broadcast(const char* key, const BoxedValue& value = {}) { EventManager::Instance().Broadcast(key, value); }

void Hide(Button* button) {
    if (!button) return;
    button->SetInteractable(false);
    button->Owner().SetActive(false);
}
}  // namespace

void CardSelectionViewController::OnCreated() {
    EventManager& bus = EventManager::Instance();
    bus.Listen("CARD_SELECTION_ADD_QUEUE", this, [this](const std::string&, const AnyRef&, const BoxedValue& v) {
        // A payload that is not text still queues a choice, as an empty string; OnShowNext drops
        // the entry unread, so only the number of entries counts.
        m_CardSelectionQueue.push_back(v.GetKind() == BoxedValue::Kind::Text ? v.AsText() : std::string());
        if (Notification* badge = m_Notification.Get()) badge->IncreaseCount();
    });
    bus.Listen("CARD_SELECTION_SHOW", this, [this](const std::string&, const AnyRef&, const BoxedValue&) { OnShowNext(); });
    bus.Listen("CARD_SELECTION_SELECT", this, [this](const std::string&, const AnyRef&, const BoxedValue& v) { Select(v.AsInt()); });
    // While a card travels back to its slot, both keeping and immediate use are refused.
    bus.Listen("CARD_RETURN_START", this, [this](const std::string&, const AnyRef&, const BoxedValue&) { m_BlockDecide = true; });
    bus.Listen("CARD_RETURN_FINISH", this, [this](const std::string&, const AnyRef&, const BoxedValue&) { m_BlockDecide = false; });
}

void CardSelectionViewController::StartUp() {
    // The slots set how many candidates are made; without slots the default of three stands.
    if (!m_SlotTransform.empty()) m_CardsCount = static_cast<int>(m_SlotTransform.size());
    // Bound at start: a scene sets the buttons after adding this component.
    if (m_Bound) return;
    // A repeated StartUp must not add the listeners again, or one press would run its action
    // twice.
    m_Bound = true;
    Ref<CardSelectionViewController> self(this);
    auto bind = [&](Button* b, void (CardSelectionViewController::*action)()) {
        if (b) b->onClick.AddPersistentListener([self, action] {
            if (self) (self.Get()->*action)();
        });
    };
    bind(m_ButtonSelect.Get(), &CardSelectionViewController::Decide);
    bind(m_ButtonUseImmediately.Get(), &CardSelectionViewController::UseCardImmediately);
    bind(m_ButtonClose.Get(), &CardSelectionViewController::Close);
}

void CardSelectionViewController::OnRemoved() {
    EventManager& bus = EventManager::Instance();
    // The handlers capture a bare this, so every key registered in OnCreated has to be listed here
    // too.
    for (const char* key : {"CARD_SELECTION_ADD_QUEUE", "CARD_SELECTION_SHOW", "CARD_SELECTION_SELECT", "CARD_RETURN_START",
                            "CARD_RETURN_FINISH"})
        bus.Unlisten(key, this);
}

bool CardSelectionViewController::IsShowing() const {
    VoView* screen = m_CardSelectionView.Get();
    return screen && screen->Owner().ActiveSelf();
}

// Null for an index out of range as well as for a slot whose candidate was dropped, so callers
// need one check only.
CardView* CardSelectionViewController::Candidate(int i) const {
    if (i < 0 || i >= static_cast<int>(m_CardView.size())) return nullptr;
    return m_CardView[static_cast<size_t>(i)].Get();
}

void CardSelectionViewController::OnShowNext() {
    // Reached after the last choice has ended, or at once when no choice was queued.
    if (m_CardSelectionQueue.empty()) {
        Broadcast("CLEAR_MINOR_STAGE");
        return;
    }
    m_CardSelectionQueue.pop_front();
    if (Notification* badge = m_Notification.Get()) badge->DecreaseCount();
    OpenDeck();
    Show();
    Broadcast("PLAYER_STOP_MOVING");
}

void CardSelectionViewController::OpenDeck() {
    // The scene controller takes precedence; the wrapper and the deck count are handled here only
    // when there is none.
    if (m_BattleViewController) {
        m_BattleViewController->ShowCardDeck();
        return;
    }
    if (CardDeckWrapperView* wrapper = m_CardDeckWrapperView.Get()) wrapper->Activate(true);
    CardManager* hand = m_CardManager.Get();
    if (hand && m_CardDeckWrapperView)
        if (CardDeckView* deck = m_CardDeckWrapperView.Get()->m_CardDeckView.Get()) deck->SetCount(hand->AvailableCardsCount());
}

void CardSelectionViewController::Show() {
    Initialize();
    PickRandomCards();
    ShowCandidateCards();
}

void CardSelectionViewController::ShowWithMinionGenCards() {
    Initialize();
    PickRandomMinionGenCards();
    ShowCandidateCards();
}

void CardSelectionViewController::Initialize() {
    // Destroys what the previous choice left behind. A kept card survives because Decide's
    // callback has already emptied its entry in this list.
    for (auto& ref : m_CardView)
        if (CardView* view = ref.Get()) Destroy(&view->Owner());
    m_CardView.clear();
    m_SelectedCard.Reset(nullptr);
    m_SelectIdx = -1;
    SceneObject* prefab = TemplateRegistry::Instance().Get(m_CandidateCardPrefab);
    // With no template the list stays empty, and ShowCandidateCards then skips the choice.
    if (!prefab) return;
    for (int i = 0; i < m_CardsCount; ++i) {
        SceneObject* copy = Instantiate(*prefab, m_CandidateCardsRoot.Get());
        CardView* view = copy ? copy->GetComponent<CardView>() : nullptr;
        if (!view) {
            // An empty entry keeps list index and slot index equal, which Candidate and Select
            // rely on.
            m_CardView.emplace_back();
            continue;
        }
        if (i < static_cast<int>(m_SlotTransform.size()))
            if (SceneObject* slot = m_SlotTransform[static_cast<size_t>(i)].Get())
                copy->GetTransform().SetPosition(slot->GetTransform().Position());
        view->SetCardManager(m_CardManager.Get());
        m_CardView.emplace_back(view);
    }
}

void CardSelectionViewController::PickRandomCards() {
    CardManager* hand = m_CardManager.Get();
    for (size_t i = 0; i < m_CardView.size(); ++i) {
        CardView* view = m_CardView[i].Get();
        if (!view) continue;
        CardPtr card = hand ? hand->PickRandomCard() : nullptr;
        if (card) {
            view->Init(card, static_cast<int>(i));
        } else {
            // The pool has nothing for this slot.
            Destroy(&view->Owner());
            // The entry is emptied but not erased, so the candidates after it keep their indices.
            m_CardView[i].Reset(nullptr);
        }
    }
}

// Works like PickRandomCards but draws from the run-start summon cards.
void CardSelectionViewController::PickRandomMinionGenCards() {
    CardManager* hand = m_CardManager.Get();
    for (size_t i = 0; i < m_CardView.size(); ++i) {
        CardView* view = m_CardView[i].Get();
        if (!view) continue;
        CardPtr card = hand ? hand->PickRandomMinionCard() : nullptr;
        if (card) {
            view->Init(card, static_cast<int>(i));
        } else {
            Destroy(&view->Owner());
            m_CardView[i].Reset(nullptr);
        }
    }
}

bool CardSelectionViewController::HasAnyCandidate() const {
    for (auto& ref : m_CardView)
        if (ref) return true;
    return false;
}

void CardSelectionViewController::ShowCandidateCards() {
    // The buttons start hidden and disabled: the reveal timeline makes them visible, and Select
    // decides which of them take presses.
    Hide(m_ButtonSelect.Get());
    Hide(m_ButtonUseImmediately.Get());
    Hide(m_ButtonClose.Get());
    // Opens the new choice to the buttons again; the ending of the previous one left this set.
    m_Ending = false;
    // A timeline still running from an earlier choice would show the buttons too early in this
    // one.
    if (m_RevealSequence.IsActive()) m_RevealSequence.Kill();
    // Nothing could be selected, so the screen closes and the next choice is requested. Each
    // request takes one entry off the queue, so a run of empty draws ends with the stage cleared.
    if (!HasAnyCandidate()) {
        LuDebugLog::LogWarning("CardSelectionViewController - the draw pool has no card to offer; the choice is skipped");
        if (VoView* screen = m_CardSelectionView.Get()) screen->Owner().SetActive(false);
        if (CardDeckWrapperView* wrapper = m_CardDeckWrapperView.Get()) wrapper->CloseDeck();
        Broadcast("CARD_SELECTION_SHOW");
        return;
    }
    if (VoView* screen = m_CardSelectionView.Get()) screen->Owner().SetActive(true);
    // EndChoice faded the group to 0, so it has to be made opaque before the screen is reused.
    if (CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(1);
    for (size_t i = 0; i < m_CardView.size(); ++i)
        if (CardView* view = m_CardView[i].Get()) {
            view->Idx = static_cast<int>(i);
            view->FadeOutAlpha(0);
        }
    CardManager* hand = m_CardManager.Get();
    // A full hand gets the close button in place of the select button, along with its own message
    // and colour. Without a hand the select button is shown, but Select leaves it disabled.
    bool full = hand && !hand->HasEmptySlot();
    Button* revealed = full ? m_ButtonClose.Get() : m_ButtonSelect.Get();
    if (LocalizedText* message = m_FullSlotMessage.Get()) {
        message->SetTextWithKey(full ? "INGAME_CARD_CLOSE_MESSAGE" : "INGAME_CARD_SELECT_MESSAGE");
        message->SetColor(full ? kFullHandColor : Color::White());
        message->Owner().SetActive(true);
    }
    // Each candidate's fade runs beside the timeline, so the buttons come at 1.6 s.
    Ref<CardSelectionViewController> self(this);
    Sequence s = Tweens::NewSequence();
    // The cards appear at 0.4, 0.8 and 1.2 s. Candidate is asked when the callback fires, so an
    // empty slot is passed over without fade or sound.
    for (int i = 0; i < 3; ++i)
        s.InsertCallback(0.4f * static_cast<float>(i + 1), [self, i] {
            if (!self) return;
            if (CardView* view = self->Candidate(i)) {
                view->FadeInAlpha(0.5f);
                if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect("card_appear");
            }
        });
    Ref<Button> use(m_ButtonUseImmediately.Get()), other(revealed);
    s.InsertCallback(1.6f, [use, other] {
        if (Button* b = use.Get()) b->Owner().SetActive(true);
        if (Button* b = other.Get()) b->Owner().SetActive(true);
    });
    s.SetTarget(this);
    m_RevealSequence = s;
}

void CardSelectionViewController::Select(int idx) {
    DeselectAll();
    CardView* view = Candidate(idx);
    if (!view) return;
    m_SelectIdx = idx;
    m_SelectedCard.Reset(view);
    view->Select();
    // Drawn above its neighbours, which its pick size overlaps (the candidates follow the slots
    // under their root, so a fixed index would not be the top).
    view->Owner().SetAsLastSibling();
    // Immediate use depends on mana and keeping on a free slot, so either can be open without the
    // other. Both conditions are tested again on the press, since they can change after the
    // selection.
    if (Button* b = m_ButtonUseImmediately.Get()) b->SetInteractable(view->HasEnoughMana());
    CardManager* hand = m_CardManager.Get();
    if (Button* b = m_ButtonSelect.Get()) b->SetInteractable(hand && hand->HasEmptySlot());
    // With a full hand and no candidate the mana covers, closing is the only way on: the
    // shown close button takes presses once a candidate is picked, like the others.
    if (Button* b = m_ButtonClose.Get()) b->SetInteractable(true);
}

void CardSelectionViewController::DeselectAll() {
    for (auto& ref : m_CardView)
        if (CardView* view = ref.Get()) view->Deselect();
}

void CardSelectionViewController::HideAll() {
    for (auto& ref : m_CardView)
        if (CardView* view = ref.Get()) view->FadeOutAlpha(0);
}

void CardSelectionViewController::EndChoice(float fade, const std::function<void()>& then) {
    Sequence s = Tweens::NewSequence();
    // Without a canvas group an equal pause stands in for the fade, so the follow-up runs after
    // the same time.
    if (CanvasGroup* group = m_CanvasGroup.Get()) s.Append(Tweens::Fade(*group, 0.f, fade));
    else s.AppendInterval(fade);
    s.AppendCallback(then);
    s.SetTarget(this);
}

void CardSelectionViewController::UseCardImmediately() {
    if (m_BlockDecide || m_BlockImmediateUse || m_Ending) return;
    CardView* view = m_SelectedCard.Get();
    if (!view || !view->GetCard()) return;
    if (!view->HasEnoughMana()) {
        // A hand card may have spent the mana since the card was selected.
        ScreenNotices::ShowToastWithLocalizedKey("INGAME_CARD_NOT_ENOUGH_MANA", 1.f);
        return;
    }
    m_Ending = true;
    m_BlockImmediateUse = true;
    // Read before Use, so the mana broadcast does not depend on what the view does with its card.
    int price = view->GetCard()->Price;
    view->Use(false);
    Broadcast("USE_CARD", BoxedValue(1));
    Broadcast("MANA_USE", BoxedValue(price));
    Ref<CardSelectionViewController> self(this);
    EndChoice(0.25f, [self] {
        if (!self) return;
        if (VoView* screen = self->m_CardSelectionView.Get()) screen->Owner().SetActive(false);
        Broadcast("CARD_SELECTION_SHOW");
        // The broadcast may have started the next choice or cleared the stage, so the controller
        // is checked again before it is touched.
        if (!self) return;
        if (CardManager* hand = self->m_CardManager.Get()) hand->UpdateCardDeckButton();
        // The next choice resets m_Ending at once, so this block goes on refusing use and keep for
        // another 0.25 s, about half a second after the press in all.
        Tweens::Delay(0.25f).OnComplete([self] {
            if (self) self->m_BlockImmediateUse = false;
        });
    });
}

void CardSelectionViewController::Decide() {
    if (m_BlockDecide || m_BlockImmediateUse || m_Ending) return;
    CardView* view = m_SelectedCard.Get();
    CardManager* hand = m_CardManager.Get();
    if (!view || !view->GetCard() || !hand || !hand->HasEmptySlot()) return;
    m_Ending = true;
    // Not lifted when this choice ends: this class clears it only on CARD_RETURN_FINISH.
    m_BlockDecide = true;
    view->Decide();
    // The card joins the hand now, before the fade, and by one route only; taking both would
    // insert it twice.
    if (m_BattleViewController) m_BattleViewController->InsertCardToDeck(view);
    else hand->AddCardView(view);
    Ref<CardSelectionViewController> self(this);
    Ref<CardView> kept(view);
    EndChoice(0.5f, [self, kept] {
        if (!self) return;
        if (VoView* screen = self->m_CardSelectionView.Get()) screen->Owner().SetActive(false);
        // Must happen before the broadcast below: the next choice's Initialize destroys whatever
        // is still listed, and that would include the card just kept.
        for (auto& ref : self->m_CardView)
            if (ref.Get() == kept.Get()) ref.Reset(nullptr);
        if (CardView* card = kept.Get()) {
            // The view leaves its candidate state and goes to its hand slot before its
            // availability is checked.
            card->Deselect();
            card->FadeInAlpha(0);
            card->ReturnToSlot(false);
            card->CheckAvailability();
        }
        Broadcast("CARD_SELECTION_SHOW");
    });
}

void CardSelectionViewController::Close() {
    // Passing changes neither hand nor mana, so only a running ending stops it, not the block
    // flags. The candidates stay listed until the next Initialize destroys them.
    if (m_Ending) return;
    m_Ending = true;
    Ref<CardSelectionViewController> self(this);
    EndChoice(0.5f, [self] {
        if (!self) return;
        if (VoView* screen = self->m_CardSelectionView.Get()) screen->Owner().SetActive(false);
        Broadcast("CARD_SELECTION_SHOW");
    });
}
