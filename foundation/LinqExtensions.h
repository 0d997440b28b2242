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
        return BestBy(source, selector, [](const auto& key, const auto& best) { return !(key < best); });
    }

    template <class Source, class Selector>
    static auto MinBy(const Source& source, Selector selector) {
        return BestBy(source, selector, [](const auto& key, const auto& best) { return key < best; });
    }

private:
    // One walk over the source: a later element takes the place of the best so far when
    // `replaces(its key, the best key)`.
    template <class Source, class Selector, class Replaces>
    static auto BestBy(const Source& source, Selector selector, Replaces replaces) {
        using Element = std::remove_cvref_t<decltype(*std::begin(source))>;
        auto best = std::begin(source);
        auto end = std::end(source);
        if (best == end) return Element{};
        auto bestKey = selector(*best);
        for (auto it = std::next(best); it != end; ++it) {
            auto key = selector(*it);
            if (replaces(key, bestKey)) {
                best = it;
                bestKey = std::move(key);
            }
        }
        return Element(*best);
    }
};
