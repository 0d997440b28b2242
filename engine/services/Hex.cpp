/*
 * Converts bytes to base-16 text and back without keeping any state. Each byte becomes two digits,
 * the high four bits first, and decoding reads pairs in that same order, so encoded text decodes
 * to the original bytes.
 */
#include "engine/services/Hex.h"

#include "engine/platform/TextFormat.h"

namespace engine {
namespace {
// Returns 0 to 15, or -1 for a character that is no digit, so callers need only test the sign.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::string Hex::Encode(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.resize(bytes.size() * 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // 0x3F gives '3' from the shift and 'F' from the mask.
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return out;
}

std::optional<std::vector<uint8_t>> Hex::Decode(std::string_view text, std::string* error) {
    if (text.size() % 2 != 0) {
        if (error) *error = Format("odd length {0}", text.size());
        return std::nullopt;
    }
    std::vector<uint8_t> out(text.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = DigitValue(text[2 * i]);
        int lo = DigitValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            // The position counts characters, not bytes, and the first bad one of the pair is
            // named: "1G" reports 1.
            if (error) *error = Format("no hexadecimal digit at {0}", hi < 0 ? 2 * i : 2 * i + 1);
            return std::nullopt;
        }
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return out;
}

}  // namespace engine
