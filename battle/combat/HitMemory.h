#pragma once
// The fighters one cast has reached. A fighter can meet a cast with more than one collider (the
// ghost's body and the sensor ring round it), and a cast must reach each fighter once: the one
// that hurts asks `First` before it pays. Kept in place (the last kCapacity fighters), so a hit
// allocates nothing; a copy is a new cast and has reached nobody.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"

class HitMemory {
public:
    static constexpr size_t kCapacity = 16;

    HitMemory() = default;
    HitMemory(const HitMemory&) {}
    HitMemory& operator=(const HitMemory&) {
        Clear();
        return *this;
    }

    // True the first time `fighter` is offered; it is remembered from then on.
    bool First(const engine::Object& fighter) {
        // Slot and generation: no other object has both while this one lives.
        const uint64_t key = (uint64_t(fighter.HandleGeneration()) << 32) | fighter.HandleIndex();
        for (size_t i = 0; i < m_Count; ++i)
            if (m_Keys[i] == key) return false;
        m_Keys[m_Next] = key;
        m_Next = (m_Next + 1) % kCapacity;
        if (m_Count < kCapacity) ++m_Count;
        return true;
    }
    void Clear() { m_Count = m_Next = 0; }

private:
    std::array<uint64_t, kCapacity> m_Keys{};
    size_t m_Count = 0;
    size_t m_Next = 0;
};
