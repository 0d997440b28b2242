// The pretend store: its dialog answers with a confirm, a cancel or Escape, refuses a second
// purchase and a non-consumable already owned, keeps what is owned for a restore, cancels
// when nobody can answer; and the dialog drawn offscreen names the product and its price.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/services/ServiceSystems.h"
#include "engine/services/Store.h"
#include "tests/support/OffscreenCanvas.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

using Result = StoreTransaction::Result;

std::vector<StoreProduct> Products() {
    return ParseStoreProducts(R"({"products": [
        {"id": "gem130", "consumable": true, "title": "T_GEM", "price": "$9.99"},
        {"id": "beginner_pack", "consumable": false, "title": "T_BEGIN", "price": "$2.99"},
        {"title": "no id"},
        "not a row"
    ]})");
}

StoreDialogTexts Texts() { return {"130 gems", "Price: $9.99", "No money is charged.\nNothing is sent.", "Confirm", "Cancel"}; }

class DesktopStoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        store = std::make_shared<DesktopStore>(Products());
        store->interactive = true;
        Store::Set(store);
        AddServiceSystems(*engine);
    }
    void TearDown() override {
        Store::Set(nullptr);
        EngineTest::TearDown();
    }
    void Buy(const std::string& id) {
        store->Purchase(id, Texts(), [this](const StoreTransaction& t) { answers.push_back(t); });
    }
    // A press in canvas units (origin bottom-left) on the 1080 x 1920 canvas.
    void Press(glm::vec2 p) {
        Input::PointerDown(p);
        Step();
        Input::PointerUp(p);
        Step();
    }
    static constexpr glm::vec2 kConfirm{540 + 210, 960 - 250}, kCancel{540 - 210, 960 - 250};
    std::shared_ptr<DesktopStore> store;
    std::vector<StoreTransaction> answers;
};

TEST_F(DesktopStoreTest, TheProductListSkipsRowsWithoutAnId) {
    ASSERT_EQ(store->Products().size(), 2u);
    EXPECT_TRUE(store->FindProduct("gem130")->consumable);
    EXPECT_FALSE(store->FindProduct("beginner_pack")->consumable);
    EXPECT_EQ(store->FindProduct("nope"), nullptr);
    EXPECT_TRUE(ParseStoreProducts("not json").empty());
}

TEST_F(DesktopStoreTest, ConfirmCancelAndEscapeAnswerOnceAndTheGameSeesNoPress) {
    Buy("gem130");
    ASSERT_TRUE(store->Showing());
    Step();
    EXPECT_TRUE(answers.empty());
    Press(kConfirm);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, Result::Success);
    EXPECT_EQ(answers[0].productId, "gem130");
    EXPECT_FALSE(answers[0].transactionId.empty());
    EXPECT_FALSE(Input::PointerPressedThisFrame());

    Buy("gem130");
    Press(kCancel);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].result, Result::Cancelled);

    Buy("gem130");
    Input::KeyDown(SDLK_ESCAPE);
    Step();
    Input::KeyUp(SDLK_ESCAPE);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].result, Result::Cancelled);
    EXPECT_FALSE(store->Showing());
    // A press outside the buttons changes nothing.
    Buy("gem130");
    Press({540, 1500});
    EXPECT_TRUE(store->Showing());
    EXPECT_EQ(answers.size(), 3u);
    store->Cancel();
}

TEST_F(DesktopStoreTest, RefusesWhatItCannotSellAndRestoresWhatIsOwned) {
    Buy("gem130");
    Buy("gem130");  // while the first is open
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, Result::Failure);
    EXPECT_EQ(answers[0].reason, "pending");
    store->Cancel();

    Buy("gem999");
    EXPECT_EQ(answers.back().reason, "unknown product");

    Buy("beginner_pack");
    store->Confirm();
    EXPECT_EQ(answers.back().result, Result::Success);
    EXPECT_TRUE(Files::Exists(DesktopStore::OwnedFilePath()));
    Buy("beginner_pack");
    EXPECT_EQ(answers.back().result, Result::Failure);
    EXPECT_EQ(answers.back().reason, "already owned");
    EXPECT_FALSE(store->Showing());

    // A consumable is never owned; a fresh store (the next start) still reports the pack.
    Buy("gem130");
    store->Confirm();
    std::vector<std::string> restored;
    std::string error = "not called";
    DesktopStore(Products()).Restore([&](const std::vector<std::string>& ids, const std::string& e) {
        restored = ids;
        error = e;
    });
    EXPECT_EQ(restored, std::vector<std::string>{"beginner_pack"});
    EXPECT_EQ(error, "");
}

TEST_F(DesktopStoreTest, HeadlessItCancelsAndAnUnreadableOwnedFileOwnsNothing) {
    store->interactive = false;
    Buy("gem130");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, Result::Cancelled);
    EXPECT_FALSE(store->Showing());

    ASSERT_TRUE(Files::WriteAtomic(DesktopStore::OwnedFilePath(), std::string("{broken")));
    EXPECT_TRUE(store->Owned().empty());
}

class StoreDialogScreenshotTest : public DesktopStoreTest {
protected:
    void SetUp() override {
        DesktopStoreTest::SetUp();
        std::string error;
        if (!testing_support::OpenOffscreenCanvas(*engine, graphics, error)) GTEST_SKIP() << "no offscreen renderer: " << error;
    }
    void TearDown() override {
        if (engine) engine->SetGraphics(nullptr);
        DesktopStoreTest::TearDown();
    }
    Graphics graphics;
};

TEST_F(StoreDialogScreenshotTest, TheDialogShowsItsTextsAndButtons) {
    Buy("gem130");
    std::string path = dir->File("store_dialog.png");
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, graphics.PixelWidth(), graphics.PixelHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(shot, nullptr);
    bool saved = false;
    engine->afterRender = [&] {
        saved = graphics.SaveScreenshot(path);
        SDL_RenderReadPixels(graphics.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    };
    Step();
    engine->afterRender = nullptr;
    ASSERT_TRUE(saved);
    if (const char* keep = std::getenv("STAGEWALKER_SCREENSHOT_DIR"))
        std::filesystem::copy_file(path, std::string(keep) + "/store_dialog.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // Light letters of the product name and of the Confirm label (SDL rows from the top).
    auto count = [&](glm::vec2 centre, glm::vec2 size) {
        const float k = graphics.CanvasScale();
        int n = 0;
        for (int y = int((centre.y - size.y / 2) * k); y < int((centre.y + size.y / 2) * k); ++y)
            for (int x = int((centre.x - size.x / 2) * k); x < int((centre.x + size.x / 2) * k); ++x) {
                uint32_t p = static_cast<uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x];
                n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 180;
            }
        return n;
    };
    EXPECT_GT(count({540, 1920 - (960 + 270)}, {700, 70}), 100) << "product name";
    EXPECT_GT(count({540 + 210, 1920 - (960 - 250)}, {300, 60}), 100) << "confirm label";
    SDL_FreeSurface(shot);
    store->Cancel();
}

// Texts longer than the panel (a long notice line, a long button word) shrink to stay inside:
// no light letter lands on the dark strip beside the panel or spills out of the Confirm button.
TEST_F(StoreDialogScreenshotTest, LongTextsStayInsideThePanelAndTheButtons) {
    const std::string longLine(70, 'W');
    store->Purchase("gem130", {"130 gems", "Price: $9.99", longLine + "\n" + longLine, "WWWWWWWWWWWWWWWW", "Cancel"},
                    [this](const StoreTransaction& t) { answers.push_back(t); });
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, graphics.PixelWidth(), graphics.PixelHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(shot, nullptr);
    engine->afterRender = [&] {
        SDL_RenderReadPixels(graphics.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    };
    Step();
    engine->afterRender = nullptr;
    // Light pixels in a rectangle of canvas units given from the top-left (SDL rows).
    auto light = [&](float x0, float y0, float x1, float y1) {
        const float k = graphics.CanvasScale();
        int n = 0;
        for (int y = int(y0 * k); y < int(y1 * k); ++y)
            for (int x = int(x0 * k); x < int(x1 * k); ++x) {
                uint32_t p = static_cast<uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x];
                n += ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) > 150 && (p & 0xFF) > 150;
            }
        return n;
    };
    // The notice lines are drawn around 920 and 976 units from the top; the panel spans 74..1006.
    EXPECT_GT(light(100, 890, 980, 1010), 200) << "the notice is drawn";
    EXPECT_EQ(light(0, 890, 60, 1010), 0) << "left of the panel";
    EXPECT_EQ(light(1020, 890, 1080, 1010), 0) << "right of the panel";
    // The Confirm button spans 570..930 across; between it and the panel's edge stays dark.
    EXPECT_GT(light(580, 1160, 920, 1260), 100) << "the confirm word is drawn";
    EXPECT_EQ(light(935, 1160, 1000, 1260), 0) << "the confirm word stays in its button";
    SDL_FreeSurface(shot);
    store->Cancel();
}

}  // namespace
