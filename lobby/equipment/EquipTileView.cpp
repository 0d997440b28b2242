/*
 * Draws equipment tiles and keeps their look in step with the list's selection. A selection change
 * goes from the list's InvokeSelect or InvokeDeselect to the tile, which sets its ring and
 * broadcasts the item. Plain repaints go through Look and broadcast nothing. The in-use mark is
 * read from the item on a repaint and also follows the EQUIP_TILE_USE event. Whether an item can
 * be selected is stored in the list by index, so tiles only mirror it.
 */
#include "lobby/equipment/EquipTileView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/EventManager.h"
#include "foundation/LuDebugLog.h"
#include "lobby/equipment/EquipItemRef.h"

using namespace engine;

namespace {
// Holds a Ref because the tile may be destroyed during the wait; that also ends the wait, and the
// check after it skips the icon.
Routine RingWhenActive(Ref<EquipTileViewComponentPlaylistItem> tile, bool value) {
    WaitUntil active{[tile] { return !tile || tile->Owner().ActiveInHierarchy(); }};
    co_await active;
    if (tile)
        if (EquipIcon* icon = tile->m_EquipIcon.Get()) icon->Select(value);
}
}  // namespace

// ---------------------------------------------------------------- tile

void EquipTileViewComponentPlaylistItem::StartUp() {
    // Keeps a repeated StartUp from registering a second listener; OnRemoved clears the flag so
    // the tile can listen again later.
    if (m_Listening) return;
    m_Listening = true;
    EventManager::Instance().Listen("EQUIP_TILE_USE", AnyRef(this),
                                    [this](const std::string& key, const AnyRef&, const BoxedValue& v) { EventReceived(key, v); });
}

void EquipTileViewComponentPlaylistItem::OnRemoved() {
    if (m_Listening) EventManager::Instance().Unlisten("EQUIP_TILE_USE", AnyRef(this));
    m_Listening = false;
}

// A null item is still stored, so later repaints treat the tile as unused and disabled, but the
// icon keeps its last picture. Ring and in-use mark are not touched here.
void EquipTileViewComponentPlaylistItem::SetData(const EquipItemPtr& item) {
    Item = item;
    if (!item) return;
    item->Index = Index();
    EquipIcon* icon = m_EquipIcon.Get();
    if (!icon) return;
    icon->Init(item->Icon, item->Level, item->Uniqueness);
    icon->ActiveNewIcon(item->IsNew);
    icon->Enable(item->IsHaving);
}

void EquipTileViewComponentPlaylistItem::SelectEquip(bool value) {
    ActivateRing(value);
    EquipItemRef::Broadcast(value ? "SELECT_EQUIPMENT" : "DESELECT_EQUIPMENT", Item);
}

// Any pending wait is stopped first, so an older value cannot land after a newer one: select then
// deselect while hidden leaves only the deselect to be applied.
void EquipTileViewComponentPlaylistItem::ActivateRing(bool value) {
    EquipIcon* icon = m_EquipIcon.Get();
    if (!icon) return;
    StopRoutine(m_RingTask);
    m_RingTask = {};
    if (Owner().ActiveInHierarchy())
        icon->Select(value);
    else
        m_RingTask = CoroutineWorker::Run(RingWhenActive(Ref<EquipTileViewComponentPlaylistItem>(this), value));
}

void EquipTileViewComponentPlaylistItem::Enable(bool value) {
    if (EquipIcon* icon = m_EquipIcon.Get()) icon->Enable(value);
}

void EquipTileViewComponentPlaylistItem::CheckIsUsing() {
    if (EquipIcon* icon = m_EquipIcon.Get()) icon->Use(Item && Item->IsUsing);
}

// The event carries the id of the item now in use. Each listening tile compares it with its own
// item, so one event both sets the new mark and clears the old one.
void EquipTileViewComponentPlaylistItem::EventReceived(const std::string& key, const BoxedValue& value) {
    if (key != "EQUIP_TILE_USE" || !value.Is<std::string>()) return;
    if (EquipIcon* icon = m_EquipIcon.Get()) icon->Use(Item && value.AsText() == Item->Id);
}

// The running tween is killed first so that press and release do not drive the scale at the same
// time.
void EquipTileViewComponentPlaylistItem::OnPointerDown(PointerEventData&) {
    Tweens::Kill(&Owner());
    Tweens::Scale(Owner(), m_PickSelectionScale, m_Duration).SetEase(Ease::OutExpo);
}

void EquipTileViewComponentPlaylistItem::OnPointerUp(PointerEventData&) {
    Tweens::Kill(&Owner());
    Tweens::Scale(Owner(), m_PickDeselectionScale, m_Duration).SetEase(Ease::OutExpo);
}

void EquipTileViewComponentPlaylistItem::Deselect() {
    if (ListViewBase* list = Owner_()) list->Deselect(Index());
}

// ---------------------------------------------------------------- list

void EquipTileViewPlaylistItem::Init() {
    if (m_EquipInited) return;
    m_EquipInited = true;
    sort = false;
    ListView::Init();
}

// The broadcast is made by the tile, so an index that yields no tile of this type is logged and
// sends no SELECT_EQUIPMENT.
void EquipTileViewPlaylistItem::InvokeSelect(int index) {
    ListView::InvokeSelect(index);
    if (auto* tile = Tile(index))
        tile->SelectEquip(true);
    else
        LuDebugLog::LogWarningFormat("{0} 인덱스는 EquipTileViewComponentPlaylistItem이 아님", index);
}

void EquipTileViewPlaylistItem::InvokeDeselect(int index) {
    ListView::InvokeDeselect(index);
    if (auto* tile = Tile(index))
        tile->SelectEquip(false);
    else
        LuDebugLog::LogWarningFormat("{0} 인덱스는 EquipTileViewComponentPlaylistItem이 아님", index);
}

// Calls ActivateRing, not SelectEquip, so repainting never announces a selection. Its Enable is
// stricter than the one in SetData, which looks at ownership alone.
void EquipTileViewPlaylistItem::Look(ListViewTile& t, bool ring) {
    auto* tile = dynamic_cast<EquipTileViewComponentPlaylistItem*>(&t);
    if (!tile) return;
    tile->ActivateRing(ring);
    tile->CheckIsUsing();
    // Greyed when not owned or not selectable right now; both follow the item, not the tile.
    tile->Enable(tile->Item && tile->Item->IsHaving && IsItemEnabled(t.Index()));
}

void EquipTileViewPlaylistItem::SelectColoring(ListViewTile& tile) { Look(tile, true); }
void EquipTileViewPlaylistItem::DefaultColoring(ListViewTile& tile) { Look(tile, false); }

void EquipTileViewPlaylistItem::DisableNotSelectedItems() {
    // The state is the item's; only the tiles on screen need their look now.
    for (int i = 0; i < ItemCount(); ++i)
        if (!IsSelected(i) && IsItemEnabled(i)) SetItemEnabled(i, false);
    for (ListViewTile* t : VisibleTiles()) Look(*t, IsSelected(t->Index()));
}

void EquipTileViewPlaylistItem::EnableAllItems() {
    for (int i = 0; i < ItemCount(); ++i)
        if (!IsItemEnabled(i)) SetItemEnabled(i, true);
    for (ListViewTile* t : VisibleTiles()) Look(*t, IsSelected(t->Index()));
}

// Skips empty entries and returns the first match, or -1, which ScrollTo ignores.
int EquipTileViewPlaylistItem::IndexOfId(const std::string& id) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (const EquipItemPtr* item = Item(i); item && *item && (*item)->Id == id) return i;
    return -1;
}

void EquipTileViewPlaylistItem::ScrollTo(int index) {
    ScrollRect* scroll = GetComponent<ScrollRect>();
    RectTransform* content = Container();
    if (!scroll || !scroll->viewport() || !content || index < 0) return;
    float viewH = scroll->viewport()->Size().y;
    float height = content->SizeDelta().y;
    float room = height - viewH;
    // Content that fits the viewport has nothing to scroll, and room is the divisor below.
    if (room <= 0) return;
    UiRect r = ItemRect(index);
    float top = -(r.y + r.height);  // distance of the row's top below the content's top
    // Centres the row, clamped to the ends. With a viewport of 400, content of 1000 and a 100-high
    // row at top 500, the offset is 500 - 150 = 350 of 600, so y is about 0.417; 1 is the top.
    float offset = std::clamp(top - (viewH - r.height) * 0.5f, 0.f, room);
    float y = 1.f - offset / room;
    // The position alone is not enough: it can already match while the row has no tile, and then
    // the view must still be updated.
    if (std::abs(scroll->normalizedPosition().y - y) < 1e-6f && GetTile(index)) return;  // already in view
    scroll->SetVerticalNormalizedPosition(y);
    UpdateView();
}
