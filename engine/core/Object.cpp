#include "engine/core/Object.h"
#include <vector>

namespace engine {

// Slot 0 is never handed out, so a zeroed handle is always none. The tables are never freed:
// objects held by other process-lifetime singletons (the template registry) are destroyed at
// exit in an order nobody controls, and each must still find its slot.
struct SlotTable {
    static std::vector<Object::Slot>& Slots() {
        static auto* slots = new std::vector<Object::Slot>(1);
        return *slots;
    }
    static std::vector<uint32_t>& FreeSlots() {
        static auto* free = new std::vector<uint32_t>();
        return *free;
    }
    // After the table grew: the inline resolve reads the new storage.
    static void Publish() {
        Object::s_Slots = Slots().data();
        Object::s_SlotCount = static_cast<uint32_t>(Slots().size());
    }
};

namespace {
uint64_t g_Created = 0;
}  // namespace

uint64_t Object::CreatedCount() { return g_Created; }

Object::Object() {
    ++g_Created;
    auto& slots = SlotTable::Slots();
    auto& free = SlotTable::FreeSlots();
    if (!free.empty()) {
        m_Slot = free.back();
        free.pop_back();
    } else {
        m_Slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        // Every slot can come free at once: the free list gets its room now, with the object
        // made, so freeing objects (a steady frame's destroys) never grows it.
        if (free.capacity() < slots.capacity()) free.reserve(slots.capacity());
    }
    slots[m_Slot].object = this;
    m_Generation = slots[m_Slot].generation;
    SlotTable::Publish();
}

Object::~Object() {
    auto& slot = SlotTable::Slots()[m_Slot];
    slot.object = nullptr;
    // Generation 0 is reserved for "no handle"; skip it when the counter wraps.
    if (++slot.generation == 0) slot.generation = 1;
    SlotTable::FreeSlots().push_back(m_Slot);
}

size_t Object::LiveCount() { return SlotTable::Slots().size() - 1 - SlotTable::FreeSlots().size(); }

}  // namespace engine
