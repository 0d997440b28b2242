/*
 * One card's data is bound to its widgets here, and the card's state changes are shown on them.
 * Init binds the card, after which Block, ActiveOutline and the fades alter how it looks. Touch
 * blocking and the return to the slot are handed to the CardViewEvent, which calls back into Use
 * when a card is dropped to be played. Use runs the card's effect and then reports it to the
 * CardManager. Most widget references may be null, and each is checked before use.
 */
#include "battle/cards/CardView.h"

#include "battle/cards/CardEffectTarget.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardSelectionView.h"
#include "battle/cards/CardViewEvent.h"
#include "battle/hud/ManaGauge.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Culture.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventManager.h"
#include "foundation/LuDebugLog.h"
#include "foundation/SoundManager.h"

using namespace engine;

namespace {
const Color kBlockedTint{0.627451f, 0.627451f, 0.627451f, 1.f};
}

void CardView::OnCreated() {
    // References that are already set are kept; only the missing ones are looked up on this
    // object.
    if (!m_RectTransform) m_RectTransform.Reset(GetComponent<RectTransform>());
    if (!m_CanvasGroup) m_CanvasGroup.Reset(GetComponent<CanvasGroup>());
    // A copied card finds its own drag handler (the copy's reference would be the template's).
    if (CardViewEvent* own = GetComponent<CardViewEvent>()) m_CardViewEvent.Reset(own);
    if (!m_CardImage) m_CardImage.Reset(GetComponent<Image>());
    m_OriginalPosition = Owner().GetTransform().Position();
}

CardViewEvent* CardView::Event() const { return m_CardViewEvent.Get(); }
CardManager* CardView::Manager() const { return m_CardManager.Get(); }
void CardView::SetCardManager(CardManager* manager) { m_CardManager.Reset(manager); }

// A null card is stored too, but the widgets then keep their former content and the object is not
// activated. The parameter is moved from, so everything below reads m_Card.
void CardView::Init(CardPtr card, int idx) {
    m_Idx = idx;
    m_Card = std::move(card);
    m_IsUsed = false;
    if (!m_Card) return;
    if (Image* icon = m_CardIcon.Get()) {
        if (m_Card->Icon.empty()) {
            icon->SetSprite("");
            // Alpha 0 hides the icon while it has no picture.
            icon->SetColor(Color(1, 1, 1, 0));
        } else {
            icon->SetSprite(m_Card->Icon);
            icon->SetColor(Color::White());
        }
    }
    if (Image* border = m_CardBorder.Get()) {
        auto grade = static_cast<size_t>(m_Card->Uniqueness);
        // A grade outside the list leaves the frame as it was: with four frames, grades 0 to 3
        // pick one and grade 4 is skipped.
        if (m_Card->Uniqueness >= 0 && grade < m_Uniqueness.size()) border->SetSprite(m_Uniqueness[grade]);
    }
    // Brings back a view that was put away earlier, for example by a tile that had no card.
    Owner().SetActive(true);
    if (Text* t = m_Title.Get()) t->SetText(m_Card->Name);
    if (Text* t = m_Description.Get()) t->SetText(m_Card->Description);
    if (Text* t = m_PriceText.Get()) t->SetText(Culture::Current().FormatNumber(m_Card->Price, "N0"));
    if (CardSelectionView* selection = m_CardSelection.Get()) selection->Init(m_Card, idx);
}

void CardView::Block(bool value) {
    // Touches are switched before the image check, so a view without a card image is still
    // blocked, only without the tint.
    if (CardViewEvent* e = Event()) e->Block(value);
    if (!m_CardImage) return;
    Color tint = value ? kBlockedTint : Color::White();
    if (Text* t = m_Description.Get()) t->SetColor(tint);
    if (Text* t = m_Title.Get()) t->SetColor(tint);
    if (Image* i = m_CardBorder.Get()) i->SetColor(tint);
    // Both tints are opaque, so colouring an icon without a picture would undo the alpha 0 from
    // Init.
    if (Image* i = m_CardIcon.Get(); i && m_Card && !m_Card->Icon.empty()) i->SetColor(tint);
    if (Image* i = m_CardImage.Get()) i->SetColor(tint);
}

void CardView::CheckAvailability() {
    // Outside the battle nothing answers for the minions, and nothing is blocked.
    if (!m_Card || !ICardEffectTarget::Current()) return;
    // The result goes in both directions, so a card that has become available again loses its tint
    // and takes touches.
    Block(!m_Card->IsAvailable());
}

bool CardView::HasEnoughMana() const {
    ICardEffectTarget* actors = ICardEffectTarget::Current();
    if (!actors || !m_Card) return true;
    ManaGauge* gauge = actors->PlayerManaGauge();
    // A price equal to the gauge's value is enough. An effect target without a gauge counts as too
    // little mana, unlike having no target at all.
    return gauge && gauge->Value() >= m_Card->Price;
}

// Works in one of two ways: a plain outline object is switched on and off, or the selection panel
// is moved out of the card and back. While selected, the panel is no longer a child of the card,
// so hiding the card does not hide the panel; a call with false puts it back.
void CardView::ActiveOutline(bool value) {
    if (!m_UseSelectionBorder) {
        if (SceneObject* outline = m_Outline.Get()) outline->SetActive(value);
        return;
    }
    CardSelectionView* selection = m_CardSelection.Get();
    if (!selection) return;
    SceneObject& panel = selection->Owner();
    panel.SetActive(true);
    selection->Show(value);
    if (value) {
        // Drawn above the list: under the card's fourth ancestor, outside the list's clipping.
        SceneObject* ancestor = &Owner();
        // Stops early at the root when the card has fewer than four ancestors.
        for (int i = 0; i < 4 && ancestor->Parent(); ++i) ancestor = ancestor->Parent();
        if (RectTransform* rt = panel.GetComponent<RectTransform>()) rt->SyncChain();
        // Its place carried up the chain by the local positions alone: a tile that was just
        // pressed is still shrunk for a moment, and the panel must not keep that offset.
        glm::vec3 place = panel.GetTransform().LocalPosition();
        // Adds the positions of the card and its parents up to, but not including, the new parent.
        // A panel at y -50 in a card at 0, a tile at -300 and a content at 120 comes to -230 if
        // the rest are 0.
        for (SceneObject* o = &Owner(); o && o != ancestor; o = o->Parent()) place += o->GetTransform().LocalPosition();
        // The new parent is set first, because the local position on the next line is relative to
        // it.
        panel.SetParent(ancestor, false);
        panel.GetTransform().SetLocalPosition(place);
    } else {
        panel.SetParent(&Owner(), true);
        selection->RecoverTransform();
    }
    panel.GetTransform().SetLocalScale(glm::vec3(1.f));
}

void CardView::Use(bool inCardDeck) {
    if (SoundManager* s = SoundManager::Instance()) s->PlayPlayerEffect("card_use", -1, true);
    // The effect runs before the manager is looked up, so without a manager the effect has still
    // happened, but the use is not recorded and no ending follows.
    if (m_Card) m_Card->Use(false);
    CardManager* manager = m_CardManager.Get();
    if (!manager) {
        LuDebugLog::LogError("CardView의 인스턴스에 CardManager가 할당 되지 않음");
        return;
    }
    if (m_Card) manager->AddToUsedCard(*m_Card);
    // For a card from the hand the closing event comes from the move in
    // CardViewEvent::ReturnToSlot, so only the other path sends it here.
    if (inCardDeck) manager->RemoveCardView(this);
    else EventManager::Instance().Broadcast("CARD_RETURN_FINISH");
}

void CardView::Decide() {
    // From now on CardViewEvent lets the card be dragged and played instead of treating it as a
    // candidate.
    m_IsMine = true;
    if (m_Card) m_Card->AddCurrUseCount();
}

void CardView::ReturnToSlot(bool value) {
    if (CardViewEvent* e = Event()) e->ReturnToSlot(value);
}

void CardView::ReturnToSlotImmediately() {
    if (CardViewEvent* e = Event()) e->ReturnToSlotImmediately();
}

void CardView::FadeOutAlpha(float seconds) {
    CanvasGroup* g = m_CanvasGroup.Get();
    if (!g) return;
    if (seconds <= 0) g->SetAlpha(0);
    else Tweens::Fade(*g, 0.f, seconds).SetTarget(g);
}

void CardView::FadeInAlpha(float seconds) {
    CanvasGroup* g = m_CanvasGroup.Get();
    if (!g) return;
    if (seconds <= 0) g->SetAlpha(1);
    else Tweens::Fade(*g, 1.f, seconds).SetTarget(g);
}

// Unlike FadeOutAlpha, this changes only the material of the card image, where a mix of 1 is faded
// out and 0 is fully shown.
void CardView::FadeOut(float seconds) {
    Image* image = m_CardImage.Get();
    if (!image) return;
    if (seconds <= 0) image->GetMaterial().SetFloat(Material::MixId(), 1.f);
    else StartRoutine(FadeMix(seconds, true));
}

void CardView::FadeIn(float seconds) {
    Image* image = m_CardImage.Get();
    if (!image) return;
    if (seconds <= 0) image->GetMaterial().SetFloat(Material::MixId(), 0.f);
    else StartRoutine(FadeMix(seconds, false));
}

// The mix follows the fourth power of the elapsed share, so it starts slowly: halfway through, a
// fade out is at 0.0625 and a fade in at 0.9375. The callers pass only positive seconds, which the
// division needs.
Routine CardView::FadeMix(float seconds, bool out) {
    float ratio = 0;
    while (true) {
        ratio += Time::deltaTime() / seconds;
        float r4 = ratio * ratio * ratio * ratio;
        // The image is fetched anew each frame because it may go away between frames. Writing
        // before the end test lets the last step reach the end value.
        if (Image* image = m_CardImage.Get()) image->GetMaterial().SetFloat(Material::MixId(), out ? r4 : 1 - r4);
        if (ratio > 1) co_return;
        co_await NextFrame{};
    }
}
