/*
 * Builds equipment icons in code and checks what they show: effects and mask by grade, texts, the
 * white flash, greying and alpha fades. One helper assembles the object tree and fills the icon's
 * references instead of loading a template. A test then calls Init, which sets picture, level and
 * grade, uses the other setters, and advances time with Step or StepSeconds where a change needs
 * frames. The last two tests draw a row with one icon per grade, first on a dark backdrop and then
 * on the shared widget screen, and save a picture.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/CoroutineWorker.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/EquipUtil.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/foundation/views/WidgetScreen.h"
#include "tests/support/TestSupport.h"
#include "tests/support/OffscreenCanvas.h"

using namespace engine;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

namespace {

// An icon as the templates build it: frame, picture, effects and mask, texts and marks.
EquipIcon& MakeEquipIcon(SceneObject& parent, glm::vec2 pos, bool withLevel) {
    SceneObject& root = MakeRect(parent, "EquipIcon", pos, {200, 200});
    root.GetComponent<Image>()->SetColor({1, 1, 1, 0});  // the flash material's carrier
    auto* icon = root.AddComponent<EquipIcon>();
    // The position in this list is the grade, so grade 2 shows "frame_2"; a list shorter than the
    // four grades would leave a grade without a frame.
    icon->m_Uniqueness = {"frame_0", "frame_1", "frame_2", "frame_3"};
    // Two colours serve the two grades that have the effect: grade 2 takes the first, grade 3 the
    // second.
    icon->m_ParticleColor = {Color(0.3f, 0.6f, 1, 1), Color(1, 0.8f, 0.2f, 1)};
    icon->m_BGImage.Reset(MakeRect(root, "Frame", {0, 0}, {200, 200}).GetComponent<Image>());
    SceneObject& mask = MakeRect(root, "Mask", {0, 0}, {190, 190});
    mask.GetComponent<Image>()->SetSprite("ring");
    icon->m_Mask.Reset(&mask);
    icon->m_Icon.Reset(MakeRect(root, "Icon", {0, 6}, {150, 150}).GetComponent<Image>());
    icon->m_ParticleSystem.Reset(root.CreateChild("Effect").AddComponent<ParticleSystem>());
    icon->m_UniqueParticle.Reset(root.CreateChild("UniqueEffect").AddComponent<ParticleSystem>());
    // Without a level the reference stays unset, which is the case the bare icon below relies on.
    if (withLevel) {
        auto* lv = MakeRect(root, "Level", {0, -80}, {200, 40}, false).AddComponent<Text>();
        lv->SetFontSize(30);
        icon->m_LevelText.Reset(lv);
    }
    SceneObject& name = MakeRect(root, "Name", {0, -130}, {260, 44}, false);
    name.AddComponent<Text>()->SetFontSize(30);
    // The name starts hidden, so a test can tell that SetName is what switches it on.
    name.SetActive(false);
    icon->m_NameText.Reset(name.GetComponent<Text>());
    SceneObject& ring = MakeRect(root, "Ring", {0, 0}, {210, 210});
    ring.GetComponent<Image>()->SetSprite("ring");
    icon->m_Ring.Reset(&ring);
    SceneObject& using_ = MakeRect(root, "Using", {-70, 70}, {48, 48});
    using_.GetComponent<Image>()->SetSprite("mark_using");
    icon->m_IsUsing.Reset(&using_);
    SceneObject& fresh = MakeRect(root, "New", {70, 70}, {48, 48});
    fresh.GetComponent<Image>()->SetSprite("mark_new");
    icon->m_NewIcon.Reset(&fresh);
    icon->m_CanvasGroup.Reset(root.AddComponent<CanvasGroup>());
    // The marks are switched off once their references are filled, so each test turns on just
    // those it wants to see.
    icon->Select(false);
    icon->Use(false);
    icon->ActiveNewIcon(false);
    return *icon;
}

class EquipIconTest : public testing_support::EngineTest {
protected:
    // The base SetUp has to run first, because the tween system and the scene objects are attached
    // to the engine it provides. The canvas comes last and is the parent for the icons of the
    // tests.
    void SetUp() override {
        EngineTest::SetUp();
        TweenSystem::Ensure(*engine);
        Scene().CreateObject("Worker").AddComponent<CoroutineWorker>();
        canvas = &MakeCanvas(Scene());
    }

    EquipIcon& MakeIcon(SceneObject& parent, glm::vec2 pos, bool withLevel = true) { return MakeEquipIcon(parent, pos, withLevel); }

    SceneObject* canvas = nullptr;
};

TEST_F(EquipIconTest, GradeEffectsAndMask) {
    EquipIcon& icon = MakeIcon(*canvas, {0, 0});
    struct Case {
        int grade;
        bool effect, unique, mask;
    };
    // Effect and mask begin at grade 2 and the second effect at grade 3. One icon goes through the
    // grades in turn, so Init must also work on an icon that already shows another grade.
    for (Case c : {Case{0, false, false, false}, Case{1, false, false, false}, Case{2, true, false, true}, Case{3, true, true, true}}) {
        icon.Init("icon_weapon", 7, c.grade);
        EXPECT_EQ(icon.m_ParticleSystem->Owner().ActiveSelf(), c.effect) << c.grade;
        EXPECT_EQ(icon.m_ParticleSystem->IsPlaying(), c.effect) << c.grade;
        EXPECT_EQ(icon.m_UniqueParticle->Owner().ActiveSelf(), c.unique) << c.grade;
        EXPECT_EQ(icon.m_Mask->ActiveSelf(), c.mask) << c.grade;
        EXPECT_EQ(icon.m_BGImage->sprite(), "frame_" + std::to_string(c.grade));
    }
    // Going back from grade 3 to 2 must also bring back the first colour, so the colour is set by
    // each Init and not just the first time.
    icon.Init("icon_weapon", 7, 2);
    EXPECT_EQ(icon.m_ParticleSystem->startColor(), icon.m_ParticleColor[0]);
    icon.Init("icon_weapon", 7, 3);
    EXPECT_EQ(icon.m_ParticleSystem->startColor(), icon.m_ParticleColor[1]);
    EXPECT_EQ(icon.m_LevelText->text(), "Lv. 7");
    // The name takes its colour from the grade of the latest Init, here 3, so SetName follows
    // Init.
    icon.SetName("Flame Sword");
    EXPECT_TRUE(icon.m_NameText->Owner().ActiveSelf());
    EXPECT_EQ(icon.m_NameText->color(), EquipUtil::ColorOf(3));
}

// On an inactive object Init doesn't apply the picture at once. One frame later picture, frame and
// level are there, although the object has not been activated again, so the waiting work can't
// depend on the icon's own updates.
TEST_F(EquipIconTest, InitOnAnInactiveIconShowsOnALaterFrame) {
    EquipIcon& icon = MakeIcon(*canvas, {0, 0});
    icon.Owner().SetActive(false);
    icon.Init("icon_orb", 3, 1);
    EXPECT_EQ(icon.m_Icon->sprite(), "");
    Step();
    EXPECT_EQ(icon.m_Icon->sprite(), "icon_orb");
    EXPECT_EQ(icon.m_BGImage->sprite(), "frame_1");
    EXPECT_EQ(icon.m_LevelText->text(), "Lv. 3");

    // This icon is active, so its picture is expected straight after Init, with no Step between.
    EquipIcon& bare = MakeIcon(*canvas, {300, 0}, false);
    bare.Init("icon_helmet", 9, 0);  // no level text: accepted, nothing shown
    bare.SetLevel(4);
    EXPECT_EQ(bare.m_Icon->sprite(), "icon_helmet");
}

TEST_F(EquipIconTest, WhiteFlashFollowsTheFourthPowerAndStaysWithinRange) {
    EquipIcon& icon = MakeIcon(*canvas, {0, 0});
    Step();
    // A duration of 0 applies the end value within the call: FadeOut leaves the icon fully white
    // (1), FadeIn leaves the plain picture (0).
    icon.FadeOut(0);
    EXPECT_EQ(icon.Mix(), 1.f);
    icon.FadeIn(0);
    EXPECT_EQ(icon.Mix(), 0.f);
    icon.FadeOut(0);
    icon.FadeIn(0.5f);
    StepSeconds(0.25f);  // ratio about 0.5: 1 - 0.5^4
    // The tolerance leaves room for frame steps. Near ratio 0.5 the curve changes by about 0.5 per
    // unit of ratio, so 0.03 allows a ratio error of 0.06, or 0.03 s of the 0.5 s fade.
    EXPECT_NEAR(icon.Mix(), 1.f - 0.0625f, 0.03f);
    StepSeconds(0.3f);
    EXPECT_EQ(icon.Mix(), 0.f);  // the overshooting last step is kept at 0
    icon.FadeOut(0.5f);
    // Stepping 0.6 s through a 0.5 s fade overshoots on purpose; the exact comparison with 1 fails
    // if the last ratio isn't clamped.
    StepSeconds(0.6f);
    EXPECT_EQ(icon.Mix(), 1.f);
    // The flash stands at 1 here, so the 0 expected below can come from nothing but the
    // reactivation.
    icon.Owner().SetActive(false);
    icon.Owner().SetActive(true);  // each activation resets the flash
    EXPECT_EQ(icon.Mix(), 0.f);
}

TEST_F(EquipIconTest, EnableGreysOnlyTheFramePictureAndLevel) {
    EquipIcon& icon = MakeIcon(*canvas, {0, 0});
    icon.Init("icon_archer", 1, 2);
    icon.SetName("Archer");
    // Kept before greying, since the name has its grade colour and must come out of Enable(false)
    // unchanged.
    Color name = icon.m_NameText->color();
    icon.Enable(false);
    Color grey(0.3f, 0.3f, 0.3f, 1);
    EXPECT_EQ(icon.m_Icon->color(), grey);
    EXPECT_EQ(icon.m_BGImage->color(), grey);
    EXPECT_EQ(icon.m_LevelText->color(), grey);
    EXPECT_EQ(icon.m_NameText->color(), name);
    icon.Enable(true);
    EXPECT_EQ(icon.m_Icon->color(), Color::White());
    icon.FadeOutAlpha(0.2f);
    // 0.25 s is past the 0.2 s fade, so alpha must have landed on exactly 0.
    StepSeconds(0.25f);
    EXPECT_EQ(icon.m_CanvasGroup->alpha(), 0.f);
    icon.FadeInAlpha(0);
    EXPECT_EQ(icon.m_CanvasGroup->alpha(), 1.f);
}

// One icon of each grade, drawn offscreen. Set STAGEWALKER_SCREENSHOT_DIR to keep the PNG.
TEST_F(EquipIconTest, EveryGradeDrawsLegibly) {
    Graphics graphics;
    std::string error;
    CanvasRenderer* canvasRenderer = testing_support::OpenOffscreenCanvas(*engine, graphics, error);
    // Where no offscreen canvas can be opened the test is skipped with the reason, not failed.
    if (!canvasRenderer) GTEST_SKIP() << error;
    auto& renderer = *canvasRenderer;
    // Created before the icons so that it lies behind them; later siblings are drawn on top.
    MakeRect(*canvas, "Backdrop", {0, 0}, {1080, 1920}).GetComponent<Image>()->SetSprite("panel_dark");
    const char* pictures[] = {"icon_weapon", "icon_armor", "icon_helmet", "icon_orb"};
    const char* names[] = {"낡은 검", "Leather Armor", "鉄の兜", "Сфера"};
    for (int g = 0; g < 4; ++g) {
        // The centres are -390, -130, 130 and 390. With frames 200 wide this leaves gaps of 60 and
        // keeps the row inside the 1080 wide backdrop.
        EquipIcon& icon = MakeIcon(*canvas, {-390 + g * 260.f, 200});
        // The levels are 1, 11, 21 and 31, so the level text is drawn with one and with two
        // digits.
        icon.Init(pictures[g], 1 + g * 10, g);
        icon.SetName(names[g]);
        icon.Select(g == 1);
        icon.Use(g == 2);
        icon.ActiveNewIcon(g == 3);
    }
    EquipIcon& grey = MakeIcon(*canvas, {-260, -200});
    grey.Init("icon_warrior", 5, 1);
    grey.Enable(false);
    EquipIcon& white = MakeIcon(*canvas, {0, -200});
    white.Init("icon_archer", 12, 3);
    white.FadeOut(0);
    // After 0.3 s of 0.5 the ratio is 0.6, and 1 - 0.6^4 is about 0.87, so this icon is drawn
    // while still mostly white.
    white.FadeIn(0.5f);
    StepSeconds(0.3f);  // half way through the flash
    std::string path = dir->File("equip_icons.png");
    bool saved = false;
    // The screenshot has to be taken after a frame is rendered, so it hangs on this callback and
    // the following Step triggers it.
    engine->afterRender = [&] { saved = graphics.SaveScreenshot(path); };
    Step();
    // The callback holds references to locals of this test, so it must be gone before they are.
    engine->afterRender = nullptr;
    EXPECT_TRUE(saved);
    // Every sprite name used above has to resolve; a misspelt one is counted here even if the
    // picture looks plausible.
    EXPECT_EQ(renderer.MissingPictures(), 0);
    if (const char* keep = std::getenv("STAGEWALKER_SCREENSHOT_DIR"))
        std::filesystem::copy_file(path, std::string(keep) + "/equip_icons.png", std::filesystem::copy_options::overwrite_existing);
    // The engine belongs to the fixture and outlives the local Graphics object, so it has to let
    // go of it before the test returns.
    engine->SetGraphics(nullptr);
}

// The whole screen of the shared widgets with one equipment icon of each grade on it.
class WidgetScreenWithIconsTest : public widget_screen::WidgetScreenTest {};

TEST_F(WidgetScreenWithIconsTest, DialogToastTogglesBarsGaugeTextsAndEveryGrade) {
    BuildScreen();
    const char* pictures[] = {"icon_weapon", "icon_armor", "icon_helmet", "icon_orb"};
    const char* names[] = {"낡은 검", "Leather Armor", "鉄の兜", "Сфера"};
    for (int g = 0; g < 4; ++g) {
        // The free helper is used directly because this fixture derives from the widget screen's
        // and has no MakeIcon.
        EquipIcon& icon = MakeEquipIcon(*screen, {-390 + g * 260.f, -40}, true);
        // At 0.7 the 200 wide frame takes 140, and the whole icon shrinks with its texts and
        // marks.
        icon.Owner().GetTransform().SetLocalScale(glm::vec3(0.7f));
        icon.Init(pictures[g], 1 + g * 10, g);
        icon.SetName(names[g]);
        icon.ActiveNewIcon(g == 3);
        icon.Use(g == 0);
    }
    // The dialog and the toast stay on top.
    screen->Find("Dialog")->SetAsLastSibling();
    screen->Find("Toast")->SetAsLastSibling();
    Step();
    Shoot("screen.png");
}

}  // namespace
