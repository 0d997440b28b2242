/*
 * Draws the contents of a box, stores them and then plays their reveal. ShowBoxOpen draws and
 * saves, then starts DropBox, which activates the box object a second later; the OPEN_LOOT_BOX
 * event leads to PickEquip, which starts either the card reveal or the item sequence that ends in
 * the grid. The routines read the drawn lists, which are filled before the first of them starts. A
 * new opening, a skip and a close each stop the running routines first, so two reveals do not
 * overlap.
 */
#include "lobby/shop/ShopLootBoxResultView.h"

#include "battle/cards/CardDatabase.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "lobby/equipment/EquipTexts.h"
#include "lobby/shop/LootBox.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/EquipTileItemMinion.h"

using Shop::BoxType;

namespace {
bool IsCardBox(BoxType type) { return type == BoxType::CARD || type == BoxType::CARD_5; }
// Both card kinds fall to the default and share the card box pictures.
const char* BoxSprite(BoxType type, bool open) {
    switch (type) {
        case BoxType::FREE: return open ? "box_wood_open" : "box_wood";
        case BoxType::SILVER: return open ? "box_silver_open" : "box_silver";
        case BoxType::GOLD: return open ? "box_gold_open" : "box_gold";
        default: return open ? "box_card_open" : "box_card";
    }
}
}  // namespace

void ShopLootBoxResultView::OnCreated() {
    VoView::OnCreated();
    engine::Ref<ShopLootBoxResultView> self(this);
    EventManager::Instance().Listen("OPEN_LOOT_BOX", engine::AnyRef(this),
                                    [self](const std::string&, const engine::AnyRef&, const BoxedValue& v) {
                                        if (ShopLootBoxResultView* me = self.Get()) me->PickEquip(v.AsEnum<BoxType>());
                                    });
}

void ShopLootBoxResultView::OnRemoved() {
    EventManager::Instance().Unlisten("OPEN_LOOT_BOX", engine::AnyRef(this));
    VoView::OnRemoved();
}

void ShopLootBoxResultView::ShowButton(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->Owner().SetActive(on);
}

// Clears what the last opening left on the screen. The grid icons are made inactive and also
// transparent, because ShowAllResult first activates them all and only afterwards fades them in
// one by one.
void ShopLootBoxResultView::OnActivated() {
    VoView::OnActivated();
    ShowButton(m_CloseButton, false);
    for (auto& ref : m_Icons)
        if (EquipIcon* icon = ref.Get()) {
            icon->Owner().SetActive(false);
            icon->FadeIn(0);
            icon->FadeOutAlpha(0);
        }
    for (auto& view : m_ResultCard5)
        if (CardView* v = view.Get())
            if (auto* g = v->Owner().GetComponent<engine::CanvasGroup>()) g->SetAlpha(0.f);
    if (auto* g = m_ResultCardEffect.Get()) g->SetAlpha(0.f);
    if (auto* ps = m_ResultCardPss.Get()) {
        ps->Stop(true, true);
        ps->Owner().SetActive(false);
    }
}

void ShopLootBoxResultView::ShowBoxOpen(BoxType type) {
    m_Type = type;
    m_Handed = 0;
    m_Revealing = false;
    // The draws only append, so the lists must be emptied before them or the last box's contents
    // would be revealed again.
    m_PickResults.clear();
    m_Before.clear();
    m_PickCards.clear();
    // The draw and its save come first: what was paid for is in the file before any reveal.
    switch (type) {
        case BoxType::FREE: PickRandomEquipsInternal(2, 0, 0); break;
        case BoxType::SILVER: PickRandomEquipsInternal(6, 0, 0); break;
        case BoxType::GOLD: PickRandomEquipsInternal(10, 1, 1); break;
        case BoxType::CARD: PickRandomCardInternal(1); break;
        case BoxType::CARD_5: PickRandomCardInternal(5); break;
    }
    ShowButton(m_SkipButton, false);
    StopAllRoutines();
    ShowWithFade(true, 0.5f);
    StartRoutine(DropBox(type));
}

// The last minUniqCount draws ask for at least minUniq. For gold (10, 1, 1), draws 0 to 8 pass a
// minimum of 0 and draw 9 passes 1; wood and silver pass a count of 0, so none of their draws is
// raised.
void ShopLootBoxResultView::PickRandomEquipsInternal(int count, int minUniq, int minUniqCount) {
    InventoryDatabase& inventory = InventoryDatabase::Instance();
    for (int i = 0; i < count; ++i) {
        auto item = inventory.GotchaRandomEquip(i < count - minUniqCount ? 0 : minUniq, false);
        // An empty draw is left out of both lists, which keeps m_Before[i] paired with
        // m_PickResults[i]. The box then shows fewer items than count.
        if (!item) continue;
        MinionBefore before;
        if (dynamic_cast<EquipTileItemMinion*>(item.get())) {
            // Owned flag and duplicate bonus in draw order, so a second copy of a new minion
            // in the same box already counts as a duplicate.
            item->Load();
            // The state before the bonus is kept for the single-item view, which gets it along
            // with the item. It has to be copied before UpdateImmediately, and the second Load
            // then reads the item again.
            before = MinionBefore{true, item->IsHaving, item->Level, item->Exp};
            item->UpdateImmediately();
            item->Load();
        }
        m_PickResults.push_back(std::move(item));
        m_Before.push_back(before);
    }
    // One save covers the whole box. A failure is logged and the reveal still runs from the lists
    // in memory.
    if (!inventory.Save()) engine::Log::Error("ShopLootBoxResultView - the drawn items could not be saved");
}

void ShopLootBoxResultView::PickRandomCardInternal(int count) {
    for (int i = 0; i < count; ++i)
        if (CardPtr card = CardDatabase::Instance().GotchaRandomCard()) m_PickCards.push_back(std::move(card));
    if (!CardDatabase::Instance().Save()) engine::Log::Error("ShopLootBoxResultView - the drawn cards could not be saved");
    if (!InventoryDatabase::Instance().Save()) engine::Log::Error("ShopLootBoxResultView - the inventory could not be saved");
}

engine::Routine ShopLootBoxResultView::DropBox(BoxType type) {
    // One second outlasts the 0.5 s fade-in, so the box drops onto a fully shown screen.
    co_await engine::WaitSeconds{1.f};
    const char* kind = type == BoxType::FREE     ? "FreeBox"
                       : type == BoxType::SILVER ? "SilverBox"
                       : type == BoxType::GOLD   ? "GoldBox"
                                                 : "CardBox";
    AnalyticsManager::Instance().ShopItemType(kind);
    if (LootBox* box = m_LootBox.Get()) {
        box->Type = type;
        box->m_ClosedSprite = BoxSprite(type, false);
        box->m_OpenSprite = BoxSprite(type, true);
        // Off and on again, so that the box is activated anew even if it was still active, and
        // only after its kind and pictures are set.
        box->Owner().SetActive(false);
        box->Owner().SetActive(true);
    }
}

void ShopLootBoxResultView::PickEquip(BoxType type) {
    // Only the box this screen dropped starts the reveal, and only once.
    if (type != m_Type || m_Revealing) return;
    m_Revealing = true;
    if (IsCardBox(type)) {
        StartRoutine(ShowCards());
        return;
    }
    ShowButton(m_SkipButton, true);
    StartRoutine(ShowOneByOne(0));
}

engine::Routine ShopLootBoxResultView::ShowOneByOne(size_t idx) {
    for (; idx < m_PickResults.size(); ++idx) {
        if (ShopSingleItemResultView* single = m_SingleItemResultView.Get()) {
            single->Owner().SetActive(true);
            single->Show(m_PickResults[idx], m_Before[idx]);
        }
        m_Handed = int(idx) + 1;
        // Cleared once the item is shown, so a tap meant for the one before cannot carry over. A
        // tap accepted during the 0.3 s is kept and takes effect when that wait ends, which makes
        // 0.3 s the shortest stay of an item.
        m_NextMoveIsAvailable = false;
        co_await engine::WaitSeconds{0.3f};
        co_await engine::WaitUntil{[this] { return m_NextMoveIsAvailable; }};
    }
    StartRoutine(ShowAllResult(false));
}

// A tap counts only while the single-item view allows it through canSkip; otherwise it is dropped,
// not remembered.
void ShopLootBoxResultView::MoveToNext() {
    ShopSingleItemResultView* single = m_SingleItemResultView.Get();
    if (single && single->canSkip) m_NextMoveIsAvailable = true;
}

void ShopLootBoxResultView::SkipShowingResults() {
    // Card boxes have no grid to skip to, and before the box has opened there is no sequence to
    // cut short.
    if (!m_Revealing || IsCardBox(m_Type)) return;
    m_NextMoveIsAvailable = true;
    StopAllRoutines();
    StartRoutine(ShowAllResult(true));
}

engine::Routine ShopLootBoxResultView::ShowAllResult(bool showImmediately) {
    ShowButton(m_SkipButton, false);
    if (ShopSingleItemResultView* single = m_SingleItemResultView.Get()) {
        single->Hide();
        if (EquipIcon* icon = single->m_Icon.Get()) icon->Owner().SetActive(false);
    }
    const size_t n = std::min(m_PickResults.size(), m_Icons.size());
    for (size_t i = 0; i < n; ++i) {
        if (EquipIcon* icon = m_Icons[i].Get()) icon->Owner().SetActive(true);
        // Spreads the activation over several frames: with ten icons the routine pauses after the
        // 4th, 7th and 10th.
        if (i == 3 || i == 6 || i == 9) co_await engine::NextFrame{};
    }
    for (size_t i = 0; i < n; ++i) {
        EquipIcon* icon = m_Icons[i].Get();
        const EquipTileItem& item = *m_PickResults[i];
        if (!icon) continue;
        icon->Init(item.Icon, item.Level, item.Uniqueness);
        EquipTexts::SetName(icon->m_NameText.Get(), item);
        if (!showImmediately) {
            icon->FadeIn(2.f);
            icon->FadeInAlpha(2.f);
            if (SoundManager* s = SoundManager::Instance()) s->PlayUIEffect("card_appear");
            co_await engine::WaitSeconds{0.3f};
        } else {
            // Minions not yet revealed already carry their bonus: it was stored with the draw.
            icon->FadeIn(0.f);
            icon->FadeInAlpha(0.f);
        }
    }
    m_Handed = int(m_PickResults.size());
    // Close appears only after this wait. For silver's six items that is 6 x 0.3 + 1.5 = 3.3 s
    // plus the paused frames; after a skip it is 0.5 s plus those frames.
    co_await engine::WaitSeconds{showImmediately ? 0.5f : 1.5f};
    ShowButton(m_CloseButton, true);
}

engine::Routine ShopLootBoxResultView::ShowCards() {
    // A one-card box uses slot 0 alone, and the remaining slots stay inactive.
    const size_t n = std::min(m_PickCards.size(), m_ResultCard5.size());
    for (size_t i = 0; i < n; ++i) {
        CardView* view = m_ResultCard5[i].Get();
        if (!view) continue;
        view->Owner().SetActive(true);
        view->Init(m_PickCards[i]);
        if (auto* g = view->Owner().GetComponent<engine::CanvasGroup>()) {
            g->SetAlpha(0.f);
            engine::Tweens::Fade(*g, 1.f, 2.f);
        }
    }
    if (SoundManager* s = SoundManager::Instance()) s->PlayUIEffect("loot_box_card");
    // The cards fade in over 2 s, so the tile refresh, the particles and the close button arrive
    // while the fade is still running.
    co_await engine::WaitSeconds{1.5f};
    EventManager::Instance().Broadcast("REFRESH_CARD_TILE_VIEW");
    if (auto* ps = m_ResultCardPss.Get()) {
        ps->Owner().SetActive(true);
        ps->Play();
    }
    if (auto* g = m_ResultCardEffect.Get()) engine::Tweens::Fade(*g, 1.f, 1.f);
    ShowButton(m_CloseButton, true);
}

void ShopLootBoxResultView::Close() {
    // Stopped before hiding; a routine still waiting could otherwise show a button or start the
    // particles on the closed screen.
    StopAllRoutines();
    Show(false);
    if (auto* ps = m_ResultCardPss.Get()) {
        ps->Stop(true, true);
        ps->Owner().SetActive(false);
    }
    if (LootBox* box = m_LootBox.Get()) box->Owner().SetActive(false);
    for (auto& view : m_ResultCard5)
        if (CardView* v = view.Get()) v->Owner().SetActive(false);
    m_Revealing = false;
}
