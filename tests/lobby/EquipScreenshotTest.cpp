// The equipment screens drawn offscreen with the real renderer: the preview, the weapon popup in
// level-up mode (two materials chosen) and in fuse mode (the other tiles greyed), the level-up
// result, and the fuse screen at its whitening and at its result. Set STAGEWALKER_SCREENSHOT_DIR
// to keep the PNGs for a look.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/platform/Settings.h"
#include "foundation/LocalizationManager.h"
#include "tests/lobby/EquipScreensFixture.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

using namespace engine;

// Adds a software renderer to the equipment fixture. SetUp opens it, the test moves the screens on
// in steps of kStep, and Shoot draws one frame and reads its pixels back. Where no renderer can be
// opened the test is skipped rather than failed.
class EquipScreenshotTest : public equip_testing::EquipScreensTest {
protected:
    // Half a second of animation costs about eight drawn steps at this rate.
    static constexpr float kStep = 1.f / 15;  // frames drawn in software: fewer of them
    void SetUp() override {
        // The base goes first, because the offscreen canvas is opened on the engine it creates.
        EquipScreensTest::SetUp();
        std::string error;
        renderer = testing_support::OpenOffscreenCanvas(*engine, graphics, error);
        // The skip returns from SetUp at once, so DrawOnlyShots is not reached. GoogleTest still
        // calls TearDown afterwards.
        if (!renderer) GTEST_SKIP() << "no offscreen renderer: " << error;
        testing_support::DrawOnlyShots(*engine);
    }
    void TearDown() override {
        // graphics is a member of this class and is destroyed before the members of the base
        // classes. The engine therefore has to let go of it here, before the base teardown. The
        // check covers a SetUp that ended without an engine.
        if (engine) {
            engine->renderEnabled = true;
            engine->SetGraphics(nullptr);
        }
        EquipScreensTest::TearDown();
    }
    // Draws one more frame into `file` and counts the pixels that differ from the backdrop in a
    // canvas rectangle (centre, size), so a screen that drew nothing fails.
    int Shoot(const std::string& file, glm::vec2 centre, glm::vec2 size) {
        // EXPECT rather than ASSERT, so a failed write or a missing picture still leaves the pixel
        // count to be reported.
        EXPECT_TRUE(testing_support::ShootNextFrame(*engine, graphics, dir->File(file))) << file;
        EXPECT_EQ(renderer->MissingPictures(), 0) << file;
        // The surface has the same format that SDL_RenderReadPixels is asked for below, four bytes
        // a pixel, so the pixels can be read as uint32_t.
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, graphics.PixelWidth(), graphics.PixelHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return 0;
        SDL_RenderReadPixels(graphics.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
        auto* px = static_cast<uint32_t*>(shot->pixels);
        float s = graphics.CanvasScale();
        // The pixel in row 2, column 2 stands for the backdrop. The pitch is in bytes, so it is
        // divided by 4 to count pixels. That corner must show bare backdrop, or the count compares
        // with the wrong colour.
        uint32_t bg = px[2 * shot->pitch / 4 + 2];
        int x0 = int((centre.x - size.x / 2) * s), x1 = int((centre.x + size.x / 2) * s);
        // Canvas y grows upward and surface rows grow downward, so the upper edge gives the
        // smaller row. With a height of 960, a scale of 0.5, centre y 960 and size 1000, the rows
        // run from 960 - 730 = 230 to 960 - 230 = 730.
        int y0 = int(graphics.PixelHeight() - (centre.y + size.y / 2) * s), y1 = int(graphics.PixelHeight() - (centre.y - size.y / 2) * s);
        int n = 0;
        // The rectangle is cut to the surface, so a part outside it adds nothing. The comparison
        // masks the top byte off, so alpha does not make a pixel differ.
        for (int y = std::max(0, y0); y < std::min(shot->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(shot->w, x1); ++x)
                if ((px[y * shot->pitch / 4 + x] & 0xFFFFFF) != (bg & 0xFFFFFF)) ++n;
        SDL_FreeSurface(shot);
        return n;
    }
    // The inventory test data with the game's item pictures.
    void LoadWithPictures() {
        using playerdata_testing::Row;
        using playerdata_testing::Rows;
        // The rows the test adds afterwards refer to these templates by name, so this load comes
        // before the first Add call. The icon values name the pictures to draw, and Shoot fails if
        // one is missing.
        Load({
            Rows("UserInfo", {R"({ "$id": "lZncV7xVj0eiJSLQQgrtMQ", "name": "player", "gold": 90000,
                                  "stat": [ { "$id": "AAAAAAAAAAAAAAAAAAABAQ", "name": "stat" } ] })"}),
            Rows("WeaponTemplate",
                 {Row(1, R"("name": "ITEM_WEAPON_HUNTING_BOW", "prefab": "SwordTpl", "icon": "icon_hunting_bow", "damage": 10,
                      "criticalProb": 0.1, "attackSpeed": 1.2, "attackRange": 2.5, "element": "F")"),
                  Row(2, R"("name": "ITEM_WEAPON_FLAME_BOW", "prefab": "AxeTpl", "icon": "icon_flame_bow", "damage": 20,
                      "attackSpeed": 1, "element": "I")"),
                  Row(3, R"("name": "ITEM_WEAPON_HEALERS_STAFF", "prefab": "LastTpl", "icon": "icon_healers_staff", "damage": 30)")}),
            Rows("ArmorTemplate", {Row(11, R"("name": "ITEM_ARMOR_CHAIN_MAIL", "prefab": "PlateTpl", "icon": "icon_chain_mail",
                                          "health": 800, "meleeDefense": 0.1, "ldDefense": 0.2)")}),
            Rows("HelmetTemplate", {Row(21, R"("name": "ITEM_HELMET_IRON_HELM", "prefab": "CapTpl", "icon": "icon_iron_helm")")}),
            Rows("OrbTemplate", {Row(32, R"("name": "ITEM_ORB_FIRE_ORB", "prefab": "BTpl", "icon": "icon_fire_orb", "damageRatio": 1.5,
                                       "element": "F", "isActivate": true)")}),
            Rows("WarriorTemplate", {Row(41, R"("name": "ITEM_WARRIOR_MILITIA", "prefab": "W0Tpl", "icon": "icon_militia", "uniqueness": 0)"),
                                     Row(42, R"("name": "ITEM_WARRIOR_KNIGHT", "prefab": "W2aTpl", "icon": "icon_knight", "uniqueness": 2)")}),
            Rows("ArcherTemplate", {Row(51, R"("name": "ITEM_ARCHER_SCOUT", "prefab": "A0Tpl", "icon": "icon_scout", "uniqueness": 0)")}),
        });
    }
    // Handed to the engine as a plain pointer, which TearDown takes back.
    Graphics graphics;
    CanvasRenderer* renderer = nullptr;
};

// One inventory and one popup go through all the shots, so the order of the steps matters. m1 is
// the material of the level-up that is carried out, which leaves m2 and m3 for the fuse at the
// end.
TEST_F(EquipScreenshotTest, EveryEquipmentScreenDrawsReadably) {
    Settings::SetString("LANGUAGE", "English");
    LocalizationManager::ResetForTests();
    LoadWithPictures();
    // ExpFor gets the same 0 and 3 as the weapon, and the 20 on top puts the stored exp a little
    // past that figure.
    AddWeapon("ITEM_WEAPON_HUNTING_BOW", 0, 3, true)->f_exp(ExpFor<EquipTileItemWeapon>(0, 3) + 20);
    AddArmor("ITEM_ARMOR_CHAIN_MAIL", 1, 4, true);
    AddHelmet("ITEM_HELMET_IRON_HELM", 2, 2, true);
    AddOrb("ITEM_ORB_FIRE_ORB", 3, 1, true);
    AddWarrior("ITEM_WARRIOR_MILITIA", 0, 1, true, true);
    AddWarrior("ITEM_WARRIOR_KNIGHT", 2, 1, false);
    AddArcher("ITEM_ARCHER_SCOUT", 0, 1, true, true);
    // The rows are kept as pointers because the test taps by row, and IndexOf turns a row's id
    // into its place in the list.
    E_WeaponInventory* m1 = AddWeapon("ITEM_WEAPON_FLAME_BOW", 0, 1);
    E_WeaponInventory* m2 = AddWeapon("ITEM_WEAPON_HUNTING_BOW", 0, 1);
    E_WeaponInventory* m3 = AddWeapon("ITEM_WEAPON_HUNTING_BOW", 0, 2);
    AddWeapon("ITEM_WEAPON_HUNTING_BOW", 0, 4);  // greyed once two are chosen
    AddWeapon("ITEM_WEAPON_FLAME_BOW", 2, 5)->f_isNew(true);
    AddWeapon("ITEM_WEAPON_HEALERS_STAFF", 3, 1);
    Build();
    // Build has to run first, since it sets canvas. As first sibling the backdrop lies behind the
    // screens, and its single colour is what Shoot counts against.
    UiBuild::AddImage(UiBuild::Fill(*canvas, "Backdrop"), Color(0.09f, 0.12f, 0.18f, 1)).Owner().SetAsFirstSibling();
    StepSeconds(0.5f, kStep);
    // The limit is a floor that catches an empty or nearly empty screen. It does not check the
    // layout.
    EXPECT_GT(Shoot("equip_preview.png", {540, 960}, {1000, 1000}), 20000);

    Open("weapon");
    StepSeconds(0.5f, kStep);
    Popup().ShowLevelUp();
    // The index is looked up again for each tap, because it belongs to the list as it stands at
    // that moment.
    Tap(IndexOf(m1));
    Tap(IndexOf(m2));
    StepSeconds(0.6f, kStep);
    // Shows that both taps were taken as materials before the picture is made.
    EXPECT_EQ(Popup().TotalAddExp(), 160);
    // Canvas y grows upward, so this rectangle lies 600 units above the centre of the preview shot
    // and covers y from 1410 to 1710.
    EXPECT_GT(Shoot("equip_popup_levelup.png", {540, 960 + 600}, {900, 300}), 10000);

    // The popup passes through idle between its two modes. m2 was a level-up material a moment ago
    // and is tapped again here as a fuse material.
    Popup().ShowIdle();
    Popup().ShowUpgrade();
    Tap(IndexOf(m2));
    Tap(IndexOf(m3));
    StepSeconds(0.3f, kStep);
    EXPECT_GT(Shoot("equip_popup_fuse.png", {540, 960 - 400}, {900, 600}), 10000);

    Popup().ShowIdle();
    Popup().ShowLevelUp();
    Tap(IndexOf(m1));
    StepSeconds(0.3f, kStep);
    // This time the level-up is carried out; the first choice of materials was dropped by going
    // idle.
    Popup().LevelUp();
    // Waits until 0.3 s after the flash has gone, so the flash itself is not counted as a drawn
    // result.
    StepSeconds(EquipLevelUpScene::kFlashGoneAt + 0.3f, kStep);
    EXPECT_GT(Shoot("equip_levelup_result.png", {540, 960 - 330}, {900, 500}), 10000);
    // The result is closed before the popup is used for the fuse.
    screens.levelUp->Close();

    Popup().ShowUpgrade();
    Tap(IndexOf(m2));
    Tap(IndexOf(m3));
    Popup().Upgrade();
    StepSeconds(EquipUpgradeView::kWhiteAt + 0.5f, kStep);
    EXPECT_GT(Shoot("equip_fuse_white.png", {540, 960 + 380}, {700, 300}), 10000);
    // Only the difference is stepped, because the time since Upgrade is already kWhiteAt + 0.5.
    // Were the two marks at 2 and 3 s, the shots would fall at 2.5 and 3.5 s, each half a second
    // past its mark.
    StepSeconds(EquipUpgradeView::kFlashGoneAt - EquipUpgradeView::kWhiteAt, kStep);
    EXPECT_GT(Shoot("equip_fuse_result.png", {540, 960 - 330}, {900, 500}), 10000);
}

}  // namespace
