#pragma once
// Base-16 text of a byte block: the form in which the save travels to the cloud store.
// Encoding writes two upper-case digits per byte with nothing between them; decoding takes
// either case and refuses anything else whole (odd length, a character that is no digit).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Hex {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    // None for text that is not a whole number of hexadecimal byte pairs; `error`, when
    // given, then says why.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
