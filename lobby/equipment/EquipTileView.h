#pragma once
// The equipment list of the popup: a list view over shared item records, one tile per visible
// item. A tile shows its item's icon (grade frame, level, new mark, in-use mark, selection
// ring, greyed when not owned or not selectable) and turns the list's selection into the bus
// events "SELECT_EQUIPMENT" / "DESELECT_EQUIPMENT" carrying the item. Tiles are recycled while
// scrolling, so everything a tile shows is taken again from its item and the list's per-item
// state each time it is bound and coloured.
#include <memory>

#include "engine/routines/Routine.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PointerEvents.h"
#include "foundation/BoxedValue.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/EquipTileItem.h"

using EquipItemPtr = std::shared_ptr<EquipTileItem>;

class EquipTileViewComponentPlaylistItem
    : public engine::ComponentT<EquipTileViewComponentPlaylistItem, engine::ListViewTileT<EquipItemPtr>>,
      public engine::IPointerDownHandler,
      public engine::IPointerUpHandler {
public:
    static constexpr float m_Duration = 0.2f;
    static constexpr float m_PdsValue = 1.0f;
    static constexpr float m_PsValue = 0.9f;
    glm::vec3 m_PickDeselectionScale{m_PdsValue};
    glm::vec3 m_PickSelectionScale{m_PsValue};
    engine::Ref<EquipIcon> m_EquipIcon;
    EquipItemPtr Item;

    void StartUp() override;
    void OnRemoved() override;

    void SetData(const EquipItemPtr& item) override;
    // The ring, then the bus event with the item.
    void SelectEquip(bool value);
    // At once when the tile is active, else as soon as it becomes active.
    void ActivateRing(bool value);
    void Enable(bool value);
    void CheckIsUsing();
    void EventReceived(const std::string& key, const BoxedValue& value);
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Asks the list to deselect this tile's item.
    void Deselect();

    template <class V>
    void Fields(V& v) {
        v("m_EquipIcon", m_EquipIcon);
        v("m_PickDeselectionScale", m_PickDeselectionScale);
        v("m_PickSelectionScale", m_PickSelectionScale);
    }

private:
    bool m_Listening = false;
    engine::RoutineHandle m_RingTask{};
};

class EquipTileViewPlaylistItem
    : public engine::ComponentT<EquipTileViewPlaylistItem,
                                engine::ListView<EquipItemPtr, EquipTileViewComponentPlaylistItem>> {
public:
    // Runs its body once: the popup sorts the data itself.
    void Init() override;
    // Greys and disables every item that is not selected; EnableAllItems undoes it.
    void DisableNotSelectedItems();
    void EnableAllItems();
    // The index of the item with this id, or -1.
    int IndexOfId(const std::string& id) const;
    // Scrolls so that the item's row is in view.
    void ScrollTo(int index);

protected:
    void InvokeSelect(int index) override;
    void InvokeDeselect(int index) override;
    void SelectColoring(engine::ListViewTile& tile) override;
    void DefaultColoring(engine::ListViewTile& tile) override;

private:
    void Look(engine::ListViewTile& tile, bool ring);
    bool m_EquipInited = false;
};
