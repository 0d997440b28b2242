// The equipment tab in the real lobby scene, on the game's default data: the starting items, the
// warrior popup, and a level-up that survives a restart.
#include "lobby/LobbyController.h"
#include "lobby/equipment/EquipPopupView.h"
#include "lobby/equipment/EquipPreviewView.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

using lobby_testing::LobbyTest;

// The accessors search the current scene on each call instead of keeping pointers, so a test can
// use them again after Forget() and a second OpenTab(). They dereference what Lobby() returns, so
// OpenTab() has to run first.
class EquipLobbyTest : public LobbyTest {
protected:
    LobbyController* Lobby() { return Scene().FindObjectOfType<LobbyController>(); }
    EquipPopupView* Popup() { return dynamic_cast<EquipPopupView*>(Lobby()->m_EquipPopupView.Get()); }
    EquipPreviewView* Preview() { return dynamic_cast<EquipPreviewView*>(Lobby()->m_EquipView.Get()); }
    void OpenTab() {
        OpenLobby();
        Lobby()->ShowView("EQUIP");
        StepFrames(2);
    }
    // Half a second of game time passes after the show, so tests do not read the popup in its very
    // first frame.
    void OpenPopup(const std::string& kind) {
        Popup()->ShowWithType(kind);
        StepSeconds(0.5f);
    }
    EquipTileViewPlaylistItem& List() { return *Popup()->m_EquipTileView; }
};

TEST_F(EquipLobbyTest, TheStartingItemsShowLevelOneAndTheWarriorPopupGreysTheUnownedOnes) {
    OpenTab();
    ASSERT_NE(Preview(), nullptr);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Preview()->Owner().ActiveInHierarchy());
    EXPECT_EQ(Preview()->m_WeaponIcon->m_LevelText->text(), "Lv. 1");
    EXPECT_FALSE(Preview()->m_DamageText->text().empty());
    DisplayHero* hero = Preview()->m_PlayerActor.Get();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->WeaponModel(), "Bow") << "the starting bow at the right hand";
    EXPECT_TRUE(hero->m_Weapon->Owner().ActiveSelf());
    EXPECT_TRUE(hero->m_ArmorPattern->Owner().ActiveSelf());
    EXPECT_EQ(hero->m_ArmorPattern->sprite(), "hero_armor_" + hero->ArmorPatternShown());
    EXPECT_TRUE(hero->m_Cap->Owner().ActiveSelf());
    EXPECT_TRUE(hero->m_OrbGlow->Owner().ActiveSelf());
    OpenPopup("weapon");
    EXPECT_TRUE(Popup()->Owner().ActiveInHierarchy());
    EXPECT_EQ(Popup()->m_LevelText->text(), "Lv. 1/20");

    Popup()->Close();
    OpenPopup("warrior");
    // The unowned warriors are counted twice: here from the item records, below from the tint of
    // the drawn tiles. Equal counts of 4 show that the greying follows IsHaving.
    int grey = 0;
    for (int i = 0; i < List().ItemCount(); ++i) grey += !(*List().Item(i))->IsHaving;
    EXPECT_EQ(grey, 4);
    int greyTiles = 0;
    // Grey means a red channel below 0.5. VisibleTiles covers the tiles in view, so the count of 4
    // also needs the unowned warriors to fit without scrolling.
    for (auto* t : List().VisibleTiles())
        greyTiles += static_cast<EquipTileViewComponentPlaylistItem*>(t)->m_EquipIcon->m_Icon->color().r < 0.5f;
    EXPECT_EQ(greyTiles, 4);
    EXPECT_FALSE(Popup()->m_LevelUpButton->Owner().ActiveInHierarchy());
    EXPECT_FALSE(Popup()->m_UpgradeButton->Owner().ActiveInHierarchy());
}

TEST_F(EquipLobbyTest, ALevelUpWithOneNewItemCostsItsPriceOnceAndSurvivesARestart) {
    OpenTab();
    auto drawn = InventoryDatabase::Instance().GotchaRandomWeapon(0, true);
    ASSERT_TRUE(drawn);
    InventoryDatabase::Instance().Save();
    // Read after the draw, so any change the draw makes to the gold stays out of the later
    // difference of 345.
    int gold = UserInfoDatabase::Instance().GetGold();
    OpenPopup("weapon");
    std::string usedId = Popup()->EquippingItem()->Id;
    Popup()->ShowLevelUp();
    // Looked up after ShowLevelUp, so the index belongs to the list shown in that mode. A negative
    // index means the drawn item is not offered, and the test stops before selecting it.
    int index = List().IndexOfId(drawn->Id);
    ASSERT_GE(index, 0);
    List().Select(index);
    EXPECT_EQ(Popup()->LevelUpGold(), 345);
    Popup()->m_LevelUpActionButton->Press();
    // The price is taken when the level-up screen reaches its result, not at the press, so the
    // time stepped has to run past the animation.
    StepSeconds(6);
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), gold - 345);
    EXPECT_EQ(Popup()->m_LevelText->text(), "Lv. 2/20");
    EXPECT_EQ(Preview()->m_WeaponIcon->m_LevelText->text(), "Lv. 2");

    // Quit and start again from the file.
    Forget();
    RegisterTemplates();
    OpenTab();
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), gold - 345);
    auto main = InventoryDatabase::Instance().ReadMainWeaponItem();
    EXPECT_EQ(main->Id, usedId);
    EXPECT_EQ(main->Level, 2);
    EXPECT_EQ(Preview()->m_WeaponIcon->m_LevelText->text(), "Lv. 2");
}

TEST_F(EquipLobbyTest, AnEquipStaysInMemoryUntilThePauseSaveStoresIt) {
    OpenTab();
    auto drawn = InventoryDatabase::Instance().GotchaRandomWeapon(0, true);
    ASSERT_TRUE(drawn);
    // Stores the drawn weapon before it is equipped, so this save cannot account for the equipped
    // state read back after the restart.
    InventoryDatabase::Instance().Save();
    OpenPopup("weapon");
    int index = List().IndexOfId(drawn->Id);
    ASSERT_GE(index, 0);
    List().Select(index);
    Popup()->m_EquipButton->Press();
    EXPECT_EQ(Popup()->EquippingItem()->Id, drawn->Id);
    EXPECT_EQ(Preview()->m_WeaponIcon->m_IconSprite, drawn->Icon);
    engine->ApplicationPause(true);  // a window close counts as a pause
    Step();

    Forget();
    RegisterTemplates();
    OpenTab();
    EXPECT_EQ(InventoryDatabase::Instance().ReadMainWeaponItem()->Id, drawn->Id);
}

}  // namespace

namespace {

// Each kind's name reads as its own tile's: it sits closer to the tile above it than to any other
// tile, and overlaps neither another tile nor the stats panel.
TEST_F(EquipLobbyTest, EachKindNameSitsUnderItsOwnTile) {
    OpenTab();
    EquipPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    engine::SceneObject& root = preview->Owner();
    // Corners 0 and 2 are opposite, and min and abs make the rectangle independent of which one is
    // lower or further left: (10, 40) and (30, 20) give x 10, y 20, width 20 and height 20.
    auto rectOf = [](engine::SceneObject& o) {
        auto c = o.GetComponent<engine::RectTransform>()->WorldCorners();
        return engine::UiRect{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::abs(c[2].x - c[0].x),
                              std::abs(c[2].y - c[0].y)};
    };
    // Works in either order of the arguments: spans 0 to 10 and 25 to 40 are 15 apart.
    auto gap = [](const engine::UiRect& a, const engine::UiRect& b) {  // vertical distance, 0 when they overlap
        if (a.yMax() < b.y) return b.y - a.yMax();
        if (b.yMax() < a.y) return a.y - b.yMax();
        return 0.f;
    };
    auto overlaps = [](const engine::UiRect& a, const engine::UiRect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    const char* kinds[] = {"weapon", "armor", "helmet", "orb", "warrior", "archer"};
    engine::SceneObject* stats = root.Find("Stats");
    ASSERT_NE(stats, nullptr);
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        engine::SceneObject* label = root.Find(std::string("Label_") + kind);
        engine::SceneObject* own = root.Find(std::string("Icon_") + kind);
        ASSERT_TRUE(label && own);
        engine::UiRect l = rectOf(*label), mine = rectOf(*own);
        // World y grows upwards, so the label's top edge is compared with the tile's bottom edge.
        // One unit of overlap is tolerated: with the bottom at 200, the top may reach just under
        // 201.
        EXPECT_LT(l.yMax(), mine.y + 1.f) << "under its tile";
        EXPECT_FALSE(overlaps(l, rectOf(*stats)));
        for (const char* other : kinds) {
            if (other == kind) continue;
            engine::UiRect t = rectOf(*root.Find(std::string("Icon_") + other));
            if (t.xMax() < l.x || l.xMax() < t.x) continue;  // the other column
            EXPECT_FALSE(overlaps(l, t)) << other;
            // The 20 is a margin that keeps the reading unambiguous: a label 4 below its own tile
            // must be more than 24 from any other tile in its column.
            EXPECT_LT(gap(l, mine) + 20.f, gap(l, t)) << "nearer " << other << " than its own tile";
        }
    }
}

}  // namespace

namespace {

// Everything on the popup's panel lies on its face, inside the frame: nothing hangs over the
// lobby below the panel.
TEST_F(EquipLobbyTest, ThePopupsPiecesStayOnItsPanel) {
    OpenTab();
    OpenPopup("weapon");
    StepFrames(2);
    engine::SceneObject* panel = Popup()->m_PopupView.Get();
    ASSERT_NE(panel, nullptr);
    auto rectOf = [](engine::SceneObject& o) {
        auto c = o.GetComponent<engine::RectTransform>()->WorldCorners();
        return engine::UiRect{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::abs(c[2].x - c[0].x),
                              std::abs(c[2].y - c[0].y)};
    };
    engine::SceneObject* face = panel->Find("Face");
    ASSERT_NE(face, nullptr);
    const engine::UiRect inside = rectOf(*face);
    for (const auto& child : panel->Children()) {
        // The face is the measure itself, the piece named Frame is exempt, and a child without a
        // RectTransform has no rectangle to compare. Only direct children are visited, so deeper
        // pieces are not checked.
        if (child.get() == face || !child->GetComponent<engine::RectTransform>() || child->Name() == "Frame") continue;
        const engine::UiRect r = rectOf(*child);
        EXPECT_GE(r.y, inside.y - 0.5f) << child->Name();
        EXPECT_LE(r.yMax(), inside.yMax() + 0.5f) << child->Name();
        EXPECT_GE(r.x, inside.x - 0.5f) << child->Name();
        EXPECT_LE(r.xMax(), inside.xMax() + 0.5f) << child->Name();
    }
}

}  // namespace
