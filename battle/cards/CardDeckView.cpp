/*
 * Runs the card deck on the battle screen: a button toggles the wrapper, and the wrapper shows or
 * hides the sliding panel together with a touch layer that closes it. Closing goes through
 * CloseDeck, which refuses while a card is on its way back, as told by two bus events. The
 * used-card list and the drag guide stand apart from that path: one stacks display copies of
 * played cards in rows, the other loops a move towards the drag target.
 */
#include "battle/cards/CardDeckView.h"

#include "battle/cards/CardManager.h"
#include "battle/cards/CardView.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/EventManager.h"

using namespace engine;

// ---------------------------------------------------------------- panel

void CardDeckView::StartUp() {
    VoSlideView::StartUp();
    // Cleared first so that a repeated start does not list the dots twice.
    m_Dots.clear();
    std::vector<AvailableCard*> dots = Owner().GetComponentsInChildren<AvailableCard>(true);
    for (AvailableCard* d : dots) m_Dots.emplace_back(d);
    RectTransform* rt = rectTransform();
    if (!rt) return;
    m_Height = rt->Size().y;
    float y = rt->AnchoredPosition().y;
    // The position set in the scene is one end of the slide. With y at 100 and a slide height of
    // 300, the panel runs between 100 and 400 when activation slides it up, otherwise between -200
    // and 100.
    if (m_SlideUpWithActivation) {
        m_SlideUpEndValue = y + slideHeight;
        m_SlideDownEndValue = y;
    } else {
        m_SlideUpEndValue = y;
        m_SlideDownEndValue = y - slideHeight;
    }
}

void CardDeckView::AddCardView(SceneObject& cardView) {
    SceneObject* list = m_CardList.Get();
    cardView.SetParent(list ? list : &Owner(), true);
}

void CardDeckView::SetCount(int n) {
    // Dot i counts from 0, so n = 2 lights the first two dots, and 0 or less hides them all.
    for (size_t i = 0; i < m_Dots.size(); ++i)
        if (AvailableCard* dot = m_Dots[i].Get()) dot->Owner().SetActive(n >= static_cast<int>(i) + 1);
}

// ---------------------------------------------------------------- wrapper

void CardDeckWrapperView::OnCreated() {
    VoView::OnCreated();
    EventManager& bus = EventManager::Instance();
    bus.Listen("CARD_RETURN_START", this, [this](const std::string&, const AnyRef&, const BoxedValue&) { BlockClose(true); });
    bus.Listen("CARD_RETURN_FINISH", this, [this](const std::string&, const AnyRef&, const BoxedValue&) {
        // The block must be lifted first, or CloseDeck would return without closing.
        BlockClose(false);
        CloseDeck();
    });
    // This listener is not taken off in OnRemoved as the bus ones are, so it holds a reference and
    // checks it before use.
    Ref<CardDeckWrapperView> self(this);
    m_OnTouch.AddPersistentListener([self] {
        if (self) self->CloseDeck();
    });
}

void CardDeckWrapperView::OnRemoved() {
    EventManager& bus = EventManager::Instance();
    bus.Unlisten("CARD_RETURN_START", this);
    bus.Unlisten("CARD_RETURN_FINISH", this);
}

Image* CardDeckWrapperView::Recognizer() {
    if (!m_TouchRecognizer) m_TouchRecognizer.Reset(GetComponent<Image>());
    return m_TouchRecognizer.Get();
}

bool CardDeckWrapperView::IsOpen() const { return m_IsOpen; }

void CardDeckWrapperView::Activate(bool value) {
    // Does not look at the block itself; closing on a user's action should go through CloseDeck.
    m_IsOpen = value;
    if (Image* layer = Recognizer()) layer->SetEnabled(value);
    if (CardDeckView* deck = m_CardDeckView.Get()) deck->Show(value);
}

void CardDeckWrapperView::Toggle() {
    if (IsOpen()) CloseDeck();
    else Activate(true);
}

void CardDeckWrapperView::CloseDeck() {
    if (m_BlockClose) return;
    Activate(false);
}

// ---------------------------------------------------------------- button

// Bound at start: a scene sets the button after adding this component.
void CardDeckButton::StartUp() {
    // A second listener would make one click toggle twice, opening and closing the deck at once.
    if (m_Bound) return;
    m_Bound = true;
    if (Button* b = m_Button.Get()) {
        Ref<CardDeckButton> self(this);
        b->onClick.AddPersistentListener([self] {
            if (self) self->Toggle();
        });
    }
}

void CardDeckButton::Toggle() {
    if (CardDeckWrapperView* wrapper = m_CardDeckWrapperView.Get()) wrapper->Toggle();
    if (!m_UseTutorial) return;
    // Cleared before the broadcasts, so the tutorial step runs once even if a listener leads back
    // to Toggle.
    m_UseTutorial = false;
    EventManager::Instance().Broadcast("TUTORIAL_HIDE_VIEW");
    EventManager::Instance().Broadcast("TUTORIAL_SHOW_DRAG_CARD");
}

void CardDeckButton::NotifyRemaining(bool value) {
    Button* b = m_Button.Get();
    if (!b) return;
    if (Image* img = b->image()) img->SetSprite(value ? m_CardRemainSprite : m_CardEmptySprite);
    b->SetInteractable(value);
}

// ---------------------------------------------------------------- used cards

void UsedCardView::Show(bool value) {
    VoView::Show(value);
    if (SceneObject* notice = m_EmptyNotice.Get()) {
        SceneObject* content = m_Content.Get();
        // The notice shows only while the view is open and holds no cards; a missing content
        // object counts as empty.
        notice->SetActive(value && (!content || content->ChildCount() == 0));
    }
}

void UsedCardView::AddCard(const std::shared_ptr<MiniCard>& miniCard) {
    SceneObject* prefab = TemplateRegistry::Instance().Get(m_MiniCardPrefab);
    SceneObject* content = m_Content.Get();
    if (!prefab) return;
    SceneObject& parent = content ? *content : Owner();
    // Counted before the copy joins the parent, so the first card gets row 0. With a row height of
    // 50 the third card sits at -100 and the content grows to 150.
    int row = static_cast<int>(parent.ChildCount());
    SceneObject* copy = Instantiate(*prefab, &parent);
    if (!copy) return;
    if (SceneObject* notice = m_EmptyNotice.Get()) notice->SetActive(false);
    copy->GetTransform().SetLocalScale(glm::vec3(1.f));
    // One line per card, top down, in order of use.
    if (auto* rt = copy->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0, -m_RowHeight * static_cast<float>(row)});
    // Only a real content object is resized; when the cards fall back to this view's own object,
    // its size is left alone.
    if (auto* box = parent.GetComponent<RectTransform>(); box && content)
        box->SetSizeDelta({box->SizeDelta().x, m_RowHeight * static_cast<float>(row + 1)});
    if (CardView* view = copy->GetComponent<CardView>()) {
        view->SetCardManager(m_CardManager.Get());
        view->Init(miniCard);
    }
}

// ---------------------------------------------------------------- drag guide

void DragCardGuide::StartUp() {
    // A destination set beforehand wins over the search by name.
    if (!m_Destination) m_Destination.Reset(FindActiveObject("DragDestination"));
    SceneObject* destination = m_Destination.Get();
    if (!destination) return;
    // The target position is read once here, so the guide does not follow a destination that moves
    // later. A loop count of -1 repeats without end, from the starting point each time.
    m_Loop = Tweens::Move(Owner(), destination->GetTransform().Position(), 1.f)
                 .SetEase(Ease::OutSine)
                 .SetLoops(-1, LoopType::Restart)
                 .SetTarget(&Owner());
}
