#pragma once
// Arg-max and arg-min over a list by a key. Ties follow a stable ascending sort by the key:
// `MaxBy` gives the last of the equal largest, `MinBy` the first of the equal smallest. An
// empty source gives the element type's default (null for pointers).
#include <iterator>
#include <type_traits>
#include <utility>

class LinqExtensions {
public:
    template <class Source, class Selector>
    static auto MaxBy(const Source& source, Selector selector) {
        using Element = std::remove_cvref_t<decltype(*std::begin(source))>;
        auto best = std::begin(source);
        auto end = std::end(source);
        if (best == end) return Element{};
        auto bestKey = selector(*best);
        for (auto it = std::next(best); it != end; ++it) {
            auto key = selector(*it);
            if (!(key < bestKey)) {  // an equal key later in the source wins
                best = it;
                bestKey = std::move(key);
            }
        }
        return Element(*best);
    }

    template <class Source, class Selector>
    static auto MinBy(const Source& source, Selector selector) {
        using Element = std::remove_cvref_t<decltype(*std::begin(source))>;
        auto best = std::begin(source);
        auto end = std::end(source);
        if (best == end) return Element{};
        auto bestKey = selector(*best);
        for (auto it = std::next(best); it != end; ++it) {
            auto key = selector(*it);
            if (key < bestKey) {  // an equal key later in the source loses
                best = it;
                bestKey = std::move(key);
            }
        }
        return Element(*best);
    }
};
