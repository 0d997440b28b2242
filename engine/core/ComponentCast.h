#pragma once
// dynamic_cast between component types, remembered per concrete type. The engine looks up
// components by type all the time (GetComponent, FindObjectOfType, the interface's walk), and a
// plain dynamic_cast walks the class tree comparing type names as strings; the answer for one
// concrete type never changes, so it is worked out once and kept as a pointer offset. Components
// carry a small number per concrete type (`CastSlot`), so the kept answer is one array read away;
// the exact type is compared as well, so a type that shares its base's number is still right.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

namespace cast_detail {
inline constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();

template <class T, class From>
std::ptrdiff_t OffsetOf(From* object) {
    T* cast = dynamic_cast<T*>(object);
    return cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object) : kNotA;
}

template <class T, class From>
T* Apply(From* object, std::ptrdiff_t offset) {
    if (offset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(object)) + offset);
}

struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNotA;
};
}  // namespace cast_detail

template <class T, class From>
T* CachedCast(From* object) {
    using namespace cast_detail;
    if (!object) return nullptr;
    if constexpr (std::is_base_of_v<T, From>) {
        return static_cast<T*>(object);
    } else if constexpr (requires { object->CastSlot(); }) {
        // One table per target type, by the concrete type's number.
        static std::vector<Known> known;
        const std::type_info* type = &typeid(*object);
        const uint32_t slot = object->CastSlot();
        if (slot < known.size() && known[slot].type == type) return Apply<T>(object, known[slot].offset);
        std::ptrdiff_t offset = OffsetOf<T>(object);
        if (slot > 0) {
            if (slot >= known.size()) known.resize(slot + 1);
            known[slot] = {type, offset};
        }
        return Apply<T>(object, offset);
    } else {
        static std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
        const std::type_info* type = &typeid(*object);
        auto found = known.find(type);
        if (found == known.end()) found = known.emplace(type, OffsetOf<T>(object)).first;
        return Apply<T>(object, found->second);
    }
}

}  // namespace engine
