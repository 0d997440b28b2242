#include "engine/core/Object.h"
#include <vector>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Slot 0 is never handed out, so a zeroed handle is always none. The tables are never freed:
// objects held by other process-lifetime singletons (the template registry) are destroyed at
// exit in an order nobody controls, and each must still find its slot.
std::vector<Slot>& Slots() {
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}
uint64_t g_Created = 0;
}  // namespace

uint64_t Object::CreatedCount() { return g_Created; }

Object::Object() {
    ++g_Created;
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        m_Slot = free.back();
        free.pop_back();
    } else {
        m_Slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[m_Slot].object = this;
    m_Generation = slots[m_Slot].generation;
}

Object::~Object() {
    auto& slot = Slots()[m_Slot];
    slot.object = nullptr;
    // Generation 0 is reserved for "no handle"; skip it when the counter wraps.
    if (++slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(m_Slot);
}

size_t Object::LiveCount() { return Slots().size() - 1 - FreeSlots().size(); }

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    auto& slots = Slots();
    if (index >= slots.size()) return nullptr;
    const Slot& slot = slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace engine
