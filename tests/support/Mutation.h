#pragma once
// Deterministic damage for loader tests: byte edits of a file's text or bytes, and structural
// edits of a JSON document (a node swapped for a value of another kind, a member dropped, an
// array emptied). Each loader test feeds a few hundred of these to its loader and checks that it
// refuses or skips with a logged error, never crashes, and never applies half a file.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Random.h"

namespace testing_support {

// One to four byte edits: bit flips, random bytes, deletions, insertions, or a cut.
template <class Bytes>
Bytes MutateBytes(Bytes data, engine::RandomGenerator& random) {
    int edits = random.Range(1, 5);
    for (int e = 0; e < edits && !data.empty(); ++e) {
        size_t at = static_cast<size_t>(random.Range(0, static_cast<int>(data.size())));
        switch (random.Range(0, 5)) {
            case 0: data[at] = static_cast<typename Bytes::value_type>(data[at] ^ (1u << random.Range(0, 8))); break;
            case 1: data[at] = static_cast<typename Bytes::value_type>(random.Range(0, 256)); break;
            case 2: data.erase(data.begin() + static_cast<long>(at)); break;
            case 3: data.insert(data.begin() + static_cast<long>(at), static_cast<typename Bytes::value_type>(random.Range(0, 256))); break;
            case 4: data.resize(at); break;
        }
    }
    return data;
}

// A value of a kind a loader may not expect.
inline nlohmann::json OddValue(engine::RandomGenerator& random) {
    using nlohmann::json;
    switch (random.Range(0, 16)) {
        case 0: return nullptr;
        case 1: return true;
        case 2: return 0;
        case 3: return -1;
        case 4: return 2147483648LL;
        case 5: return 18446744073709551615ULL;
        case 6: return 1e300;
        case 7: return -1e300;
        case 8: return 1e-300;
        case 9: return "";
        case 10: return "x";
        case 11: return std::string(5000, 'A');
        case 12: return json::array();
        case 13: return json::array({1, "a", nullptr});
        case 14: return json::object();
        default: return json::object({{"a", 1}, {"$id", "x"}});
    }
}

namespace detail {
inline void CollectNodes(nlohmann::json& node, std::vector<nlohmann::json*>& out) {
    out.push_back(&node);
    if (node.is_object() || node.is_array())
        for (auto& child : node) CollectNodes(child, out);
}
}  // namespace detail

// One to three structural edits of a parsed document.
inline nlohmann::json MutateJson(nlohmann::json doc, engine::RandomGenerator& random) {
    int edits = random.Range(1, 4);
    for (int e = 0; e < edits; ++e) {
        std::vector<nlohmann::json*> nodes;
        detail::CollectNodes(doc, nodes);
        nlohmann::json& node = *nodes[static_cast<size_t>(random.Range(0, static_cast<int>(nodes.size())))];
        int kind = random.Range(0, 4);
        if (kind == 0 && node.is_object() && !node.empty()) {
            auto it = node.begin();
            std::advance(it, random.Range(0, static_cast<int>(node.size())));
            node.erase(it);
        } else if (kind == 1 && node.is_array() && !node.empty()) {
            node.erase(static_cast<size_t>(random.Range(0, static_cast<int>(node.size()))));
        } else if (kind == 2 && node.is_array() && !node.empty()) {
            node.push_back(node[0]);  // a duplicate
        } else {
            node = OddValue(random);
        }
    }
    return doc;
}

// Half the rounds a structural edit, half a byte edit of the text.
inline std::string MutateJsonText(const nlohmann::json& doc, const std::string& text, engine::RandomGenerator& random) {
    if (random.Range(0, 2) == 0) return MutateJson(doc, random).dump();
    return MutateBytes(text, random);
}

}  // namespace testing_support
