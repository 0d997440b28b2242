/*
 * Converts ids between two 64-bit halves, 16 bytes and a 22-character text. Both text directions
 * go through the byte form: ToText encodes what Bytes gives, and TryFromText hands the output of
 * Decode to FromBytes. FromText puts an exception on top of TryFromText, so a caller chooses
 * between an empty result and a DbError for bad text.
 */
#include "engine/db/EntityId.h"

#include "engine/db/DbError.h"

namespace engine {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes 22 characters (16 bytes, the "==" implied). Refuses a last character whose unused low
// bits are set, so every id has exactly one text and texts compare like ids.
bool Decode(std::string_view text, uint8_t out[16]) {
    if (text.size() != 22) return false;
    uint32_t acc = 0;
    int bits = 0;
    int n = 0;
    for (char c : text) {
        int v = DecodeChar(c);
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out[n++] = static_cast<uint8_t>(acc >> bits);
            acc &= (1u << bits) - 1;
        }
    }
    // The 22 characters carry 132 bits for 128, so four bits stay in acc and must be zero. The
    // last character can therefore only be A, Q, g or w.
    return n == 16 && acc == 0;
}
}  // namespace

std::array<uint8_t, 16> EntityId::Bytes() const {
    std::array<uint8_t, 16> b{};
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<uint8_t>(first >> (8 * i));
        b[8 + i] = static_cast<uint8_t>(second >> (8 * i));
    }
    return b;
}

// The caller must supply 16 readable bytes, as no length is checked here.
EntityId EntityId::FromBytes(const uint8_t* b) {
    EntityId id;
    for (int i = 7; i >= 0; --i) {
        id.first = (id.first << 8) | b[i];
        id.second = (id.second << 8) | b[8 + i];
    }
    return id;
}

std::string EntityId::ToText() const {
    auto b = Bytes();
    std::string out;
    out.reserve(22);
    for (int i = 0; i < 15; i += 3) {
        uint32_t v = (uint32_t(b[i]) << 16) | (uint32_t(b[i + 1]) << 8) | b[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // Byte 15 is left over after five groups of three: 0xFF gives 255 >> 2 = 63 and 3 << 4 = 48,
    // so "/w".
    uint32_t last = b[15];
    out += kAlphabet[last >> 2];
    out += kAlphabet[(last & 3) << 4];
    return out;
}

std::optional<EntityId> EntityId::TryFromText(std::string_view text) {
    uint8_t bytes[16];
    if (!Decode(text, bytes)) return std::nullopt;
    return FromBytes(bytes);
}

EntityId EntityId::FromText(std::string_view text) {
    if (auto id = TryFromText(text)) return *id;
    if (text.size() != 22)
        throw DbError("an id text has 22 characters, not " + std::to_string(text.size()) + ": \"" +
                      std::string(text) + "\"");
    throw DbError("not a Base64 id text: \"" + std::string(text) + "\"");
}

}  // namespace engine
