/*
 * Lists one kind of equipment, lets the player wear an item, and spends other items to level it up
 * or fuse it. InitWithType picks the data source and finds the worn record, m_EquippingItem; later
 * bus events are read according to m_Mode, as a new m_SelectedItem in normal mode or as material
 * in level-up mode. LevelUp and Upgrade set m_ActionRunning, play their screen and end in
 * FinishAction, which pays, removes the materials, stores the item and goes back to normal mode
 * through ShowIdle. The selected record is shared with those screens, so their changes to it are
 * visible here before payment.
 */
#include "lobby/equipment/EquipPopupView.h"

#include <cctype>

#include "engine/core/SceneObject.h"
#include "engine/platform/Culture.h"
#include "engine/platform/TextFormat.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/LuDebugLog.h"
#include "foundation/ScreenNotices.h"
#include "lobby/equipment/EquipItemRef.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"

using namespace engine;

namespace {
// The type is taken by value because the coroutine outlives the ShowWithType call, whose string
// reference may be gone after the wait.
Routine ShowNextFrame(Ref<EquipPopupView> popup, std::string type) {
    if (!popup) co_return;
    popup->Owner().SetActive(true);
    co_await EndOfFrame{};
    // Tested again because the popup may have been destroyed during the wait.
    if (!popup) co_return;
    if (EquipPopupView::IsValidType(type)) {
        popup->InitWithType(type);
        popup->Show(true);
    } else {
        LuDebugLog::LogErrorFormat("{0} is not valid ItemPopupView type", type);
    }
}

void Interactable(Button* b, bool value) {
    if (b) b->SetInteractable(value);
}
void Active(Button* b, bool value) {
    if (b) b->Owner().SetActive(value);
}
std::string LevelText(int level, int maxLevel) { return Format("Lv. {0}/{1}", level, maxLevel); }
}  // namespace

void EquipPopupView::OnCreated() {
    VoPopupView::OnCreated();
    // Keeps a repeated call from registering the callbacks twice, which would count each material
    // twice.
    if (m_Listening) return;
    m_Listening = true;
    auto& bus = EventManager::Instance();
    // The callback holds a plain this pointer, so OnRemoved must unlisten before the popup goes
    // away.
    auto cb = [this](const std::string& key, const AnyRef&, const BoxedValue& v) { EventReceived(key, v); };
    bus.Listen("SELECT_EQUIPMENT", AnyRef(this), cb);
    bus.Listen("DESELECT_EQUIPMENT", AnyRef(this), cb);
}

void EquipPopupView::OnRemoved() {
    if (m_Listening) {
        auto& bus = EventManager::Instance();
        bus.Unlisten("SELECT_EQUIPMENT", AnyRef(this));
        bus.Unlisten("DESELECT_EQUIPMENT", AnyRef(this));
        m_Listening = false;
    }
    VoPopupView::OnRemoved();
}

void EquipPopupView::Show(bool value) {
    VoPopupView::Show(value);
    // Runs on opening and on closing alike, so a level-up or fuse choice left half-way doesn't
    // survive into the next showing.
    ShowIdle();
    if (!value && m_EquippingItem)
        if (EquipPreviewView* preview = m_EquipPreviewView.Get()) preview->Equip(m_EquippingItem);
}

void EquipPopupView::Close() {
    UncheckIsNewAll();
    Show(false);
}

void EquipPopupView::ShowWithType(const std::string& type) {
    // Returns before the popup is filled: InitWithType and Show run after the end of the frame, so
    // a caller can't rely on the new list straight away.
    CoroutineWorker::Run(ShowNextFrame(Ref<EquipPopupView>(this), type));
}

bool EquipPopupView::IsValidType(const std::string& type) {
    std::string t = ToLowerAscii(type);
    // These six words must match the branches of InitWithType, since a type accepted here but
    // unknown there ends in its error path.
    return t == "weapon" || t == "helmet" || t == "armor" || t == "orb" || t == "warrior" || t == "archer";
}

// ---------------------------------------------------------------- set-up

void EquipPopupView::SortForKind(EquipItemList& list) const {
    // InitWithType and ShowIdle both sort here, so an unchanged list comes out in the same order
    // and SetList can keep the bound tiles.
    if (m_IsMinion)
        list.Sort(ComparersEquipTileItem::Less(ComparersEquipTileItem::UniquenessComparerInv));
    else
        list.Sort(ComparersEquipTileItem::Less(ComparersEquipTileItem::Comparers().at(3)));
}

void EquipPopupView::SetList(std::shared_ptr<EquipItemList> list, bool multiple) {
    EquipTileViewPlaylistItem* view = m_EquipTileView.Get();
    if (!view) return;
    view->Init();
    // The same records in the same order (the normal list read again right after the set-up):
    // the tiles stay bound, only the selection starts over, as it would with new data.
    const auto& shown = view->DataSource();
    // The shortcut needs single selection both before and now. Coming back from level-up or fuse,
    // the view is still in multiple selection and has to be set up again.
    if (!multiple && !view->MultipleSelect() && shown && list && shown->Items() == list->Items()) {
        view->DeselectAll();
        view->EnableAllItems();
        return;
    }
    view->SetMultipleSelect(multiple);
    view->SetDataSource(std::move(list));
}

void EquipPopupView::SelectById(const std::string& id) {
    EquipTileViewPlaylistItem* view = m_EquipTileView.Get();
    if (!view) return;
    int index = view->IndexOfId(id);
    // An item that is not in the shown list leaves the selection as it is.
    if (index < 0) return;
    view->ScrollTo(index);  // lays the tiles out, so the item's tile exists
    view->Select(index);
}

void EquipPopupView::InitWithType(const std::string& typeText) {
    // Switched on first because an earlier opening for a minion kind hides both buttons.
    Active(m_UpgradeButton.Get(), true);
    Active(m_LevelUpButton.Get(), true);
    m_IsMinion = false;
    // Compared lower-cased, as the validity test is: "Weapon" opens the weapon popup.
    std::string t = ToLowerAscii(typeText);
    if (t == "weapon") {
        m_DataSource = std::make_shared<WeaponInventoryDataSource>();
        m_Type = Type::WEAPON;
    } else if (t == "armor") {
        m_DataSource = std::make_shared<ArmorInventoryDataSource>();
        m_Type = Type::ARMOR;
    } else if (t == "helmet") {
        m_DataSource = std::make_shared<HelmetInventoryDataSource>();
        m_Type = Type::HELMET;
    } else if (t == "orb") {
        m_DataSource = std::make_shared<OrbInventoryDataSource>();
        m_Type = Type::ORB;
    } else if (t == "warrior" || t == "archer") {
        if (t == "warrior")
            m_DataSource = std::make_shared<WarriorInventoryDataSource>();
        else
            m_DataSource = std::make_shared<ArcherInventoryDataSource>();
        m_Type = t == "warrior" ? Type::WARRIOR : Type::ARCHER;
        m_IsMinion = true;
        Active(m_UpgradeButton.Get(), false);
        Active(m_LevelUpButton.Get(), false);
    } else {
        ScreenNotices::CrashLog("Fail to init EquipPopupView with type : " + typeText);
        return;
    }
    if (Text* title = m_TitleText.Get()) {
        std::string key = "UI_EQUIP_TITLE_" + t;
        // Turns "weapon" into the key "UI_EQUIP_TITLE_WEAPON". The cast is needed because toupper
        // is undefined for negative char values.
        for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
        title->SetText(LocalizationManager::Instance().LocalizedText(key));
    }
    m_Mode = Mode::NORMAL;
    m_SelectedItem.reset();
    m_DataSource->Initialize();
    auto list = m_DataSource->Get();
    SortForKind(*list);
    SetList(list, false);

    // Runs after the list was read, so a mark it sets is not in these records yet; that is why the
    // source may be initialized a second time below.
    InventoryDatabase::Instance().CheckIntegrity();

    m_EquippingItem.reset();
    // The first record in use wins, should several be marked.
    for (const auto& item : *list)
        if (item->IsUsing) {
            m_EquippingItem = item;
            break;
        }
    if (!m_EquippingItem) {
        // The integrity check has just marked one in the table.
        m_DataSource->Initialize();
        list = m_DataSource->Get();
        SortForKind(*list);
        SetList(list, false);
        for (const auto& item : *list)
            if (item->IsUsing) {
                m_EquippingItem = item;
                break;
            }
        if (m_EquippingItem)
            if (EquipPreviewView* preview = m_EquipPreviewView.Get()) preview->Equip(m_EquippingItem);
    }
    // This sets no m_SelectedItem itself. A SELECT_EQUIPMENT event received in normal mode fills
    // it, so the mode has to be NORMAL by now.
    if (m_EquippingItem) SelectById(m_EquippingItem->Id);
}

// ---------------------------------------------------------------- normal mode

void EquipPopupView::ShowSets(SceneObject* shown) {
    // At most one set stays on, and passing null hides all three.
    for (SceneObject* set : {m_IdleButtonSet.Get(), m_LevelUpButtonSet.Get(), m_UpgradeButtonSet.Get()})
        if (set) set->SetActive(set == shown);
}

void EquipPopupView::ShowIdle() {
    // Set before the tiles are selected again, so that a selection event raised from here is taken
    // as a choice and not as material.
    m_Mode = Mode::NORMAL;
    if (SceneObject* d = m_UpgradeDescriptionText.Get()) d->SetActive(false);
    if (WeightedGauge* g = m_ExpGauge.Get()) g->Reset();
    if (EquipTileViewPlaylistItem* view = m_EquipTileView.Get()) view->EnableAllItems();
    ShowSets(m_IdleButtonSet.Get());
    // Show may run before any InitWithType, when there is no list to fill.
    if (!m_DataSource) return;
    auto list = m_DataSource->Get();
    SortForKind(*list);
    SetList(list, false);
    if (!m_SelectedItem) return;
    SelectById(m_SelectedItem->Id);
    Interactable(m_UpgradeButton.Get(), IsUpgradable(*m_SelectedItem));
    // Refreshed directly from the record, so a level or grade changed by a finished action appears
    // without relying on a selection event.
    UpdateInfoView(*m_SelectedItem);
}

void EquipPopupView::UpdateInfoView(EquipTileItem& item) {
    if (EquipIcon* icon = m_Icon.Get()) icon->Init(item.Icon, item.Level, item.Uniqueness);
    if (Text* t = m_LevelText.Get()) t->SetText(LevelText(item.Level, item.MaxLevel()));
    // The order must follow the numeric values of Type, because the kind is used as the index
    // below.
    EquipPopupViewInfo* panels[6] = {m_WeaponInfoView.Get(), m_ArmorInfoView.Get(), m_HelmetInfoView.Get(),
                                     m_OrbInfoView.Get(),    m_WarriorInfoView.Get(), m_ArchorInfoView.Get()};
    for (EquipPopupViewInfo* p : panels)
        if (p) p->Owner().SetActive(false);
    int k = int(m_Type);
    // A kind outside 0 to 5 is logged and shown in the first panel instead of reading past the
    // array.
    if (k < 0 || k > 5) {
        LuDebugLog::LogWarning(std::to_string(k) + "에 해당하는 updateInfoView가 아직 구현 되지 않았음");
        k = 0;
    }
    if (EquipPopupViewInfo* panel = panels[k]) {
        panel->Owner().SetActive(true);
        panel->UpdateInfo(item);
    }
    // An inactive gauge is skipped. The level limits are given before the value so that the value
    // is placed against this item's levels.
    if (WeightedGauge* g = m_ExpGauge.Get(); g && g->IsActiveAndEnabled()) {
        g->InitWithMaxValues(item.LevelUpTotalExp);
        g->SetImmediately(float(item.Exp));
    }
}

void EquipPopupView::EventReceived(const std::string& key, const BoxedValue& value) {
    std::shared_ptr<EquipTileItem> item = EquipItemRef::From(value);
    // An event that carries no item record is ignored.
    if (!item) return;
    if (key == "SELECT_EQUIPMENT") {
        if (m_Mode == Mode::NORMAL) {
            UpdateInfoView(*item);
            Interactable(m_UpgradeButton.Get(), IsUpgradable(*item));
            Interactable(m_LevelUpButton.Get(), CanLevelUp(*item));
            m_SelectedItem = item;
        } else if (m_Mode == Mode::LEVELUP) {
            // The gauge moves by the material's points while m_SelectedItem stays the target. The
            // callback goes through a Ref because the animation can outlast the popup, and it
            // reads the maximum level from the target, not from the material.
            if (WeightedGauge* g = m_ExpGauge.Get()) {
                Ref<EquipPopupView> self(this);
                g->AddWithAnimation(
                    float(item->GetTotalPoint()),
                    [self](int level) {
                        if (self && self->m_SelectedItem)
                            if (Text* t = self->m_LevelText.Get()) t->SetText(LevelText(level, self->m_SelectedItem->MaxLevel()));
                    },
                    nullptr);
            }
            AddEquipMaterial(*item);
        }
        // Reached in every mode. Only an owned item that isn't worn can be equipped; in fuse mode
        // this is all the event does, as OnItemSelected handles the count there.
        Interactable(m_EquipButton.Get(), !item->IsUsing && item->IsHaving);
    } else if (key == "DESELECT_EQUIPMENT" && m_Mode == Mode::LEVELUP) {
        if (WeightedGauge* g = m_ExpGauge.Get()) {
            Ref<EquipPopupView> self(this);
            // Falling values use the second callback, rising ones the first, so the level text
            // follows the gauge in both directions.
            g->AddWithAnimation(-float(item->GetTotalPoint()), nullptr, [self](int level) {
                if (self && self->m_SelectedItem)
                    if (Text* t = self->m_LevelText.Get()) t->SetText(LevelText(level, self->m_SelectedItem->MaxLevel()));
            });
        }
        SubEquipMaterial(*item);
    }
}

void EquipPopupView::Equip() {
    if (!m_SelectedItem || m_SelectedItem == m_EquippingItem) return;
    // The same item may be held in two separate record objects, so equal ids count as already worn
    // even when the pointers differ.
    if (m_EquippingItem && m_EquippingItem->Id == m_SelectedItem->Id) return;
    // Local copies keep both records alive and fixed while the broadcast below runs handlers that
    // assign m_SelectedItem.
    std::shared_ptr<EquipTileItem> selected = m_SelectedItem;
    std::shared_ptr<EquipTileItem> old = m_EquippingItem;
    // Both flags change before either record is written, so the stored data ends with one worn
    // item out of the two.
    if (old) old->IsUsing = false;
    selected->IsUsing = true;
    selected->IsNew = false;
    if (m_DataSource) {
        m_DataSource->UpdateEntity(*selected);
        if (old) m_DataSource->UpdateEntity(*old);
    }
    if (EquipPreviewView* preview = m_EquipPreviewView.Get()) preview->Equip(selected);
    // This popup listens to the event as well. IsUsing is already true at this point, so its own
    // handler turns the equip button off.
    EquipItemRef::Broadcast("SELECT_EQUIPMENT", selected);
    EventManager::Instance().Broadcast("EQUIP_TILE_USE", BoxedValue(selected->Id));
    m_EquippingItem = selected;
}

void EquipPopupView::UncheckIsNewAll() {
    if (EquipTileViewPlaylistItem* view = m_EquipTileView.Get(); view && view->DataSource() && m_DataSource)
        for (const auto& item : *view->DataSource()) {
            if (!item) continue;
            item->IsNew = false;
            m_DataSource->UpdateEntity(*item);
        }
    // Comes after the marks are cleared, so the preview is notified once the records are up to
    // date; a single save then covers them all.
    if (EquipPreviewView* preview = m_EquipPreviewView.Get()) preview->NotifyNew();
    InventoryDatabase::Instance().Save();
}

// ---------------------------------------------------------------- level-up

void EquipPopupView::SetGoldText(Text* text, int gold) {
    // "N0" means no decimals and the culture's digit grouping: 12500 reads 12,500 in English.
    if (text) text->SetText(Culture::Current().FormatNumber(gold, "N0"));
}

void EquipPopupView::ShowLevelUp() {
    if (!m_SelectedItem || !m_DataSource || m_ActionRunning) return;
    m_LevelUpGold = 0;
    m_Mode = Mode::LEVELUP;
    SetGoldText(m_LevelUpGoldText.Get(), 0);
    ShowSets(m_LevelUpButtonSet.Get());
    m_TotalAddExp = 0;
    // Off until OnItemSelected reports a first material.
    Interactable(m_LevelUpActionButton.Get(), false);
    ComparersEquipTileItem::SetSelectedItem(m_SelectedItem.get());
    // The target is left out of the list, so it can't be chosen as its own material.
    auto list = m_DataSource->GetWithout(*m_SelectedItem);
    list->Sort(ComparersEquipTileItem::Less(ComparersEquipTileItem::LevelComparerInv));
    SetList(list, true);
}

void EquipPopupView::AddEquipMaterial(EquipTileItem& item) {
    // Choosing items worth 30 and 50 points gives 80; taking the first back leaves 50.
    // SubEquipMaterial must subtract exactly what was added here, or the price drifts.
    m_TotalAddExp += item.GetTotalPoint();
    RefreshGoldTextAtLevelUpButton();
}

void EquipPopupView::SubEquipMaterial(EquipTileItem& item) {
    m_TotalAddExp -= item.GetTotalPoint();
    RefreshGoldTextAtLevelUpButton();
}

void EquipPopupView::RefreshGoldTextAtLevelUpButton() {
    if (!m_SelectedItem) return;
    // Priced from the whole sum each time, not item by item, so the order of choosing doesn't
    // affect the price.
    m_LevelUpGold = m_SelectedItem->GoldsForLevelUp(m_TotalAddExp);
    SetGoldText(m_LevelUpGoldText.Get(), m_LevelUpGold);
    EquipTileViewPlaylistItem* view = m_EquipTileView.Get();
    // With nothing chosen the button is left alone here; OnItemDeselected turns it off in that
    // case.
    if (view && !view->SelectedIndices().empty())
        Interactable(m_LevelUpActionButton.Get(), UserInfoDatabase::Instance().GetGold() >= m_LevelUpGold);
}

// Returns shared pointers rather than indices, so the materials stay valid through the animation
// even if the view gets another list. Empty slots are skipped.
std::vector<std::shared_ptr<EquipTileItem>> EquipPopupView::ChosenMaterials() const {
    std::vector<std::shared_ptr<EquipTileItem>> out;
    EquipTileViewPlaylistItem* view = m_EquipTileView.Get();
    if (!view) return out;
    for (int i : view->SelectedIndices())
        if (const EquipItemPtr* item = view->Item(i); item && *item) out.push_back(*item);
    return out;
}

bool EquipPopupView::MayStartAction(const char* what, Mode mode) const {
    // A running action is logged, whereas a wrong mode or a missing selection is refused silently.
    if (m_ActionRunning) {
        LuDebugLog::LogWarningFormat("EquipPopupView - a {0} is already playing", what);
        return false;
    }
    return m_Mode == mode && m_SelectedItem;
}

bool EquipPopupView::GoldCovers(const char* what, int price) {
    // Tested when the action starts, whatever the button showed. The payment itself is decided
    // later by UseGold in FinishAction.
    if (UserInfoDatabase::Instance().GetGold() >= price) return true;
    LuDebugLog::LogWarningFormat("EquipPopupView - {0} needs {1} gold", what, price);
    return false;
}

void EquipPopupView::LevelUp() {
    if (!MayStartAction("level-up", Mode::LEVELUP)) return;
    auto materials = ChosenMaterials();
    if (materials.empty()) return;
    // Copied now because the price charged after the animation must be the one tested here.
    int price = m_LevelUpGold;
    if (!GoldCovers("level-up", price)) return;
    EquipLevelUpScene* scene = m_LevelUpScene.Get();
    if (!scene) return;
    // Set only after the last early return, since a refused start would otherwise block all later
    // actions; FinishAction clears it.
    m_ActionRunning = true;
    Interactable(m_LevelUpActionButton.Get(), false);
    scene->Show(true);
    WeightedGauge* gauge = m_ExpGauge.Get();
    int e = m_SelectedItem->Exp;
    // The scene wants the gain, not the total. Without a gauge, experience 100 plus 80 points
    // makes v 180, and 80 is passed on.
    int v = gauge ? int(gauge->Value()) : e + m_TotalAddExp;
    scene->Init(m_SelectedItem, e);
    Ref<EquipPopupView> self(this);
    scene->PlayLevelUpAniamtion(v - e, [self, materials, price] {
        if (self) self->LevelUpFinished(materials, price);
    });
}

void EquipPopupView::Reread() {
    // The ids are noted before the source is initialized, and both records are looked up again
    // afterwards. This drops what an animation wrote into the old record; an id that is no longer
    // found leaves null.
    std::string selectedId = m_SelectedItem ? m_SelectedItem->Id : std::string();
    std::string usingId = m_EquippingItem ? m_EquippingItem->Id : std::string();
    if (m_DataSource) m_DataSource->Initialize();
    m_SelectedItem = FindById(selectedId);
    m_EquippingItem = FindById(usingId);
}

std::shared_ptr<EquipTileItem> EquipPopupView::FindById(const std::string& id) const {
    // Reread passes an empty id when nothing was selected or worn, and gets null back without a
    // search.
    if (!m_DataSource || id.empty()) return nullptr;
    std::shared_ptr<EquipItemList> list = m_DataSource->Get();
    for (const auto& item : *list)
        if (item && item->Id == id) return item;
    return nullptr;
}

void EquipPopupView::FinishAction(const char* what, const char* eventKey,
                                  const std::vector<std::shared_ptr<EquipTileItem>>& materials, int price,
                                  const std::function<void(EquipTileItem&)>& change) {
    // Cleared before the payment is tried, so the refused path releases the popup too.
    m_ActionRunning = false;
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    // Paid first: a refused payment consumes nothing.
    if (!account.UseGold(price)) {
        LuDebugLog::LogErrorFormat("EquipPopupView - {0} payment of {1} gold refused; nothing consumed", what, price);
        // The animation has already raised the level or grade in the shared record, so a refused
        // payment has to undo that by reading the records again.
        Reread();
        ShowIdle();
        return;
    }
    account.Save();
    EventManager::Instance().Broadcast("UPDATE_GOLD", BoxedValue(account.GetGold()));
    for (const auto& m : materials) m_DataSource->Remove(*m);
    // The change must come before UpdateEntity so that it is stored, and before ShowIdle, which
    // resets the gauge LevelUpFinished reads.
    if (change) change(*m_SelectedItem);
    m_DataSource->UpdateEntity(*m_SelectedItem);
    EventManager::Instance().Broadcast(eventKey, BoxedValue(1));
    InventoryDatabase::Instance().Save();
    // Called after the materials are removed, so the list it rebuilds no longer offers them.
    ShowIdle();
    if (m_EquippingItem)
        if (EquipPreviewView* preview = m_EquipPreviewView.Get()) preview->Equip(m_EquippingItem);
}

void EquipPopupView::LevelUpFinished(std::vector<std::shared_ptr<EquipTileItem>> materials, int price) {
    FinishAction("level-up", "EQUIP_LEVEL_UP", materials, price, [this](EquipTileItem& item) {
        // Without a gauge the experience stays as the level-up scene wrote it. The level is
        // derived again from whichever value stands.
        if (WeightedGauge* g = m_ExpGauge.Get()) item.Exp = int(g->Value());
        item.Level = item.LevelFromExp(item.Exp);
    });
}

// ---------------------------------------------------------------- fuse

void EquipPopupView::ShowUpgrade() {
    // Minion kinds are refused here as well as having their fuse button hidden.
    if (!m_SelectedItem || !m_DataSource || m_ActionRunning || m_IsMinion || !IsUpgradable(*m_SelectedItem)) return;
    m_Mode = Mode::UPGRADE;
    SetGoldText(m_UpgradeGoldText.Get(), m_SelectedItem->GetUpgradePrice());
    ShowSets(m_UpgradeButtonSet.Get());
    Interactable(m_UpgradeActionButton.Get(), false);
    SetList(m_DataSource->GetUpgradeMergedItem(*m_SelectedItem, false), true);
    ShowUpgradeDescriptionMessage();
}

void EquipPopupView::ShowUpgradeDescriptionMessage() {
    SceneObject* d = m_UpgradeDescriptionText.Get();
    if (!d) return;
    d->SetActive(true);
    // Shrunk first so that the message pops up again each time; OutBack overshoots full size a
    // little before settling.
    d->GetTransform().SetLocalScale(glm::vec3(0.3f));
    Tweens::Scale(*d, 1.f, 0.1f).SetEase(Ease::OutBack);
}

void EquipPopupView::OnItemSelected(int) {
    EquipTileViewPlaylistItem* view = m_EquipTileView.Get();
    if (!view) return;
    if (m_Mode == Mode::LEVELUP) {
        Interactable(m_LevelUpActionButton.Get(), true);
    } else if (m_Mode == Mode::UPGRADE && int(view->SelectedIndices().size()) == UPGRADE_ITEMS_COUNT && m_SelectedItem) {
        Interactable(m_UpgradeActionButton.Get(), UserInfoDatabase::Instance().GetGold() >= m_SelectedItem->GetUpgradePrice());
        // Once the required number is chosen the other tiles are locked, so the count can't go
        // past it.
        view->DisableNotSelectedItems();
    }
}

void EquipPopupView::OnItemDeselected(int) {
    EquipTileViewPlaylistItem* view = m_EquipTileView.Get();
    if (!view) return;
    if (m_Mode == Mode::LEVELUP) {
        // Stays on while at least one material is left.
        if (view->SelectedIndices().empty()) Interactable(m_LevelUpActionButton.Get(), false);
    } else if (m_Mode == Mode::UPGRADE) {
        // The tiles were locked at the full count, so taking one back always leaves too few to
        // fuse.
        Interactable(m_UpgradeActionButton.Get(), false);
        view->EnableAllItems();
    }
}

void EquipPopupView::Upgrade() {
    if (!MayStartAction("fuse", Mode::UPGRADE)) return;
    auto materials = ChosenMaterials();
    // The exact count also guarantees that back() below has an element.
    if (int(materials.size()) != UPGRADE_ITEMS_COUNT) return;
    // The materials have the source's template and former grade: this is the source's price.
    int price = materials.back()->GetUpgradePrice();
    if (!GoldCovers("fuse", price)) return;
    EquipUpgradeView* screen = m_UpgradeView.Get();
    if (!screen) return;
    m_ActionRunning = true;
    Interactable(m_UpgradeActionButton.Get(), false);
    screen->Show(true);
    screen->Init(m_SelectedItem, materials.back());
    Ref<EquipPopupView> self(this);
    screen->PlayUpgradeAnimation([self, materials, price] {
        if (self) self->UpgradeFinished(materials, price);
    });
}

void EquipPopupView::UpgradeFinished(std::vector<std::shared_ptr<EquipTileItem>> materials, int price) {
    // The fuse screen has already raised the item's grade.
    FinishAction("fuse", "EQUIP_FUSE", materials, price, nullptr);
}
