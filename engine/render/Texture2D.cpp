/*
 * Keeps pictures as rows of R, G, B, A bytes, converts them to and from `Color`, and moves them
 * between memory and PNG files through SDL surfaces. Memory starts with the bottom row and files
 * with the top one, so loading and saving both flip the rows. `Textures` puts a cache in front of
 * loading, keyed by the path as the caller wrote it, and hands out shared textures.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/render/PngRead.h"
#include "engine/render/PngWrite.h"

namespace engine {
namespace {
// Rounds to the nearest step, so 0.5 (127.5) becomes 128. The range tests come first, so the cast
// only sees values that fit a byte.
uint8_t ToByte(float v) {
    if (!(v > 0.f)) return 0;  // NaN too
    if (v >= 1.f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.f));
}
}  // namespace

// Negative sizes become 0. The buffer is sized from the clamped members, so they must be declared
// before it; it starts as transparent black.
Texture2D::Texture2D(int width, int height)
    : m_Width(std::max(0, width)), m_Height(std::max(0, height)),
      m_Pixels(static_cast<size_t>(m_Width) * m_Height * 4, 0) {}

// Outside coordinates read the nearest edge pixel: in a 4 x 4 picture (-3, 9) gives (0, 3).
Color Texture2D::GetPixel(int x, int y) const {
    if (m_Width == 0 || m_Height == 0) return Color::Clear();
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    const uint8_t* p = &m_Pixels[Offset(x, y)];
    return Color::FromRGBA8(p[0], p[1], p[2], p[3]);
}

// Unlike reading, writing outside the picture does nothing, so an empty picture needs no test of
// its own.
void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    uint8_t* p = &m_Pixels[Offset(x, y)];
    p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
}

// Row 0 first, x running fastest: in a picture 3 wide, pixel (1, 2) is entry 7. `SetPixels`
// expects the same order.
std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(m_Width) * m_Height);
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) out.push_back(GetPixel(x, y));
    return out;
}

// A list of the wrong length is refused before any pixel changes.
bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
    if (pixels.size() != static_cast<size_t>(m_Width) * m_Height) return false;
    size_t i = 0;
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) SetPixel(x, y, pixels[i++]);
    return true;
}

// Logs and returns null on each failure.
std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::string& file) {
    if (!std::filesystem::is_regular_file(file)) {
        Log::Error("Texture {0} not found", file);
        return nullptr;
    }
    std::string error;
    SDL_Surface* loaded = ReadPngSurface(file, error);
    if (!loaded) {
        Log::Error("Texture {0} could not be read: {1}", file, error);
        return nullptr;
    }
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // No longer needed whether the conversion worked or not, so it is freed before the test.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Texture {0} could not be converted: {1}", file, SDL_GetError());
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(rgba->w, rgba->h);
    tex->SetName(std::filesystem::path(file).stem().string());
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // SDL may pad its rows, so the surface is stepped by `pitch` and the packed buffer by
    // `rowBytes`.
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    // Files store the top row first; in memory row 0 is the bottom one.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(&tex->m_Pixels[static_cast<size_t>(rgba->h - 1 - row) * rowBytes],
                    src + static_cast<size_t>(row) * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

bool Texture2D::SavePNG(const std::string& file) const {
    if (m_Width == 0 || m_Height == 0) {
        Log::Error("Texture {0}: an empty picture cannot be written to {1}", m_Name, file);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_Width, m_Height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Texture {0}: no surface for {1}: {2}", m_Name, file, SDL_GetError());
        return false;
    }
    SDL_LockSurface(s);
    auto* dst = static_cast<uint8_t*>(s->pixels);
    // The flip of `LoadPNG` in reverse: in a picture 3 high, memory row 2 is written as file row
    // 0.
    const size_t rowBytes = static_cast<size_t>(m_Width) * 4;
    for (int row = 0; row < m_Height; ++row)
        std::memcpy(dst + static_cast<size_t>(row) * s->pitch,
                    &m_Pixels[static_cast<size_t>(m_Height - 1 - row) * rowBytes], rowBytes);
    SDL_UnlockSurface(s);
    std::string error;
    bool ok = SavePngAtomic(s, file, error);
    if (!ok) Log::Error("Texture {0} could not be written to {1}: {2}", m_Name, file, error);
    SDL_FreeSurface(s);
    return ok;
}

namespace {
// Created on first use, so it is ready even for code that runs during static initialisation.
std::unordered_map<std::string, std::shared_ptr<Texture2D>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture2D>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<Texture2D> Textures::Get(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Texture2D> tex;
    // Pictures never come from outside the assets folder.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
        Log::Error("Texture path {0} is not inside the assets folder", path);
    } else {
        std::string full = Assets::Path(path);
        // The extension is only tried when the plain path is no file. If neither exists, the plain
        // path goes on to `LoadPNG`, which reports it.
        if (!std::filesystem::is_regular_file(full) && std::filesystem::is_regular_file(full + ".png")) full += ".png";
        tex = Texture2D::LoadPNG(full);
        // Replaces the bare file name set by `LoadPNG`, so pictures of the same name in different
        // folders can be told apart.
        if (tex) tex->SetName(path);
    }
    // A miss is remembered too, so a missing picture is reported once.
    cache[path] = tex;
    return tex;
}

// Textures still held elsewhere live on. Remembered misses are forgotten too, so the next `Get`
// tries the file again.
void Textures::Clear() { Cache().clear(); }
// Includes the remembered misses.
size_t Textures::CachedCount() { return Cache().size(); }

}  // namespace engine
