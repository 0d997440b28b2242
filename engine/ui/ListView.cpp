/*
 * Keeps a pool of tiles and moves them over whichever items fall inside the scrolled window.
 * UpdateView does the work: it sizes the container, finds the window, frees tiles that left it,
 * binds entering items to free tiles, and hides the rest. LateTick calls it when m_Dirty is set or
 * the scroll position moved. A tile's m_Index ties it to an item, with -1 marking it free, so tile
 * lookup, selection and enabled states all go through item indices.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

ListViewBase* ListViewTile::Owner_() const { return dynamic_cast<ListViewBase*>(m_Owner.Get()); }

void ListViewTile::OnPointerClick(PointerEventData&) {
    // The list's selection first, then the tile's own click.
    Ref<ListViewTile> self(this);
    // Listeners of the selection events may destroy this tile, so `self` is tested again before
    // onClick is touched.
    if (ListViewBase* list = Owner_()) list->TileClicked(*this);
    if (self) onClick.Invoke();
}

// An explicit container wins, then the scroll rect's content, then the list's own rectangle. A
// scroll rect without content gives null, and UpdateView then does nothing.
RectTransform* ListViewBase::Container() const {
    if (RectTransform* c = m_Container.Get()) return c;
    if (ScrollRect* s = m_ScrollRect.Get()) return s->content();
    return GetComponent<RectTransform>();
}

// An override has to call this base version, or OnCreated will run Init again after an earlier
// explicit call.
void ListViewBase::Init() { m_Inited = true; }

void ListViewBase::OnCreated() {
    if (!m_Inited) Init();
}

// Tiles are children of the container, which may be outside this object, so they are destroyed
// explicitly.
void ListViewBase::OnRemoved() {
    for (auto& t : m_Tiles)
        if (ListViewTile* tile = t.Get()) Destroy(&tile->Owner());
    m_Tiles.clear();
}

void ListViewBase::SetMultipleSelect(bool multiple) {
    m_MultipleSelect = multiple;
    if (!multiple && m_Selected.size() > 1) {
        // The back of m_Selected is the latest selection. The dropped ones raise no OnDeselect;
        // their tiles are recoloured by the next UpdateView.
        int keep = m_Selected.back();
        m_Selected.assign(1, keep);
        m_Dirty = true;
    }
}

bool ListViewBase::IsSelected(int index) const {
    return std::find(m_Selected.begin(), m_Selected.end(), index) != m_Selected.end();
}

// Out-of-range and already selected indices are ignored. In single mode the old selection goes
// first, so OnDeselect comes before OnSelect. The enabled state is not consulted here, only in
// TileClicked.
void ListViewBase::Select(int index) {
    if (index < 0 || index >= ItemCount() || IsSelected(index)) return;
    if (!m_MultipleSelect)
        while (!m_Selected.empty()) Deselect(m_Selected.back());
    m_Selected.push_back(index);
    if (ListViewTile* t = GetTile(index)) Coloring(*t);
    InvokeSelect(index);
}

void ListViewBase::Deselect(int index) {
    auto it = std::find(m_Selected.begin(), m_Selected.end(), index);
    if (it == m_Selected.end()) return;
    // Erased before colouring and the event, because Coloring reads m_Selected and listeners
    // should see the new state.
    m_Selected.erase(it);
    if (ListViewTile* t = GetTile(index)) Coloring(*t);
    InvokeDeselect(index);
}

void ListViewBase::DeselectAll() {
    while (!m_Selected.empty()) Deselect(m_Selected.back());
}

void ListViewBase::InvokeSelect(int index) { OnSelect.Invoke(index, GetTile(index)); }
void ListViewBase::InvokeDeselect(int index) { OnDeselect.Invoke(index, GetTile(index)); }

// Clicking a selected item toggles it off in multiple mode; in single mode it stays selected and
// no event is raised.
void ListViewBase::TileClicked(ListViewTile& tile) {
    int i = tile.m_Index;
    if (i < 0 || !IsItemEnabled(i)) return;
    if (IsSelected(i)) {
        if (m_MultipleSelect) Deselect(i);
    } else {
        Select(i);
    }
}

bool ListViewBase::IsItemEnabled(int index) const {
    return index < 0 || size_t(index) >= m_Enabled.size() || m_Enabled[size_t(index)] != 0;
}

void ListViewBase::SetItemEnabled(int index, bool enabled) {
    if (index < 0) return;
    // Grows with 1 so the skipped items stay enabled: disabling item 4 on an empty vector stores
    // 1, 1, 1, 1, 0.
    if (size_t(index) >= m_Enabled.size()) m_Enabled.resize(size_t(index) + 1, 1);
    m_Enabled[size_t(index)] = enabled ? 1 : 0;
    if (ListViewTile* t = GetTile(index)) t->SetEnabled(enabled);
}

ListViewTile* ListViewBase::GetTile(int index) const {
    // Without this check, -1 would match a free tile in the pool.
    if (index < 0) return nullptr;
    for (auto& r : m_Tiles)
        if (ListViewTile* t = r.Get(); t && t->m_Index == index) return t;
    return nullptr;
}

std::vector<ListViewTile*> ListViewBase::VisibleTiles() const {
    std::vector<ListViewTile*> out;
    for (auto& r : m_Tiles)
        if (ListViewTile* t = r.Get(); t && t->m_Index >= 0) out.push_back(t);
    // Reuse leaves the pool in no particular order, hence the sort by item.
    std::sort(out.begin(), out.end(), [](ListViewTile* a, ListViewTile* b) { return a->m_Index < b->m_Index; });
    return out;
}

void ListViewBase::Coloring(ListViewTile& tile) {
    if (IsSelected(tile.m_Index))
        SelectColoring(tile);
    else
        DefaultColoring(tile);
}

// Old indices may now mean other items, so everything keyed by index is dropped, without
// OnDeselect. Enabled states therefore have to be set again after a data change.
void ListViewBase::DataChanged() {
    m_Selected.clear();
    m_Enabled.clear();
    for (auto& r : m_Tiles)
        if (ListViewTile* t = r.Get()) t->m_Index = -1;
    m_Dirty = true;
    UpdateView();
}

void ListViewBase::Refresh() {
    for (auto& r : m_Tiles)
        if (ListViewTile* t = r.Get(); t && t->m_Index >= 0) {
            BindTile(*t, t->m_Index);
            t->SetEnabled(IsItemEnabled(t->m_Index));
            Coloring(*t);
        }
}

glm::vec2 ListViewBase::TileSize() const {
    SceneObject* tpl = m_TileTemplate.Get();
    RectTransform* rt = tpl ? tpl->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->SizeDelta() : glm::vec2(100.f);
}

// The result's x and y are the tile's lower-left corner. With 2 columns, 100x40 tiles and spacing
// (0, 10), index 3 is row 1, column 1: x = 100, y = -2*40 - 10 = -90.
UiRect ListViewBase::ItemRect(int index) const {
    glm::vec2 size = TileSize();
    int cols = std::max(1, columns);
    int row = index / cols, col = index % cols;
    // From the container's top-left corner downward.
    return {col * (size.x + spacing.x), -(row + 1) * size.y - row * spacing.y, size.x, size.y};
}

ListViewTile* ListViewBase::MakeTile() {
    SceneObject* tpl = m_TileTemplate.Get();
    RectTransform* container = Container();
    if (!tpl || !container) return nullptr;
    SceneObject* copy = Instantiate(*tpl, &container->Owner());
    // The copy is shown even if the template itself is kept inactive.
    copy->SetActive(true);
    auto* tile = copy->GetComponent<ListViewTile>();
    if (!tile) {
        Destroy(copy);
        return nullptr;
    }
    tile->m_Owner.Reset(this);
    m_Tiles.emplace_back(tile);
    return tile;
}

void ListViewBase::UpdateView() {
    RectTransform* container = Container();
    if (!container) return;
    std::erase_if(m_Tiles, [](const Ref<ListViewTile>& r) { return !r; });
    int count = ItemCount();
    glm::vec2 size = TileSize();
    int cols = std::max(1, columns);
    // Rounds up so a part-filled row counts: 5 items in 2 columns make 3 rows.
    int rows = (count + cols - 1) / cols;
    float height = rows > 0 ? rows * size.y + (rows - 1) * spacing.y : 0.f;
    // The container grows downward from its top edge.
    container->SetPivot({0.f, 1.f});
    container->SetSizeDelta({container->SizeDelta().x, height});

    // Visible rows: the viewport's height past the scroll offset, one spare row each side.
    int first = 0, last = rows - 1;
    if (ScrollRect* s = m_ScrollRect.Get(); s && s->viewport()) {
        float viewH = s->viewport()->Size().y;
        // A normalized y of 1 is the top. With 20 rows of 40 plus 10 spacing, the height is 990; a
        // 200 viewport at 0.5 gives offset 395, so rows 6 to 13 are kept.
        float offset = std::max(0.f, (1.f - s->normalizedPosition().y) * std::max(0.f, height - viewH));
        float rowH = size.y + spacing.y;
        first = std::max(0, int(std::floor(offset / rowH)) - 1);
        last = std::min(rows - 1, int(std::ceil((offset + viewH) / rowH)) + 1);
        m_LastScroll = s->normalizedPosition();
    }
    int firstItem = first * cols, lastItem = std::min(count - 1, (last + 1) * cols - 1);

    // Free the tiles that left the window, then bind the ones that entered.
    for (auto& r : m_Tiles) {
        ListViewTile* t = r.Get();
        // Freeing comes before binding so entering items can reuse these tiles: when the window
        // moves from 6-13 to 7-14, the tile of item 6 takes item 14.
        if (t->m_Index >= 0 && (t->m_Index < firstItem || t->m_Index > lastItem || t->m_Index >= count)) t->m_Index = -1;
    }
    for (int i = firstItem; i <= lastItem && count > 0; ++i) {
        ListViewTile* tile = GetTile(i);
        bool fresh = false;
        if (!tile) {
            for (auto& r : m_Tiles)
                if (r->m_Index < 0) {
                    tile = r.Get();
                    break;
                }
            if (!tile) tile = MakeTile();
            if (!tile) return;
            tile->m_Index = i;
            fresh = true;
        }
        tile->Owner().SetActive(true);
        if (auto* rt = tile->GetComponent<RectTransform>()) {
            UiRect ir = ItemRect(i);
            rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
            // A lower-left pivot under a top-left anchor lets ItemRect's corner serve directly as
            // the anchored position.
            rt->SetPivot({0.f, 0.f});
            rt->SetSizeDelta({ir.width, ir.height});
            rt->SetAnchoredPosition({ir.x, ir.y});
        }
        // A tile that kept its item is not bound again while scrolling, unless the list is dirty.
        if (fresh || m_Dirty) BindTile(*tile, i);
        tile->SetEnabled(IsItemEnabled(i));
        Coloring(*tile);
    }
    for (auto& r : m_Tiles)
        if (r->m_Index < 0) r->Owner().SetActive(false);
    // Cleared only after a full pass. The early returns leave it as it was, so a dirty list is
    // retried by the next LateTick.
    m_Dirty = false;
}

void ListViewBase::LateTick() {
    ScrollRect* s = m_ScrollRect.Get();
    if (m_Dirty || (s && s->normalizedPosition() != m_LastScroll)) UpdateView();
}

}  // namespace engine
