#pragma once
// A picture held in memory as 8-bit RGBA, read and written pixel by pixel (map images are
// read this way). Pixel (0, 0) is the bottom-left corner: row 0 is the image's bottom row.
// Colours go in and out as `Color` (each channel byte / 255), so a pure colour drawn in a
// picture reads back exactly, e.g. cyan as (0, 1, 1, 1).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Texture2D {
public:
    // Transparent black, `width` x `height` (negative sizes count as 0).
    Texture2D(int width, int height);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // Outside the picture the nearest edge pixel is read (clamped, as a map smaller than its
    // grid repeats its border); an empty picture reads transparent black.
    Color GetPixel(int x, int y) const;
    // Rounded to the nearest byte per channel; outside the picture nothing is written.
    void SetPixel(int x, int y, const Color& color);
    // Every pixel, row 0 (bottom) first.
    std::vector<Color> GetPixels() const;
    // False (nothing written) unless exactly width x height colours are given.
    bool SetPixels(const std::vector<Color>& pixels);
    // Marks the picture changed for whoever draws it; in-memory reads never need it.
    void Apply() { ++m_Version; }
    int Version() const { return m_Version; }

    // Bytes R, G, B, A per pixel, row 0 (bottom) first.
    const std::vector<uint8_t>& Bytes() const { return m_Pixels; }

    // Reads a PNG (any format SDL2_image decodes) into memory; a missing or unreadable file
    // is a logged error and gives none.
    static std::shared_ptr<Texture2D> LoadPNG(const std::string& file);
    // Writes the picture as a PNG (top row first, as image files are stored).
    bool SavePNG(const std::string& file) const;

private:
    size_t Offset(int x, int y) const { return (static_cast<size_t>(y) * m_Width + x) * 4; }
    int m_Width = 0;
    int m_Height = 0;
    int m_Version = 0;
    std::string m_Name;
    std::vector<uint8_t> m_Pixels;
};

// Pictures under assets/ by path ("maps/11x15/map_01", extension optional), read once and
// shared: a change written into a shared picture shows to every holder, as with the engine's
// other shared assets. None (and one logged error) for a missing or unreadable picture.
class Textures {
public:
    static std::shared_ptr<Texture2D> Get(const std::string& path);
    static void Clear();
    static size_t CachedCount();
};

// The engine's colour equality: equal within a squared RGBA distance of 1e-10.
inline bool SameColor(const Color& a, const Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace engine
