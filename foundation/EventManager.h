#pragma once
// The event bus: components register a callback for a string key and are called synchronously,
// on the main thread, whenever anybody broadcasts that key. The bus gives no key a meaning; each
// key and its payload belong to its sender.
//
// Delivery order is the order of the key's listener table: registration order, except that a
// new registration takes the slot of the listener most recently removed from that key (last
// removed, first reused).
//
// Listeners are engine objects compared by identity. A listener destroyed without removing
// itself stays in the table but is skipped: calling it would touch a dead object.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/BoxedValue.h"

// The callback form: the key, the listener it was registered for, the payload (or none).
using EventReceived =
    std::function<void(const std::string& eventId, const engine::AnyRef& target, const BoxedValue& param)>;

// A callback registered or removed a listener of the key being delivered.
class EventDeliveryError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class EventManager {
public:
    // The one bus, made on first use; it lives until the process ends. Scene changes leave it alone.
    static EventManager& Instance();

    // Registers `callback` for `target` under `eventId`. A second registration of the same
    // listener on the same key is ignored (the first callback stays).
    void Listen(std::string_view eventId, engine::AnyRef target, EventReceived callback);
    // Removes the registration of `target` under `eventId`. A key the bus has never seen is
    // warned about; a listener that is not registered is ignored.
    void Unlisten(std::string_view eventId, engine::AnyRef target);
    // Calls every live listener of `eventId` in table order before returning. An exception from
    // a callback ends the delivery and passes to the caller; so does `EventDeliveryError` when a
    // callback changed this key's listeners. Allocates nothing itself.
    void Broadcast(std::string_view eventId, const BoxedValue& param = {});
    // Calls only the callback that `target` registered under `eventId` (none: nobody).
    void Broadcast(std::string_view eventId, const BoxedValue& param, engine::AnyRef target);
    // Removes every registration of `target`. Under the engine's object equality a destroyed
    // object equals none, so a none target removes every destroyed listener.
    void UnlistenAll(engine::AnyRef target);

    // A watcher of every key broadcast to all its listeners, called before them whether or not
    // the key has any (the scenario runner waits for events this way). None removes it.
    void SetBroadcastObserver(std::function<void(std::string_view eventId)> observer) { m_Observer = std::move(observer); }

    // Inspection for tests and debug dumps.
    size_t ListenerCount(std::string_view eventId) const;
    size_t ListenerCountOfAllKeys() const;
    bool HasKey(std::string_view eventId) const;
    std::vector<std::string> KeysOf(engine::AnyRef target) const;

    // A fresh, empty bus (tests only; never while a broadcast runs).
    static void ResetForTests();

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Slot {
        engine::AnyRef target;
        // Held by pointer so a callback stays put while the table grows or drops it mid-call.
        std::unique_ptr<EventReceived> callback;
        bool used = false;
    };
    struct ListenerTable {
        std::vector<Slot> slots;
        std::vector<uint32_t> freeSlots;  // most recently freed at the back
        std::unordered_map<uint64_t, uint32_t> slotOf;
        uint64_t version = 0;  // bumped by every add and remove, to catch changes mid-delivery
        int delivering = 0;
        // Callbacks removed during a delivery, freed once the delivery is over.
        std::vector<std::unique_ptr<EventReceived>> retired;
    };
    struct TargetEntry {
        engine::AnyRef target;
        std::vector<std::string> keys;
    };
    class DeliveryScope;

    void Call(const std::string& eventId, ListenerTable& table, uint32_t slot, const BoxedValue& param,
              uint64_t version);

    std::unordered_map<std::string, ListenerTable, StringHash, std::equal_to<>> m_EventMap;
    std::unordered_map<uint64_t, TargetEntry> m_TargetMap;
    std::function<void(std::string_view)> m_Observer;
};
