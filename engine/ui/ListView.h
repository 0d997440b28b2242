#pragma once
// A list view shows the items of an observable list as tiles made from a tile template, laid
// out in rows (and columns) inside a scroll view's content. Only the tiles that can be seen
// exist: scrolling rebinds them to other items. Tiles are selected by a click, one at a time
// or several (multiple selection); the list raises its selection events before the tile's own
// click event. Each item also has an enabled state (a disabled item's tile takes no clicks),
// kept per item, so a tile rebound to another item takes that item's state.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ObservableList.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ListViewBase;

// Base of a tile component (on the tile template's root).
class ListViewTile : public Component, public IPointerClickHandler {
public:
    int Index() const { return m_Index; }
    ListViewBase* Owner_() const;
    // The tile's own click, raised after the list's selection events.
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend class ListViewBase;
    int m_Index = -1;
    Ref<Component> m_Owner;
};

template <class TItem>
class ListViewTileT : public ListViewTile {
public:
    // Called when the tile is bound to an item.
    virtual void SetData(const TItem& item) { (void)item; }
};

class ListViewBase : public Component {
public:
    // ---- set-up ----
    void SetTileTemplate(SceneObject* tile) { m_TileTemplate.Reset(tile); }
    void SetScrollRect(ScrollRect* s) { m_ScrollRect.Reset(s); }
    // Where the tiles go; the scroll rect's content when not set.
    void SetContainer(RectTransform* c) { m_Container.Reset(c); }
    RectTransform* Container() const;
    int columns = 1;
    glm::vec2 spacing{0.f, 10.f};
    // The game's lists turn "sorting" off and sort their data themselves; this list never
    // reorders its data, so the flag only records the choice.
    bool sort = true;

    virtual void Init();

    // ---- selection ----
    bool MultipleSelect() const { return m_MultipleSelect; }
    // Changing the mode keeps at most the last selected item.
    void SetMultipleSelect(bool multiple);
    int SelectedIndex() const { return m_Selected.empty() ? -1 : m_Selected.back(); }
    const std::vector<int>& SelectedIndices() const { return m_Selected; }
    bool IsSelected(int index) const;
    void Select(int index);
    void Deselect(int index);
    void DeselectAll();
    UIEvent<int, ListViewTile*> OnSelect;
    UIEvent<int, ListViewTile*> OnDeselect;

    // ---- items ----
    virtual int ItemCount() const = 0;
    bool IsItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);
    // The tile showing `index`, or null when it is not on screen.
    ListViewTile* GetTile(int index) const;
    std::vector<ListViewTile*> VisibleTiles() const;
    // Rebinds every visible tile (after an item changed in place).
    void Refresh();
    // Lays the tiles out now (also done each frame when something changed).
    void UpdateView();
    // Rectangle of an item's tile in the container's space.
    UiRect ItemRect(int index) const;

    void OnCreated() override;
    void LateTick() override;
    void OnRemoved() override;

protected:
    // Overridable steps, in the widget's order.
    virtual void InvokeSelect(int index);
    virtual void InvokeDeselect(int index);
    virtual void SelectColoring(ListViewTile& tile) { (void)tile; }
    virtual void DefaultColoring(ListViewTile& tile) { (void)tile; }
    virtual void BindTile(ListViewTile& tile, int index) = 0;

    // The data changed: selection and enabled states are dropped, tiles rebound.
    void DataChanged();
    void Coloring(ListViewTile& tile);
    glm::vec2 TileSize() const;

private:
    friend class ListViewTile;
    void TileClicked(ListViewTile& tile);
    ListViewTile* MakeTile();

    Ref<SceneObject> m_TileTemplate;
    Ref<ScrollRect> m_ScrollRect;
    Ref<RectTransform> m_Container;
    std::vector<Ref<ListViewTile>> m_Tiles;  // pool; index -1 = unused
    std::vector<int> m_Selected;
    std::vector<char> m_Enabled;  // per item; missing = enabled
    bool m_MultipleSelect = false;
    bool m_Inited = false;
    bool m_Dirty = true;
    glm::vec2 m_LastScroll{-1.f};
};

template <class TItem, class TTile>
class ListView : public ListViewBase {
public:
    using ListType = ObservableList<TItem>;

    const std::shared_ptr<ListType>& DataSource() const { return m_Data; }
    void SetDataSource(std::shared_ptr<ListType> data) {
        Unsubscribe();
        m_Data = std::move(data);
        if (m_Data) {
            Ref<Component> self(this);
            m_Subscription = m_Data->OnChange.AddListener([self] {
                if (auto* me = dynamic_cast<ListView*>(self.Get())) me->DataChanged();
            });
        }
        DataChanged();
    }
    int ItemCount() const override { return m_Data ? m_Data->Count() : 0; }
    const TItem* Item(int index) const {
        return m_Data && index >= 0 && index < m_Data->Count() ? &(*m_Data)[size_t(index)] : nullptr;
    }
    TTile* Tile(int index) const { return dynamic_cast<TTile*>(GetTile(index)); }

    void OnRemoved() override {
        Unsubscribe();
        ListViewBase::OnRemoved();
    }

protected:
    void BindTile(ListViewTile& tile, int index) override {
        if (auto* t = dynamic_cast<TTile*>(&tile))
            if (const TItem* item = Item(index)) t->SetData(*item);
    }

private:
    void Unsubscribe() {
        if (m_Data && m_Subscription) m_Data->OnChange.RemoveListener(m_Subscription);
        m_Subscription = 0;
    }
    std::shared_ptr<ListType> m_Data;
    int m_Subscription = 0;
};

}  // namespace engine
