// The tutorial drawn as the game draws it: a step's caption over the field, the guided overlay
// over the deck button with the tapping hand and over the hand slot with the dragging hand, and
// every stage hint of major stage 1 over the control it names. Set STAGEWALKER_SCREENSHOT_DIR
// to keep the PNGs for a look.
#include <gtest/gtest.h>

#include <memory>

#include "battle/cards/CardDeckView.h"
#include "battle/stage/StageManager.h"
#include "battle/tutorial/TutorialOverlayView.h"
#include "battle/tutorial/TutorialView.h"
#include "battle/tutorial/TutorialViewSteps.h"
#include "engine/core/Engine.h"
#include "engine/render/WorldRenderer.h"
#include "engine/platform/Settings.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/battle/InGameFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

class TutorialScreenshotTest : public testing_support::OffscreenShots<battle_testing::InGameTest> {
protected:
    void SetUp() override {
        WithOffscreenCanvas::SetUp();
        if (IsSkipped()) return;
        engine::WorldRenderer::Ensure(*engine);
        pointer = std::make_unique<ui_test::Pointer>(*engine);
    }
    void TearDown() override {
        pointer.reset();
        WithOffscreenCanvas::TearDown();
    }
    void Open(int major, int minor) { OpenStage(major, minor, 1.7f); }  // past the first fade-out
    void Shoot(const std::string& file) {
        ASSERT_TRUE(ShootNext(file)) << file;
        EXPECT_EQ(renderer->MissingPictures(), 0) << file;
    }
    static glm::vec2 Centre(engine::SceneObject& obj) {
        auto c = obj.GetComponent<engine::RectTransform>()->WorldCorners();
        glm::vec3 m = (c[0] + c[2]) * 0.5f;
        return {m.x, m.y};
    }

    std::unique_ptr<ui_test::Pointer> pointer;
};

TEST_F(TutorialScreenshotTest, CaptionAndGuidedOverlay) {
    // Step 04: its caption over the field, and a second after it loads the overlay points at
    // the deck button.
    Open(0, 3);
    Shoot("tutorial_caption.png");
    auto* view = Scene().FindObjectOfType<TutorialView>(true);
    ASSERT_TRUE(view);
    for (int i = 0; i < 180 && !view->Owner().ActiveSelf(); ++i) StepFrames(1);
    ASSERT_TRUE(view->Owner().ActiveSelf());
    StepSeconds(0.5f);
    Shoot("tutorial_guide_deck.png");
    auto* deck = Scene().FindObjectOfType<CardDeckButton>(true);
    pointer->Tap(Centre(deck->Owner()));
    StepSeconds(1.6f);
    ASSERT_EQ(view->currentIndex(), 1);
    Shoot("tutorial_guide_drag.png");
}

TEST_F(TutorialScreenshotTest, EveryStageHintOverItsControl) {
    // Every hint of major stage 1, each framed over what its text names.
    engine::Settings::DeleteKey("CLEAR_ALL_TUTORIAL");
    Open(1, 1);
    auto* hints = Scene().FindObjectOfType<TutorialOverlayView>(true);
    ASSERT_TRUE(hints);
    for (size_t i = 0; i < hints->m_TutorialKeys.size(); ++i) {
        hints->ShowTutorial(hints->m_TutorialKeys[i]);
        StepSeconds(0.2f);  // faded in
        ASSERT_TRUE(hints->IsContentShowing());
        Shoot("tutorial_hint_" + std::to_string(i + 1) + ".png");
        hints->Reset();
    }
}

}  // namespace
