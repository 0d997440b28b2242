/*
 * Lays out one canvas of widgets, runs it to a chosen moment and checks the frame as pixels. The
 * fixture ties an offscreen renderer to the engine in set-up, and a test then calls `BuildScreen`
 * followed by `Shoot`, which relies on the frames `BuildScreen` has already stepped. Objects are
 * placed from the middle of a 1080 x 1920 canvas, while `Ink` counts from its lower left corner,
 * so a row at y 720 is measured at 960 + 720 = 1680.
 */
#pragma once
// A screen of the shared widgets for rendered tests: rich text in Korean, English, Japanese and
// Russian, toggles, a health bar with its trace, an experience bar, a weighted gauge, a radial
// fill, currency icons, the dialog and the toast, drawn offscreen with the real renderer
// (SDL software renderer, SDL2_ttf, fontconfig fonts). `Shoot` saves the PNG and checks for
// ink where the texts are. Set STAGEWALKER_SCREENSHOT_DIR to keep the PNG for a look.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/views/PopupView.h"
#include "foundation/views/ProgressBar.h"
#include "foundation/views/ToastMessage.h"
#include "foundation/views/Toggles.h"
#include "foundation/views/WeightedGauge.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/OffscreenCanvas.h"

namespace widget_screen {

using namespace engine;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

class WidgetScreenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Reset here and again in `TearDown`, because this state is static and would otherwise
        // pass from one test to the next.
        EventManager::ResetForTests();
        TweenSystem::Ensure(*engine);
        Scene().CreateObject("Worker").AddComponent<CoroutineWorker>();
        std::string error;
        renderer = testing_support::OpenOffscreenCanvas(*engine, graphics, error);
        opened = renderer != nullptr;
        // Skipping leaves the test body out when no renderer could be opened, but gtest still runs
        // `TearDown`, so that has to cope with a set-up that stopped here.
        if (!opened) GTEST_SKIP() << "no offscreen renderer: " << error;
    }
    void TearDown() override {
        // `graphics` belongs to this fixture, so the engine has to let go of it before the base
        // class tears the engine down.
        if (engine) engine->SetGraphics(nullptr);
        EngineTest::TearDown();
        EventManager::ResetForTests();
    }
    // Text goes on a rectangle made with `false`, unlike `Picture`, which counts on the default of
    // `MakeRect` to supply the Image it fetches.
    Text& Label(SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, const std::string& text, int fontSize,
                Color color = Color::White()) {
        auto* t = MakeRect(parent, name, pos, size, false).AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(fontSize);
        t->SetColor(color);
        return *t;
    }
    Image& Picture(SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, const std::string& sprite) {
        auto* img = MakeRect(parent, name, pos, size).GetComponent<Image>();
        img->SetSprite(sprite);
        return *img;
    }
    // Pixels of a canvas rectangle (centre, size in canvas units) that differ from `bg`.
    int Ink(SDL_Surface* shot, glm::vec2 centre, glm::vec2 size, uint32_t bg) {
        // Canvas units become pixels through the scale. At scale 0.5 and a height of 960 pixels,
        // centre {540, 1680} with size {600, 60} gives x 120 to 420 and y 105 to 135, which is
        // 9000 pixels to test.
        float s = graphics.CanvasScale();
        int x0 = int((centre.x - size.x / 2) * s), x1 = int((centre.x + size.x / 2) * s);
        // Surface rows run downwards while canvas y runs upwards, so the upper edge of the
        // rectangle gives the smaller row `y0`.
        int y0 = int(graphics.PixelHeight() - (centre.y + size.y / 2) * s), y1 = int(graphics.PixelHeight() - (centre.y - size.y / 2) * s);
        int n = 0;
        auto* px = static_cast<uint32_t*>(shot->pixels);
        // Clamping to the surface keeps the reads inside the pixel buffer; a rectangle wholly
        // outside it yields 0. The pitch is in bytes, hence the division by 4 for 32-bit pixels,
        // and the mask leaves alpha out of the comparison.
        for (int y = std::max(0, y0); y < std::min(shot->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(shot->w, x1); ++x)
                if ((px[y * shot->pitch / 4 + x] & 0xFFFFFF) != (bg & 0xFFFFFF)) ++n;
        return n;
    }

    Graphics graphics;
    bool opened = false;
    CanvasRenderer* renderer = nullptr;

    // Null until `BuildScreen` sets it.
    SceneObject* screen = nullptr;  // the canvas root

    // Builds the screen and runs it to a moment where everything is on screen.
    void BuildScreen() {
        screen = &MakeCanvas(Scene());
        SceneObject& canvas = *screen;
        Picture(canvas, "Backdrop", {0, 0}, {1080, 1920}, "panel_dark");

        // Rich text in English and Korean.
        Label(canvas, "Title", {0, 820}, {1000, 90}, "<b>Stagewalker</b> <color=#FFD84A>widgets</color>", 64);
        Text& ko = Label(canvas, "Korean", {0, 720}, {1000, 80}, "<color=#7FD18F>레벨 업!</color> 경험치 <b><size=56>+120</size></b>", 48);
        (void)ko;
        Label(canvas, "Mixed", {0, 640}, {1000, 70}, "日本語 · Русский · Deutsch · Français", 40, Color(0.8f, 0.85f, 1, 1));

        // Toggles (the settings screen's switches).
        for (int i = 0; i < 2; ++i) {
            // The two rows lie at y 520 and 410; only the first toggle starts on, so both sprites
            // have a use on one screen.
            float y = 520 - i * 110;
            Label(canvas, "ToggleLabel" + std::to_string(i), {-200, y}, {500, 80}, i == 0 ? "Music" : "효과음", 44).SetAlignment(TextAnchor::MiddleLeft);
            SceneObject& t = MakeRect(canvas, "Toggle" + std::to_string(i), {300, y}, {160, 80});
            auto* toggle = t.AddComponent<UIToggle>();
            toggle->onSprite = "toggle_on";
            toggle->offSprite = "toggle_off";
            toggle->isOn = i == 0;
        }

        // A health bar with its damage trace, an experience bar, and a weighted gauge.
        auto makeBar = [&](const std::string& name, float y, const std::string& fill) -> Lumbra::ProgressBar& {
        SceneObject& holder = MakeRect(canvas, name + "Holder", {0, y}, {800, 48}, false);
        SceneObject& barObj = MakeRect(holder, name, {0, 0}, {800, 48}, false);
        auto* bar = barObj.AddComponent<Lumbra::ProgressBar>();
        bar->m_IsUnitGauge = false;
        Image& bg = Picture(barObj, "Background", {0, 0}, {800, 48}, "gauge_bg");
        Image& trace = Picture(barObj, "Trace", {0, 0}, {800, 48}, "gauge_trace");
        Image& gauge = Picture(barObj, "Gauge", {0, 0}, {800, 48}, fill);
        for (Image* img : {&trace, &gauge}) {  // scale from the left edge
            auto* rt = img->rectTransform();
            // Anchor and pivot both sit at the middle of the left edge, so position {0, 0} puts
            // the image's left end on the bar's left end, and a change of width or scale moves
            // only the right end.
            rt->SetAnchors({0, 0.5f}, {0, 0.5f});
            rt->SetPivot({0, 0.5f});
            rt->SetAnchoredPosition({0, 0});
        }
        bar->m_Background.Reset(bg.rectTransform());
        bar->m_Trace.Reset(trace.rectTransform());
        bar->m_Gauge.Reset(gauge.rectTransform());
        bar->m_GaugeText.Reset(&Label(barObj, "Value", {0, 0}, {800, 48}, "", 34));
        // With a maximum of 100 the values set further down read as percentages: 62 is 62 percent
        // of the bar.
        bar->SetMaxValue(100);
        return *bar;
        };
        Lumbra::ProgressBar& health = makeBar("Health", 250, "gauge_fill");
        Lumbra::ProgressBar& exp = makeBar("Exp", 170, "gauge_exp");

        SceneObject& wg = MakeRect(canvas, "Weighted", {0, 90}, {800, 48}, false);
        auto* weighted = wg.AddComponent<WeightedGauge>();
        Picture(wg, "Background", {0, 0}, {800, 48}, "gauge_bg");
        Image& wfill = Picture(wg, "Fill", {0, 0}, {800, 48}, "gauge_segment_on");
        // The same left-edge anchoring as in `makeBar`, needed here because this gauge is wired by
        // hand.
        wfill.rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
        wfill.rectTransform()->SetPivot({0, 0.5f});
        wfill.rectTransform()->SetAnchoredPosition({0, 0});
        weighted->m_Gauge.Reset(wfill.rectTransform());
        weighted->m_ExpText.Reset(&Label(wg, "Text", {0, 0}, {800, 48}, "", 34));
        weighted->InitWithMaxValues({0, 10, 30, 60});

        // The radial fill of a cooldown, and the currency icons.
        Image& radial = Picture(canvas, "Cooldown", {-380, 330}, {70, 70}, "button_blue");
        radial.SetType(ImageType::Filled);
        radial.SetFillMethod(FillMethod::Radial360);
        radial.SetFillAmount(0.7f);
        Picture(canvas, "Coin", {-160, 330}, {70, 70}, "coin");
        Picture(canvas, "Gem", {-40, 330}, {70, 70}, "gem");
        Image& flash = Picture(canvas, "Flash", {100, 330}, {80, 80}, "icon_orb");
        flash.GetMaterial().SetFloat("_Mix", 0.6f);
        Picture(canvas, "Heart", {240, 330}, {70, 70}, "heart");

        // The dialog over a dimmed background, and the toast.
        SceneObject& dialog = MakeRect(canvas, "Dialog", {0, -470}, {1080, 600}, false);
        Image& dim = *MakeRect(dialog, "Background", {0, 0}, {1080, 600}).GetComponent<Image>();
        dim.SetColor({0, 0, 0, 0.45f});
        SceneObject& panel = MakeRect(dialog, "Panel", {0, -20}, {860, 460});
        panel.GetComponent<Image>()->SetSprite("panel");
        auto* popup = dialog.AddComponent<PopupView>();
        popup->m_StartWithActive = false;
        popup->m_PopupView.Reset(&panel);
        popup->m_Background.Reset(dim.Owner().AddComponent<CanvasGroup>());
        popup->m_Title.Reset(&Label(panel, "Title", {0, 70}, {760, 200}, "", 46));
        SceneObject& okObj = MakeRect(panel, "Ok", {-200, -140}, {300, 110});
        okObj.GetComponent<Image>()->SetSprite("button_green");
        popup->m_OkButton.Reset(okObj.AddComponent<Button>());
        popup->m_OkButtonText.Reset(&Label(okObj, "Label", {0, 0}, {300, 110}, "OK", 44));
        SceneObject& cancelObj = MakeRect(panel, "Cancel", {200, -140}, {300, 110});
        cancelObj.GetComponent<Image>()->SetSprite("button_grey");
        popup->m_CancelButton.Reset(cancelObj.AddComponent<Button>());
        popup->m_CancelButtonText.Reset(&Label(cancelObj, "Label", {0, 0}, {300, 110}, "취소", 44));

        SceneObject& strip = MakeRect(canvas, "Toast", {0, -820}, {900, 120});
        // The strip stays inactive while the toast component is added and given its group and
        // text, and becomes active only when both references are set.
        strip.SetActive(false);
        strip.GetComponent<Image>()->SetSprite("toast");
        auto* toast = strip.AddComponent<ToastMessage>();
        toast->canvasGroup.Reset(strip.AddComponent<CanvasGroup>());
        toast->text.Reset(&Label(strip, "Text", {0, 0}, {860, 120}, "", 40));
        strip.SetActive(true);

        Step();
        // Full first, with 0.2 seconds to run, so that the later change to 62 is a loss of 38 for
        // the trace to show.
        health.SetValue(100);
        StepSeconds(0.2f);
        health.SetValue(62);  // the trace shows the damage for a moment
        exp.UpdateValueWithNoAnimation(0);
        // Starting from 0, 135 goes past the maximum of 100 by 35, which takes the bar through its
        // overflow case.
        exp.UpdateValueOverflow(135, nullptr, nullptr);
        weighted->SetImmediately(15);
        popup->Initialize("장비를 강화할까요?\nUpgrade this item?", std::string("확인"), [] {}, std::string("Cancel"), [] {}).Show();
        toast->Show("저장되었습니다 - Saved", 2.f);
        // Stops 0.45 seconds into the animations, well inside the 2 seconds asked for the toast.
        StepSeconds(0.45f);

    }

    // Draws one more frame into `file` (in the test's folder) and checks it.
    void Shoot(const std::string& file) {
        // Refers to frames already drawn, so the screen must have been built and stepped before. A
        // failed ASSERT leaves only this method; the calling test goes on.
        ASSERT_EQ(renderer->MissingPictures(), 0);
        EXPECT_GT(renderer->DrawnGraphics(), 30);

        std::string path = dir->File(file);
        bool saved = false;
        // The hook captures the locals `saved` and `path` by reference, so it is cleared right
        // after the one step that uses it; left in place, a later frame would write through dead
        // references.
        engine->afterRender = [&] { saved = graphics.SaveScreenshot(path); };
        Step();
        engine->afterRender = nullptr;
        ASSERT_TRUE(saved);
        // The folder must already exist, since `copy_file` does not create it; an older picture of
        // the same name is replaced.
        if (const char* keep = std::getenv("STAGEWALKER_SCREENSHOT_DIR"))
            std::filesystem::copy_file(path, std::string(keep) + "/" + file, std::filesystem::copy_options::overwrite_existing);

        // Read the frame back and look for ink where the texts are.
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, graphics.PixelWidth(), graphics.PixelHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(SDL_RenderReadPixels(graphics.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch), 0);
        // Row 5 at half the width: for a surface 540 pixels wide with a pitch of 2160 bytes that
        // is index 5 * 540 + 270 = 2970. The title's rectangle ends at 960 + 865 = 1825 of 1920
        // units, so this pixel lies above it.
        uint32_t bg = static_cast<uint32_t*>(shot->pixels)[5 * shot->pitch / 4 + graphics.PixelWidth() / 2];  // the backdrop
        EXPECT_GT(Ink(shot, {540, 960 + 720}, {600, 60}, bg), 200) << "Korean rich text";
        EXPECT_GT(Ink(shot, {540, 960 + 820}, {700, 60}, bg), 200) << "English title";
        EXPECT_GT(Ink(shot, {540, 960 + 640}, {800, 50}, bg), 200) << "Japanese / Cyrillic line";
        SDL_FreeSurface(shot);
    }
};

}  // namespace widget_screen
