// A text's outline is drawn around its glyphs in the outline colour, only when it has one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/OffscreenCanvas.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class TextOutlineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        if (!testing_support::OpenOffscreenCanvas(*engine, graphics, error)) GTEST_SKIP() << "no offscreen renderer: " << error;
    }
    void TearDown() override {
        if (engine) {
            engine->afterRender = nullptr;
            engine->SetGraphics(nullptr);
        }
        EngineTest::TearDown();
    }
    // Dark pixels in a canvas rectangle of the saved picture.
    int DarkPixels(const std::string& path, glm::vec2 centre, glm::vec2 size) {
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) return -1;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        float k = graphics.CanvasScale();
        int x0 = int((centre.x - size.x / 2) * k), x1 = int((centre.x + size.x / 2) * k);
        int y0 = int(graphics.PixelHeight() - (centre.y + size.y / 2) * k);
        int y1 = int(graphics.PixelHeight() - (centre.y - size.y / 2) * k);
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(rgba->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(rgba->w, x1); ++x) {
                const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
                if (p[0] < 40 && p[1] < 40 && p[2] < 40) ++n;
            }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
        return n;
    }
    Graphics graphics;
};

TEST_F(TextOutlineTest, OutlineInksAroundTheGlyphsOnlyWhenSet) {
    SceneObject& canvas = ui_test::MakeCanvas(Scene());
    // A mid-grey backdrop: the white glyphs and the black outline both stand out from it.
    ui_test::MakeRect(canvas, "Backdrop", {0, 0}, {1080, 1920}).GetComponent<Image>()->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    auto label = [&](const char* name, float y) -> Text& {
        auto* t = ui_test::MakeRect(canvas, name, {0, y - 960}, {600, 200}, false).AddComponent<Text>();
        t->SetText("88");
        t->SetFontSize(140);
        t->SetBold(true);
        t->SetColor(Color::White());
        return *t;
    };
    Text& plain = label("Plain", 1300);
    Text& outlined = label("Outlined", 700);
    outlined.SetOutlineColor(Color::Black());
    outlined.SetOutlineWidth(6);
    (void)plain;
    std::string path = dir->File("outline.png");
    bool saved = false;
    engine->afterRender = [&] { saved = graphics.SaveScreenshot(path); };
    Step();
    ASSERT_TRUE(saved);
    EXPECT_EQ(DarkPixels(path, {540, 1300}, {600, 200}), 0);
    EXPECT_GT(DarkPixels(path, {540, 700}, {600, 200}), 400);
}

}  // namespace
