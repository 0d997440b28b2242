#pragma once
// The bus carries objects by handle; an item record is a plain shared record. This small object
// carries one through a synchronous broadcast ("SELECT_EQUIPMENT", "DESELECT_EQUIPMENT"); the
// listeners take the record out and keep that, never the carrier.
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"
#include "foundation/BoxedValue.h"
#include "foundation/EventManager.h"
#include "playerdata/equipment/EquipTileItem.h"

class EquipItemRef : public engine::Object {
public:
    explicit EquipItemRef(std::shared_ptr<EquipTileItem> record) : item(std::move(record)) {}
    std::shared_ptr<EquipTileItem> item;

    // The record a bus value carries; none for any other value.
    static std::shared_ptr<EquipTileItem> From(const BoxedValue& value) {
        if (!value.Is<EquipItemRef*>()) return nullptr;
        EquipItemRef* ref = value.AsObject<EquipItemRef>();
        return ref ? ref->item : nullptr;
    }
    static void Broadcast(std::string_view key, std::shared_ptr<EquipTileItem> record) {
        EquipItemRef ref(std::move(record));
        EventManager::Instance().Broadcast(key, BoxedValue(static_cast<engine::Object*>(&ref)));
    }
};
