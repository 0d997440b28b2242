// Wrapping a text with no spaces to break at: a folder path may end a line after any slash,
// a fraction ("0/15") is kept whole.
#include <gtest/gtest.h>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/OffscreenCanvas.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class TextWrapTest : public testing_support::WithOffscreenCanvas<testing_support::EngineTest> {
protected:
    // The laid-out size of `shown` in a wrapping box `width` wide (font 40).
    CanvasRenderer::TextFit Fit(const std::string& shown, float width) {
        SceneObject& canvas = ui_test::MakeCanvas(Scene());
        auto* t = ui_test::MakeRect(canvas, "Label", {0, 0}, {width, 600}, false).AddComponent<Text>();
        t->SetText(shown);
        t->SetFontSize(40);
        t->SetWrap(true);
        renderer->KeepTextFits(true);
        Step();
        for (const auto& fit : renderer->TextFits())
            if (fit.text == t) return fit;
        ADD_FAILURE() << "not drawn: " << shown;
        return {};
    }
};

TEST_F(TextWrapTest, AFolderPathWrapsAfterItsSlashesAndStaysInsideItsBox) {
    auto fit = Fit("/home/a-player-with-a-long-name/.local/share/stagewalker/saves", 600);
    EXPECT_GT(fit.lines, 1);
    EXPECT_LE(fit.width, 600.f);
}

TEST_F(TextWrapTest, AFractionIsNotBrokenAtItsSlash) {
    auto fit = Fit("1234567/1234567", 150);
    EXPECT_EQ(fit.lines, 1);
}

}  // namespace
