#pragma once
// 128-bit row, table and column ids: two unsigned 64-bit halves. The 16 bytes are the first half
// little-endian, then the second half little-endian; the text form is their standard Base64
// without the two closing "=", always 22 characters.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct EntityId {
    uint64_t first = 0;
    uint64_t second = 0;

    constexpr EntityId() = default;
    constexpr EntityId(uint64_t a, uint64_t b) : first(a), second(b) {}

    // The all-zero id stands for "no row"; no table holds it.
    constexpr bool IsNone() const { return first == 0 && second == 0; }

    std::array<uint8_t, 16> Bytes() const;
    static EntityId FromBytes(const uint8_t* bytes);

    std::string ToText() const;
    // Throws DbError unless `text` is exactly 22 Base64 characters in canonical form.
    static EntityId FromText(std::string_view text);
    static std::optional<EntityId> TryFromText(std::string_view text);

    friend constexpr bool operator==(const EntityId& a, const EntityId& b) {
        return a.first == b.first && a.second == b.second;
    }
    friend constexpr bool operator!=(const EntityId& a, const EntityId& b) { return !(a == b); }
    friend constexpr bool operator<(const EntityId& a, const EntityId& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
};

struct EntityIdHash {
    size_t operator()(const EntityId& id) const noexcept {
        // The halves are random already; mixing them is enough.
        return static_cast<size_t>(id.first ^ (id.second * 0x9E3779B97F4A7C15ull));
    }
};

}  // namespace engine
