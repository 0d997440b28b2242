/*
 * Loads a PNG in two stages: the size claimed in the header is checked on the raw bytes, and only
 * then does SDL_image decode the same buffer. Each failure returns null with a reason in the error
 * string.
 */
#include "engine/render/PngRead.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "engine/platform/Files.h"
#include "engine/platform/TextFormat.h"

namespace engine {
namespace {
// The bytes 00 00 04 38 give 4 * 256 + 56 = 1080. Widening before the shift keeps a high first
// byte out of the sign bit of int.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
}  // namespace

SDL_Surface* ReadPngSurface(const std::string& path, std::string& error) {
    // The whole file is read once, so the header checked is the one decoded.
    auto bytes = Files::ReadBytes(path);
    if (!bytes) {
        error = "it could not be read";
        return nullptr;
    }
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height (big-endian).
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach just past the height: 8 of signature, 4 each of length, type, width and
    // height. The size test comes first so the comparisons stay inside the buffer.
    if (bytes->size() < 24 || std::memcmp(bytes->data(), kSignature, 8) != 0 ||
        std::memcmp(bytes->data() + 12, "IHDR", 4) != 0) {
        error = "not a PNG picture";
        return nullptr;
    }
    const uint32_t width = BigEndian32(bytes->data() + 16);
    const uint32_t height = BigEndian32(bytes->data() + 20);
    const uint32_t limit = static_cast<uint32_t>(kMaxPictureSide);
    if (width == 0 || height == 0 || width > limit || height > limit) {
        error = Format("its header claims {0} x {1} pixels; a picture may have at most {2} x {2}", width, height,
                       kMaxPictureSide);
        return nullptr;
    }
    // The stream reads from the buffer without copying it, so the bytes must stay alive until
    // decoding ends.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    // The 1 has SDL_image close the stream, on failure too.
    SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!surface) {
        error = IMG_GetError();
        return nullptr;
    }
    if (surface->w <= 0 || surface->h <= 0 || surface->w > kMaxPictureSide || surface->h > kMaxPictureSide) {
        error = Format("it decoded to {0} x {1} pixels", surface->w, surface->h);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace engine
