#pragma once
// Counting the pixels of a saved screenshot that a drawing test looks for.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Graphics.h"

namespace testing_support {

// The pixels of the PNG at `path`, inside a canvas rectangle (centre and size in canvas units,
// y up, as drawn by `graphics`), for which `match(r, g, b)` holds; -1 when the PNG cannot be read.
template <class Match>
int CountCanvasPixels(const std::string& path, const engine::Graphics& graphics, glm::vec2 centre, glm::vec2 size,
                      Match match) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const float k = graphics.CanvasScale();
    const int x0 = int((centre.x - size.x / 2) * k), x1 = int((centre.x + size.x / 2) * k);
    const int y0 = int(graphics.PixelHeight() - (centre.y + size.y / 2) * k);
    const int y1 = int(graphics.PixelHeight() - (centre.y - size.y / 2) * k);
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(rgba->h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(rgba->w, x1); ++x) {
            const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            if (match(p[0], p[1], p[2])) ++n;
        }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return n;
}

}  // namespace testing_support
