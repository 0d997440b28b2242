// The advert stand-in drawn offscreen with the real canvas renderer: its countdown and its skip
// button carry readable text. Set STAGEWALKER_SCREENSHOT_DIR to keep the PNG for a look.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/services/RewardedAds.h"
#include "engine/services/ServiceSystems.h"
#include "tests/support/OffscreenCanvas.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class AdvertOverlayScreenshotTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        if (!testing_support::OpenOffscreenCanvas(*engine, graphics, error)) GTEST_SKIP() << "no offscreen renderer: " << error;
        AddServiceSystems(*engine);
    }
    void TearDown() override {
        if (engine) engine->SetGraphics(nullptr);
        RewardedAds::Set(nullptr);
        EngineTest::TearDown();
    }
    // Pixels in a canvas rectangle (SDL orientation: y from the top) that pass `test`.
    template <class Test>
    int Count(SDL_Surface* s, glm::vec2 centre, glm::vec2 size, Test test) {
        float k = graphics.CanvasScale();
        int n = 0;
        for (int y = int((centre.y - size.y / 2) * k); y < int((centre.y + size.y / 2) * k); ++y)
            for (int x = int((centre.x - size.x / 2) * k); x < int((centre.x + size.x / 2) * k); ++x) {
                uint32_t p = static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
                if (test(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF))) ++n;
            }
        return n;
    }
    Graphics graphics;
};

TEST_F(AdvertOverlayScreenshotTest, CountdownAndSkipButtonShowText) {
    auto ads = std::make_shared<DesktopRewardedAds>();
    RewardedAds::Set(ads);
    ads->Start();
    ads->ShowRewardedVideo([](bool) {});
    StepSeconds(1.2f);
    ASSERT_TRUE(ads->Showing());

    std::string path = dir->File("advert.png");
    bool saved = false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, graphics.PixelWidth(), graphics.PixelHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(shot, nullptr);
    engine->afterRender = [&] {
        saved = graphics.SaveScreenshot(path);
        SDL_RenderReadPixels(graphics.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    };
    Step();
    engine->afterRender = nullptr;
    EXPECT_TRUE(saved);
    if (const char* keep = std::getenv("STAGEWALKER_SCREENSHOT_DIR"))
        std::filesystem::copy_file(path, std::string(keep) + "/advert.png", std::filesystem::copy_options::overwrite_existing);

    auto dark = [](int r, int g, int b) { return r < 110 && g < 110 && b < 110; };
    auto bright = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    // The skip button (light, top right) carries dark letters; the countdown line under the
    // bar is light on the dark backdrop.
    EXPECT_GT(Count(shot, {1080 - 140, 100}, {180, 100}, dark), 150) << "skip label";
    EXPECT_GT(Count(shot, {540, 1920 / 2 - 400 + 990}, {700, 70}, bright), 150) << "countdown";
    SDL_FreeSurface(shot);
}

}  // namespace
