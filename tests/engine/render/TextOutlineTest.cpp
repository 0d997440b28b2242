// A text's outline is drawn around its glyphs in the outline colour, only when it has one.
#include <gtest/gtest.h>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/CanvasPixels.h"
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
        return testing_support::CountCanvasPixels(path, graphics, centre, size,
                                                  [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; });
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
