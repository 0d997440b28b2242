/*
 * Delivers string-keyed events synchronously to listeners kept in one slot table per key. Two
 * indexes are kept in step: m_EventMap leads from a key to its table, and m_TargetMap from a
 * listener's identity back to its keys, so UnlistenAll need not search the tables. Both Broadcast
 * forms open a DeliveryScope and go through Call, which throws if the callback changed the table
 * being delivered. A callback may still change the listeners of other keys.
 */
#include "foundation/EventManager.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace {
std::unique_ptr<EventManager>& Storage() {
    static std::unique_ptr<EventManager> instance;
    return instance;
}
}  // namespace

EventManager& EventManager::Instance() {
    auto& instance = Storage();
    if (!instance) instance = std::make_unique<EventManager>();
    return *instance;
}

// Replaces the bus object, so references from an earlier Instance() call dangle afterwards.
void EventManager::ResetForTests() { Storage() = std::make_unique<EventManager>(); }

// Marks a table as being walked; frees the callbacks removed meanwhile once the outermost walk
// of that table is over, whether it ended normally or by an exception.
class EventManager::DeliveryScope {
public:
    explicit DeliveryScope(ListenerTable& table) : m_Table(table) { ++m_Table.delivering; }
    ~DeliveryScope() {
        if (--m_Table.delivering == 0 && !m_Table.retired.empty()) m_Table.retired.clear();
    }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    ListenerTable& m_Table;
};

void EventManager::Listen(std::string_view eventId, engine::AnyRef target, EventReceived callback) {
    if (!target) {
        engine::Log::Error("EventManager.Listen: no listener object for {0}", eventId);
        return;
    }
    if (!callback) {
        engine::Log::Error("EventManager.Listen: no callback for {0}", eventId);
        return;
    }
    auto it = m_EventMap.find(eventId);
    // No method erases a table, and rehashing leaves references to map elements valid, so a
    // running Broadcast can hold its table while a callback adds a new key.
    if (it == m_EventMap.end()) it = m_EventMap.emplace(std::string(eventId), ListenerTable{}).first;
    ListenerTable& table = it->second;

    const uint64_t id = target.Key();
    if (table.slotOf.count(id)) return;  // the first callback stays

    uint32_t slot;
    // With listeners in slots 0, 1 and 2, removing slot 0 and then slot 1 leaves freeSlots as {0,
    // 1}; the next listener gets slot 1 and the one after it slot 0.
    if (!table.freeSlots.empty()) {
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& s = table.slots[slot];
    s.target = target;
    s.callback = std::make_unique<EventReceived>(std::move(callback));
    s.used = true;
    table.slotOf.emplace(id, slot);
    ++table.version;

    TargetEntry& entry = m_TargetMap[id];
    entry.target = target;
    entry.keys.emplace_back(eventId);
}

void EventManager::Unlisten(std::string_view eventId, engine::AnyRef target) {
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) {
        engine::Log::Warning("EventManager doesn't have a key {0}", eventId);
        return;
    }
    ListenerTable& table = it->second;
    const uint64_t id = target.Key();
    if (auto found = table.slotOf.find(id); found != table.slotOf.end()) {
        const uint32_t slot = found->second;
        table.slotOf.erase(found);
        Slot& s = table.slots[slot];
        // A callback removed while its table is walked may be the one running right now.
        if (table.delivering > 0) table.retired.push_back(std::move(s.callback));
        // During a delivery the pointer was moved to `retired` and is already null here; otherwise
        // this frees the callback at once.
        s.callback.reset();
        s.target = nullptr;
        s.used = false;
        table.freeSlots.push_back(slot);
        ++table.version;
    }
    // The entry stays even when its last key goes: UnlistenAll calls this while walking
    // m_TargetMap, and erasing the entry would invalidate that walk's iterator.
    if (auto entry = m_TargetMap.find(id); entry != m_TargetMap.end()) {
        auto& keys = entry->second.keys;
        auto key = std::find(keys.begin(), keys.end(), eventId);
        if (key != keys.end()) keys.erase(key);
    }
}

void EventManager::Call(const std::string& eventId, ListenerTable& table, uint32_t slot, const BoxedValue& param,
                        uint64_t version) {
    // Copies taken before the call: the callback may grow the slot vector.
    const Slot& s = table.slots[slot];
    // Freed slots stay in the vector, and a destroyed listener keeps its slot until it is
    // unlistened; both are passed over.
    if (!s.used || !s.target) return;
    EventReceived* callback = s.callback.get();
    const engine::AnyRef target = s.target;
    (*callback)(eventId, target, param);
    // The callback has finished and its change stands; the throw keeps later listeners from being
    // called. A listener that removes itself from this key triggers it too, even as the last one
    // in the table.
    if (table.version != version)
        throw EventDeliveryError(
            engine::Format("The listeners of \"{0}\" changed while it was being delivered", eventId));
}

void EventManager::Broadcast(std::string_view eventId, const BoxedValue& param) {
    // Runs before the lookup and the version snapshot, so a listener the observer registers for
    // this key is part of this delivery and raises no error.
    if (m_Observer) m_Observer(eventId);
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) return;
    ListenerTable& table = it->second;
    DeliveryScope scope(table);
    const uint64_t version = table.version;
    // The size is read each step; a change of the table throws before it matters.
    for (uint32_t i = 0; i < table.slots.size(); ++i) Call(it->first, table, i, param, version);
}

// Finds the slot directly through slotOf instead of walking the table, and does not notify the
// observer.
void EventManager::Broadcast(std::string_view eventId, const BoxedValue& param, engine::AnyRef target) {
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) return;
    // Destroyed listeners are never called, and none equals only destroyed ones.
    if (!target) return;
    ListenerTable& table = it->second;
    auto found = table.slotOf.find(target.Key());
    if (found == table.slotOf.end()) return;
    DeliveryScope scope(table);
    Call(it->first, table, found->second, param, table.version);
}

void EventManager::UnlistenAll(engine::AnyRef target) {
    auto unlistenEntry = [this](TargetEntry& entry) {
        // Unlisten erases from entry.keys, so the loop must walk a copy.
        const std::vector<std::string> keys = entry.keys;
        const engine::AnyRef listener = entry.target;
        for (const std::string& key : keys) Unlisten(key, listener);
    };
    if (target) {
        if (auto entry = m_TargetMap.find(target.Key()); entry != m_TargetMap.end()) unlistenEntry(entry->second);
        return;
    }
    // Unlisten finds a registration by Key(), so each entry's own handle is passed on, not the
    // none handle given by the caller.
    for (auto& [id, entry] : m_TargetMap)
        if (!entry.target && !entry.keys.empty()) unlistenEntry(entry);
}

// Counts registrations, so destroyed listeners not yet removed are included.
size_t EventManager::ListenerCount(std::string_view eventId) const {
    auto it = m_EventMap.find(eventId);
    return it == m_EventMap.end() ? 0 : it->second.slotOf.size();
}

size_t EventManager::ListenerCountOfAllKeys() const {
    size_t count = 0;
    for (const auto& [key, table] : m_EventMap) count += table.slotOf.size();
    return count;
}

// Stays true after the key's last listener is removed, because the empty table is kept.
bool EventManager::HasKey(std::string_view eventId) const { return m_EventMap.find(eventId) != m_EventMap.end(); }

std::vector<std::string> EventManager::KeysOf(engine::AnyRef target) const {
    auto it = m_TargetMap.find(target.Key());
    return it == m_TargetMap.end() ? std::vector<std::string>{} : it->second.keys;
}
