#pragma once
// Base of everything a weak handle can point at (scene objects and components).
// Each live object owns a slot in a process-wide table; a handle stores the slot and its
// generation, so it reads as none the moment its target is destroyed, without allocating.
#include <cstdint>
#include <string>
#include <cstddef>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    // A copy is a new object with its own handle slot (template instantiation copies components).
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }

    uint32_t HandleIndex() const { return m_Slot; }
    uint32_t HandleGeneration() const { return m_Generation; }

    // Resolves a handle; null once the target is gone. Inline: handles are read everywhere,
    // many times a frame.
    static Object* Resolve(uint32_t index, uint32_t generation) {
        if (index >= s_SlotCount) return nullptr;
        const Slot& slot = s_Slots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }
    // How many objects this process has made so far (a frame that made none spawned nothing).
    static uint64_t CreatedCount();
    // How many objects are alive now (scene objects, components, templates, rows...), for
    // checks that a play-through leaves nothing behind.
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // The slot table's storage as it stands (it lives in Object.cpp); zero before the first
    // object, so resolving works from static initialisation on.
    static inline const Slot* s_Slots = nullptr;
    static inline uint32_t s_SlotCount = 0;
    friend struct SlotTable;

    uint32_t m_Slot;
    uint32_t m_Generation;
};

// Weak handle. `Ref<T>` compares equal to none (a default Ref) when its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(static_cast<T*>(other.Get())); }

    T* Get() const {
        if (m_Generation == 0) return nullptr;
        // The slot's generation changes on destroy, so a stale handle resolves to null.
        return static_cast<T*>(Object::Resolve(m_Index, m_Generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }

    void Reset(T* target = nullptr) {
        if (target) {
            m_Index = target->HandleIndex();
            m_Generation = target->HandleGeneration();
        } else {
            m_Index = 0;
            m_Generation = 0;
        }
    }
    // Destroyed targets equal none and each other, as the engine's object equality says.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    // Raw identity, for hashing and remapping; not a liveness test.
    uint64_t Key() const { return (uint64_t(m_Generation) << 32) | m_Index; }

private:
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};

// Handle with no static type, for tables keyed by "any object" (the event bus).
using AnyRef = Ref<Object>;

}  // namespace engine
