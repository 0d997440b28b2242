// A window of any shape shows the portrait canvas whole: the drawing area is the largest 9:16
// rectangle in the middle of the output, the bars around it are left black, and the canvas
// keeps its 1080 x 1920 layout.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "engine/render/Graphics.h"

using namespace engine;

namespace {

struct AreaCase {
    int outputWidth, outputHeight;
    int x, y, width, height;
};

TEST(LetterboxTest, ThePortraitAreaSitsInTheMiddleOfAnyOutput) {
    const AreaCase cases[] = {
        {540, 960, 0, 0, 540, 960},      // the window's own shape: no bars
        {1080, 1920, 0, 0, 1080, 1920},
        {1000, 900, 247, 0, 506, 900},   // wide: bars left and right
        {540, 1200, 0, 120, 540, 960},   // tall: bars above and below
        {541, 960, 0, 0, 541, 960},      // a pixel off the shape uses the whole output
        {1920, 1080, 656, 0, 608, 1080}, // a landscape monitor
        {0, 0, 0, 0, 0, 0},              // a window minimized to nothing draws nothing
    };
    for (const AreaCase& c : cases) {
        Graphics::Area a = Graphics::PortraitArea(c.outputWidth, c.outputHeight);
        SCOPED_TRACE(std::to_string(c.outputWidth) + "x" + std::to_string(c.outputHeight));
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.y, c.y);
        EXPECT_EQ(a.width, c.width);
        EXPECT_EQ(a.height, c.height);
    }
}

TEST(LetterboxTest, AWideSurfaceKeepsTheCanvasLayoutAndShootsOnlyTheArea) {
    Graphics graphics;
    GraphicsOptions go;
    go.offscreen = true;
    go.windowWidth = 1000;
    go.windowHeight = 900;
    std::string error;
    if (!graphics.Open(go, error)) GTEST_SKIP() << "no offscreen renderer: " << error;
    EXPECT_EQ(graphics.OutputWidth(), 1000);
    EXPECT_EQ(graphics.AreaX(), 247);
    EXPECT_EQ(graphics.PixelWidth(), 506);
    EXPECT_EQ(graphics.PixelHeight(), 900);
    EXPECT_NEAR(graphics.CanvasHeight(), Graphics::kReferenceHeight, 4.f) << "the portrait layout, not a wider one";

    // Drawing at the area's origin lands inside the bars' inner edge, not at the output's corner.
    graphics.BeginFrame();
    SDL_SetRenderDrawColor(graphics.Renderer(), 255, 255, 255, 255);
    SDL_Rect corner{0, 0, 10, 10};
    SDL_RenderFillRect(graphics.Renderer(), &corner);
    std::string path = ::testing::TempDir() + "letterbox.png";
    ASSERT_TRUE(graphics.SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 506);
    EXPECT_EQ(shot->h, 900);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    auto pixel = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
    EXPECT_EQ(pixel(2, 2)[0], 255) << "the area's own origin";
    EXPECT_EQ(pixel(100, 100)[0], 24) << "the background colour fills the area";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    std::remove(path.c_str());
}

}  // namespace
