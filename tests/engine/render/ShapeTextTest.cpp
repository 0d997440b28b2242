// The dot letters of world labels (names on fighters, signs): whole letters on every renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Color.h"
#include "engine/render/ShapeDraw.h"

namespace {

// Runs of lit pixels in one row of the surface.
int RunsInRow(SDL_Surface* s, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < s->w; ++x) {
        const bool lit = row[x * 4] > 128;  // red of RGBA32
        if (lit && !inRun) ++runs;
        inRun = lit;
    }
    return runs;
}

TEST(ShapeText, LettersOfAnyHeightAndPlaceHaveNoGapsOnTheSoftwareRenderer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 240, 60, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        GTEST_SKIP() << "no software renderer: " << SDL_GetError();
    }
    for (float height : {9.1f, 13.3f, 16.45f, 20.7f, 27.9f})
        for (float x : {100.f, 100.37f, 100.5f, 100.81f}) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            engine::draw::Text(r, {x, 30.4f}, height, "EEE", engine::Color(1, 1, 1, 1));
            SDL_RenderPresent(r);
            int top = -1;
            for (int y = 0; y < surface->h && top < 0; ++y)
                if (RunsInRow(surface, y) > 0) top = y;
            ASSERT_GE(top, 0) << height;
            // The top bar of each E is one unbroken stroke: three runs, no more.
            EXPECT_EQ(RunsInRow(surface, top), 3) << "height " << height << " at x " << x;
            // The E's stem runs down its left side unbroken: each row of the letters is lit.
            const int bottom = top + int(height) - 1;
            for (int y = top; y < bottom; ++y) EXPECT_GE(RunsInRow(surface, y), 3) << "row " << y << ", height " << height;
        }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace
