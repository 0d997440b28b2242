// Particle systems under a canvas: drawn by the canvas in its order and fade, and left alone by
// the world view while their UiParticles graphic is active.
#include <gtest/gtest.h>

#include "engine/fx/FxSystem.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiParticles.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/CanvasPixels.h"
#include "tests/support/OffscreenCanvas.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Renders real frames to an offscreen canvas and judges them by counting coloured pixels in a
// saved screenshot.
class CanvasParticlesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // The skip returns from SetUp at once, so the effects system is set up only when there is
        // a renderer.
        if (!testing_support::OpenOffscreenCanvas(*engine, graphics, error)) GTEST_SKIP() << "no offscreen renderer: " << error;
        FxSystem::Ensure(*engine);
    }
    // Runs after a skipped SetUp as well. The engine must let go of the graphics here, because
    // that member is destroyed before the base class parts.
    void TearDown() override {
        if (engine) {
            engine->afterRender = nullptr;
            engine->SetGraphics(nullptr);
        }
        EngineTest::TearDown();
    }
    // Pixels of a canvas rectangle that are bright red (the particles' colour).
    int RedPixels(glm::vec2 centre, glm::vec2 size) {
        std::string path = dir->File("particles.png");
        // The hook captures the local path by reference, so it has to be cleared before this
        // method returns. Step renders the frame that calls it.
        engine->afterRender = [&] { graphics.SaveScreenshot(path); };
        Step();
        engine->afterRender = nullptr;
        return testing_support::CountCanvasPixels(path, graphics, centre, size,
                                                  [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; });
    }
    Graphics graphics;
};

TEST_F(CanvasParticlesTest, TheCanvasDrawsThemInItsOrderAndFadeAndTheWorldViewSkipsThem) {
    SceneObject& canvas = ui_test::MakeCanvas(Scene());
    SceneObject& holder = ui_test::MakeRect(canvas, "Holder", {0, 0}, {400, 400}, false);
    auto* group = holder.AddComponent<CanvasGroup>();
    SceneObject& fx = ui_test::MakeRect(holder, "Sparks", {0, 0}, {10, 10}, false);
    auto* ps = fx.AddComponent<ParticleSystem>();
    // One burst of still, long-lived, unfading particles keeps the picture steady across the few
    // frames of this test. The cloud reaches about 60 + 40 / 2 = 80 from its centre, inside the
    // 100 that the counted square extends to each side.
    ps->m_Loop = true;
    ps->m_Shape = ParticleSystem::EmitShape::Sphere;
    ps->m_ShapeRadius = 60;
    ps->m_StartSpeed = 0;
    ps->m_StartSize = 40;
    ps->m_StartLifetime = 5;
    ps->m_FadeOut = false;
    ps->m_BurstCount = 30;
    ps->m_RateOverTime = 0;
    ps->m_StartColor = Color(1, 0, 0, 1);
    auto* ui = fx.AddComponent<UiParticles>();
    StepFrames(3);
    ASSERT_GT(ps->ParticleCount(), 0u);
    EXPECT_TRUE(ps->DrawnOnCanvas());
    // Rect positions are offsets from the middle of the 1080 x 1920 canvas, so {0, 0} lies here.
    glm::vec2 centre{540, 960};
    EXPECT_GT(RedPixels(centre, {200, 200}), 500) << "drawn at the graphic's place on the canvas";

    group->SetAlpha(0);
    EXPECT_EQ(RedPixels(centre, {200, 200}), 0) << "faded with the canvas group above it";
    // Restored, or the later zero count under the cover would pass for the wrong reason.
    group->SetAlpha(1);

    ui->m_Sprite = "spark";  // each particle the picture, tinted by its colour
    // The bar is lower than for plain particles, since a picture need not fill its whole square.
    EXPECT_GT(RedPixels(centre, {200, 200}), 200);
    EXPECT_EQ(CanvasRenderer::Ensure(*engine).MissingPictures(), 0);

    // A picture over it (a later sibling) covers it.
    ui_test::MakeRect(holder, "Cover", {0, 0}, {400, 400}).GetComponent<Image>()->SetColor(Color(0, 0, 1, 1));
    EXPECT_EQ(RedPixels(centre, {200, 200}), 0) << "in canvas order";

    ui->SetEnabled(false);
    // Checked without a step: disabling the graphic takes effect at once.
    EXPECT_FALSE(ps->DrawnOnCanvas()) << "without the graphic the world view draws it again";
}

}  // namespace
