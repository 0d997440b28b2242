/*
 * Encodes a surface as PNG into memory through a custom SDL stream, then hands the finished bytes
 * to Files::WriteAtomic. The stream's callbacks share one Sink, reached through the stream's user
 * data pointer.
 */
#include "engine/render/PngWrite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/Files.h"

namespace engine {
namespace {
// A write-only SDL stream into a growing byte buffer.
struct Sink {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

Sink& SinkOf(SDL_RWops* rw) { return *static_cast<Sink*>(rw->hidden.unknown.data1); }

Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(SinkOf(rw).bytes.size()); }

// Only a position before the start is refused; one past the end is allowed, and the next write
// fills the gap with zeros.
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sink& s = SinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.pos)
                                                                   : static_cast<Sint64>(s.bytes.size());
    Sint64 to = base + offset;
    if (to < 0) return -1;
    s.pos = static_cast<size_t>(to);
    return to;
}

size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    Sink& s = SinkOf(rw);
    size_t n = size * count;
    // Grows only when the write runs past the end: with 100 bytes and pos 90, writing 20 resizes
    // to 110, while writing 5 overwrites in place.
    if (s.pos + n > s.bytes.size()) s.bytes.resize(s.pos + n);
    std::memcpy(s.bytes.data() + s.pos, data, n);
    s.pos += n;
    return count;
}

// Frees the stream alone; the Sink belongs to SavePngAtomic, which still needs its bytes
// afterwards.
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool SavePngAtomic(SDL_Surface* surface, const std::string& path, std::string& error) {
    Sink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = IMG_GetError();
        return false;
    }
    if (!Files::WriteAtomic(path, sink.bytes)) {
        error = "the file could not be written";
        return false;
    }
    return true;
}

}  // namespace engine
