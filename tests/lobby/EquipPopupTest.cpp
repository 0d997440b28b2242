/*
 * Runs the equipment popup against inventory rows that each test sets up, and checks the outcome
 * in the item records, the rows, the gold and the recorded events. The fixture tests add their
 * rows first, then call Build(), open a kind and tap tiles or call the popup's actions. Level-up
 * and fuse are timed: the action starts a screen, and payment, consumed materials and new values
 * arrive together at that screen's kResultAt, so tests step to just before and just after it. The
 * two price tests work on bare items and need no screens.
 */
#include <filesystem>

#include "tests/lobby/EquipScreensFixture.h"

namespace {

using equip_testing::EquipScreensTest;

// ---------------------------------------------------------------- worth and price

TEST(EquipWorthTest, MaterialWorthAndLevelUpPriceFollowTheTables) {
    // The worth exceeds the experience held: 360 against 250 here, and a grade-0 item with no
    // experience is still worth 80 in the cases below.
    EquipTileItemWeapon worth;  // 5.120's example: experience 250, grade 1
    worth.Uniqueness = 1;
    worth.Exp = 250;
    EXPECT_EQ(worth.GetTotalPoint(), 360);

    // Each case gives the experience added to a new grade-0 item and the price and level expected
    // from it. The last two differ widely in experience yet share 38019 and level 20, which shows
    // both results stop at the cap.
    struct Case {
        int addExp;
        int gold, level;
    } cases[] = {{80, 345, 2},            // one grade-0 material of no experience on a new item
                 {0, 0, 1},               // nothing chosen (a select then deselect)
                 {2720, 38019, 20},       // past the last level: the price stops there
                 {100000, 38019, 20}};
    for (const Case& c : cases) {
        EquipTileItemWeapon item;
        // Has to come before the price and level queries, with the grade whose level track they
        // are to use.
        item.InitLevelUpTotalExp(0);
        EXPECT_EQ(item.GoldsForLevelUp(c.addExp), c.gold) << c.addExp;
        EXPECT_EQ(item.LevelFromExp(item.Exp + c.addExp), c.level) << c.addExp;
    }
}

// ---------------------------------------------------------------- level-up

class EquipLevelUpTest : public EquipScreensTest {
protected:
    // Leaves the popup in level-up mode with one material already chosen, so the first further tap
    // on that material unchooses it. The rows exist before Build(), and the events are recorded
    // before anything can send them.
    void SetUp() override {
        EquipScreensTest::SetUp();
        LoadEquipment();
        FullGear();
        material = AddWeapon("Axe", 0, 1);
        // No experience makes the material worth exactly 80, which the expected price of 345 and
        // level 2 rest on.
        material->f_exp(0);
        Build();
        Record("EQUIP_LEVEL_UP");
        Record("UPDATE_GOLD");
        Open("weapon");
        source = Popup().SelectedItem();
        ASSERT_TRUE(source);
        Popup().ShowLevelUp();
        ASSERT_EQ(Popup().mode(), EquipPopupView::Mode::LEVELUP);
        Tap(IndexOf(material));
    }
    // Points at a row that a successful level-up deletes, so a test that needs its id afterwards
    // copies the text first.
    E_WeaponInventory* material = nullptr;
    // The popup's own record of the weapon in use, taken before the mode changes. The level-up
    // updates this same object, so tests read the new level and experience through it.
    std::shared_ptr<EquipTileItem> source;
};

TEST_F(EquipLevelUpTest, ChoosingAMaterialShowsItsWorthAndPriceAndUnchoosingRestoresThem) {
    EXPECT_EQ(Popup().TotalAddExp(), 80);
    EXPECT_EQ(Popup().LevelUpGold(), 345);
    EXPECT_EQ(Popup().m_LevelUpGoldText->text(), "345");
    EXPECT_TRUE(Popup().m_LevelUpActionButton->interactable());
    Tap(IndexOf(material));
    EXPECT_EQ(Popup().TotalAddExp(), 0);
    EXPECT_EQ(Popup().LevelUpGold(), 0);
    EXPECT_FALSE(Popup().m_LevelUpActionButton->interactable());
}

TEST_F(EquipLevelUpTest, TheLevelUpIsPaidOnceWhenTheResultShowsAndSavedAtOnce) {
    std::string materialId = material->IdText();
    int gold = Gold();
    std::string before = SavedFile();
    Popup().LevelUp();
    Popup().LevelUp();  // a second press while the screen plays
    // Stops 0.2 seconds before the result, and the next step of 0.4 ends 0.2 after it, so the
    // payment is pinned to that moment.
    StepSeconds(EquipLevelUpScene::kResultAt - 0.2f);
    EXPECT_EQ(Gold(), gold) << "nothing is paid before the result";
    StepSeconds(0.4f);
    EXPECT_EQ(Gold(), gold - 345);
    EXPECT_EQ(Count("EQUIP_LEVEL_UP"), 1);
    EXPECT_EQ(source->Level, 2);
    EXPECT_EQ(source->Exp, 80);
    // Fetched again by id to show that the stored row, and not just the record in memory, took the
    // new level and experience.
    auto* row = E_WeaponInventory::GetEntity(engine::EntityId::FromText(source->Id));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->f_exp(), 80);
    EXPECT_EQ(row->f_level(), 2);
    EXPECT_EQ(E_WeaponInventory::GetEntity(engine::EntityId::FromText(materialId)), nullptr);
    EXPECT_NE(SavedFile(), before) << "saved at once";
    EXPECT_EQ(Popup().mode(), EquipPopupView::Mode::NORMAL);
    EXPECT_EQ(Popup().m_LevelText->text(), "Lv. 2/20");

    Popup().LevelUp();  // back in normal mode: nothing more to pay
    StepSeconds(6);
    EXPECT_EQ(Gold(), gold - 345);
    EXPECT_EQ(Count("EQUIP_LEVEL_UP"), 1);
}

TEST_F(EquipLevelUpTest, ARefusedPaymentConsumesNothing) {
    std::string materialId = material->IdText();
    Popup().LevelUp();
    StepSeconds(1);
    // The gold covered the price when the screen started, but 100 is below 345 when the payment is
    // tried at the result. The material, the row and the gold must then all stay as they were.
    UserInfoDatabase::Instance().SetGold(100);  // spent elsewhere while the screen plays
    StepSeconds(3);
    EXPECT_EQ(Gold(), 100);
    EXPECT_EQ(Count("EQUIP_LEVEL_UP"), 0);
    EXPECT_NE(E_WeaponInventory::GetEntity(engine::EntityId::FromText(materialId)), nullptr);
    auto* row = E_WeaponInventory::GetEntity(engine::EntityId::FromText(source->Id));
    EXPECT_EQ(row->f_level(), 1);
    ASSERT_TRUE(Popup().SelectedItem());
    EXPECT_EQ(Popup().SelectedItem()->Level, 1) << "the record is read back from its row";
    EXPECT_EQ(Popup().mode(), EquipPopupView::Mode::NORMAL);
}

// ---------------------------------------------------------------- fuse

class EquipFuseTest : public EquipScreensTest {
protected:
    void SetUp() override {
        EquipScreensTest::SetUp();
        LoadEquipment();
        FullGear();  // the Sword in use is grade 0 level 1
        used = E_WeaponInventory::FindEntity([](E_WeaponInventory& r) { return r.f_isUsing(); });
        // Level 15 with 3 points beyond that level's experience makes the reset visible: after the
        // fuse both level and experience must have dropped, to 1 and 0.
        used->f_level(15);
        used->f_exp(ExpFor<EquipTileItemWeapon>(0, 15) + 3);
        a = AddWeapon("Sword", 0, 3);
        b = AddWeapon("Sword", 0, 1);
        c = AddWeapon("Sword", 0, 2);
        // This and the Axe differ from the weapon in use in just one respect each, so a filter
        // that ignored grade or template would offer more than the three expected items.
        AddWeapon("Sword", 1, 1);  // another grade
        AddWeapon("Axe", 0, 1);    // another template
        // Enough for the grade-0 price of 38019, with 11981 left over.
        UserInfoDatabase::Instance().SetGold(50000);
        Build();
        Record("EQUIP_FUSE");
        Open("weapon");
        Popup().ShowUpgrade();
    }
    E_WeaponInventory *used = nullptr, *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(EquipFuseTest, OnlyIdleItemsOfTheTemplateAndGradeAreOfferedAndTwoChosenGreyTheRest) {
    ASSERT_EQ(Popup().mode(), EquipPopupView::Mode::UPGRADE);
    // The three are a, b and c. The weapon in use matches its own template and grade but is left
    // out because it is not idle.
    EXPECT_EQ(List().ItemCount(), 3);
    EXPECT_EQ(Popup().m_UpgradeGoldText->text(), "38,019");
    EXPECT_TRUE(Popup().m_UpgradeDescriptionText->ActiveSelf());
    Tap(IndexOf(a));
    EXPECT_FALSE(Popup().m_UpgradeActionButton->interactable());
    Tap(IndexOf(b));
    EXPECT_TRUE(Popup().m_UpgradeActionButton->interactable());
    // Chosen tiles stay enabled while the rest are greyed, since tapping one again is how a choice
    // is taken back and the others are released.
    EXPECT_TRUE(List().IsItemEnabled(IndexOf(a)));
    EXPECT_FALSE(List().IsItemEnabled(IndexOf(c))) << "no third material";
    ASSERT_NE(List().Tile(IndexOf(c)), nullptr);
    EXPECT_LT(List().Tile(IndexOf(c))->m_EquipIcon->m_Icon->color().r, 0.5f) << "greyed";
    Tap(IndexOf(c));
    EXPECT_FALSE(List().IsSelected(IndexOf(c)));
    Tap(IndexOf(b));
    EXPECT_FALSE(Popup().m_UpgradeActionButton->interactable());
    EXPECT_TRUE(List().IsItemEnabled(IndexOf(c)));
}

TEST_F(EquipFuseTest, TheFuseRaisesTheGradeAndPaysOnceAtTheResult) {
    // Copied now because the fuse deletes both rows, after which a and b must not be dereferenced.
    std::string aId = a->IdText(), bId = b->IdText();
    auto source = Popup().SelectedItem();
    Tap(IndexOf(a));
    Tap(IndexOf(b));
    Popup().Upgrade();
    Popup().Upgrade();
    StepSeconds(EquipUpgradeView::kResultAt - 0.2f);
    EXPECT_EQ(Gold(), 50000);
    EXPECT_FALSE(screens.upgrade->Closable());
    StepSeconds(0.4f);
    EXPECT_EQ(Gold(), 50000 - 38019);
    EXPECT_EQ(Count("EQUIP_FUSE"), 1);
    EXPECT_EQ(source->Uniqueness, 1);
    EXPECT_EQ(source->Level, 1);
    EXPECT_EQ(source->Exp, 0);
    // The cap follows the grade: 20 levels at grade 0, 30 at grade 1.
    EXPECT_EQ(source->MaxLevel(), 30);
    EXPECT_EQ(used->f_uniqueness(), 1);
    EXPECT_EQ(used->f_level(), 1);
    EXPECT_EQ(E_WeaponInventory::GetEntity(engine::EntityId::FromText(aId)), nullptr);
    EXPECT_EQ(E_WeaponInventory::GetEntity(engine::EntityId::FromText(bId)), nullptr);
    EXPECT_EQ(screens.upgrade->m_PrevUniq->text(), "N");
    EXPECT_EQ(screens.upgrade->m_CurrUniq->text(), "S");
    EXPECT_EQ(Popup().mode(), EquipPopupView::Mode::NORMAL);
}

TEST(EquipFusePriceTest, ThePriceIsTheWholeLevelTrackOfTheGrade) {
    // The level the item has reached does not lower the price. For grade 0 it equals the 38019 at
    // which the level-up price stops.
    for (auto [grade, price] : {std::pair{0, 38019}, {1, 556974}, {2, 1973829}}) {
        EquipTileItemWeapon item;
        item.Uniqueness = grade;
        item.InitLevelUpTotalExp(grade);
        EXPECT_EQ(item.GetUpgradePrice(), price) << grade;
    }
}

TEST_F(EquipScreensTest, NoFuseForTheHighestGradeNorForMinions) {
    LoadEquipment();
    FullGear();
    E_WeaponInventory::FindEntity([](E_WeaponInventory& r) { return r.f_isUsing(); })->f_uniqueness(3);
    // The last two arguments are whether the warrior is owned and whether it is in use, so W0 is
    // both and W2a is neither.
    AddWarrior("W0", 0, 1, true, true);
    AddWarrior("W2a", 2, 1, false);
    Build();
    Open("weapon");
    EXPECT_FALSE(Popup().m_UpgradeButton->interactable());
    // Called directly, past the disabled button, to show that the popup itself refuses the mode.
    Popup().ShowUpgrade();
    EXPECT_EQ(Popup().mode(), EquipPopupView::Mode::NORMAL);

    Popup().Show(false);
    Open("warrior");
    EXPECT_TRUE(Popup().IsMinion());
    EXPECT_FALSE(Popup().m_UpgradeButton->Owner().ActiveSelf());
    EXPECT_FALSE(Popup().m_LevelUpButton->Owner().ActiveSelf());
}

// ---------------------------------------------------------------- equip, kinds and tiles

TEST_F(EquipScreensTest, EquippingMarksOneTileAndChangesThePreviewOnlyWhenTheItemChanges) {
    LoadEquipment();
    FullGear();
    E_WeaponInventory* axe = AddWeapon("Axe", 1, 10);
    AddWarrior("W0", 0, 1, true, true);
    AddWarrior("W2a", 2, 1, true);
    Build();
    Record("SELECT_EQUIPMENT");
    Record("EQUIP_TILE_USE");
    Open("Weapon");  // any letter case opens the kind
    EXPECT_EQ(Popup().type(), EquipPopupView::Type::WEAPON);
    std::string damage = screens.preview->m_DamageText->text();
    EXPECT_FALSE(damage.empty());
    float warriorDamage = Fighter("W0Tpl")->m_Info.Damage;

    // Drops what opening the popup sent, so the counts below come from Equip alone.
    events.clear();
    Popup().Equip();  // the item in use is selected: nothing happens
    EXPECT_EQ(Count("EQUIP_TILE_USE"), 0);

    Tap(IndexOf(axe));
    Popup().Equip();
    EXPECT_EQ(Count("EQUIP_TILE_USE"), 1);
    EXPECT_NE(screens.preview->m_DamageText->text(), damage);
    EXPECT_NE(Fighter("W0Tpl")->m_Info.Damage, warriorDamage) << "the minions follow the new weapon";
    int marks = 0;
    for (auto* tile : List().VisibleTiles()) {
        auto* t = static_cast<EquipTileViewComponentPlaylistItem*>(tile);
        if (t->m_EquipIcon->m_IsUsing->ActiveSelf()) ++marks;
    }
    EXPECT_EQ(marks, 1);

    Popup().Show(false);
    Open("warrior");
    // Read again after the axe was equipped, so the comparison below isolates the effect of the
    // minion.
    damage = screens.preview->m_DamageText->text();
    auto* w2 = E_WarriorInventory::FindEntity([](E_WarriorInventory& r) { return r.f_name() == "W2a"; });
    Tap(List().IndexOfId(w2->IdText()));
    Popup().Equip();
    EXPECT_EQ(screens.preview->m_DamageText->text(), damage) << "a minion changes only its icon";
    EXPECT_EQ(screens.preview->m_WarriorIcon->m_Level, 1);
}

TEST_F(EquipScreensTest, UnownedMinionsShowGreyAndTheDisabledStateSurvivesScrolling) {
    LoadEquipment();
    FullGear();
    AddWarrior("W0", 0, 1, true, true);
    AddWarrior("W2a", 2, 1, false);
    AddWarrior("W2b", 2, 1, false);
    // Makes the list longer than the view, so that tile 1 can scroll out of sight.
    for (int i = 0; i < 40; ++i) AddWeapon("Sword", 0, 1);
    Build();
    Open("warrior");
    int grey = 0;
    for (auto* tile : List().VisibleTiles())
        grey += static_cast<EquipTileViewComponentPlaylistItem*>(tile)->m_EquipIcon->m_Icon->color().r < 0.5f;
    EXPECT_EQ(grey, 2);

    Popup().Show(false);
    Open("weapon");
    List().SetItemEnabled(1, false);
    List().ScrollTo(List().ItemCount() - 1);
    StepFrames(2);
    EXPECT_EQ(List().GetTile(1), nullptr) << "scrolled out of view";
    List().ScrollTo(0);
    StepFrames(2);
    // The tile is fetched anew after scrolling, so its disabled state has to come from the list by
    // index. Tile 0 is checked too, to show that the state did not move to a neighbour.
    auto* tile = List().Tile(1);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->Enabled());
    EXPECT_LT(tile->m_EquipIcon->m_Icon->color().r, 0.5f);
    EXPECT_TRUE(List().Tile(0)->Enabled());
}

TEST_F(EquipScreensTest, ARingSetWhileTheTileIsInactiveShowsWhenItBecomesActive) {
    LoadEquipment();
    FullGear();
    AddWeapon("Axe", 0, 1);
    Build();
    Open("weapon");
    auto* tile = List().Tile(List().SelectedIndex() == 0 ? 1 : 0);  // a tile without the ring
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(tile->m_EquipIcon->m_Ring->ActiveSelf());
    tile->Owner().SetActive(false);
    // Both calls arrive while the tile is inactive, and the last one wins. The ring stays hidden
    // through a step and appears once the tile is active again.
    tile->ActivateRing(false);
    tile->ActivateRing(true);
    Step();
    EXPECT_FALSE(tile->m_EquipIcon->m_Ring->ActiveSelf());
    tile->Owner().SetActive(true);
    StepFrames(2);
    EXPECT_TRUE(tile->m_EquipIcon->m_Ring->ActiveSelf());
}

// ---------------------------------------------------------------- the two screens' timelines

TEST_F(EquipScreensTest, TheLevelUpScreenRunsItsTimelineAndATapClosesItOnlyAfterTheResult) {
    LoadEquipment();
    FullGear();
    Build();
    EquipLevelUpScene& scene = *screens.levelUp;
    auto item = InventoryDatabase::Instance().ReadMainWeaponItem();
    int finished = 0;
    scene.Show(true);
    scene.Init(item, item->Exp);
    scene.PlayLevelUpAniamtion(80, [&] { ++finished; });
    StepSeconds(0.7f + 0.5f + 0.5f + 0.5f);  // half way through the whitening
    // Half way through, the mix is 0.5 to the fourth power, 0.0625, so the whitening starts slowly
    // rather than running linearly.
    EXPECT_NEAR(scene.m_Icon->Mix(), 0.0625f, 0.02f);
    scene.Close();
    EXPECT_TRUE(scene.Owner().ActiveSelf()) << "a tap before the result does nothing";
    // 2.2 seconds have already passed, so this lands 0.1 seconds after the result.
    StepSeconds(EquipLevelUpScene::kResultAt - 2.2f + 0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(item->Level, 2);
    EXPECT_EQ(scene.m_Icon->Mix(), 0.f);
    EXPECT_TRUE(scene.m_SuccessTitle->ActiveSelf());
    EXPECT_TRUE(scene.m_LevelUpEffect->ActiveSelf());
    EXPECT_GT(scene.m_WhiteFade->alpha(), 0.9f);
    StepSeconds(EquipLevelUpScene::kFlashGoneAt - EquipLevelUpScene::kResultAt);
    EXPECT_LT(scene.m_WhiteFade->alpha(), 0.01f);
    scene.Close();
    EXPECT_FALSE(scene.Owner().ActiveSelf());
    EXPECT_FALSE(scene.m_LevelUpEffect->ActiveSelf());
}

TEST_F(EquipScreensTest, TheFuseScreenWhitensAtTwoPointSevenAndShowsTheResultAtFivePointSeven) {
    LoadEquipment();
    FullGear();
    Build();
    EquipUpgradeView& view = *screens.upgrade;
    auto item = InventoryDatabase::Instance().ReadMainWeaponItem();
    int finished = 0;
    view.Show(true);
    view.Init(item, InventoryDatabase::Instance().ReadMainWeaponItem());
    view.PlayUpgradeAnimation([&] { ++finished; });
    StepSeconds(EquipUpgradeView::kWhiteAt + 0.05f);
    EXPECT_TRUE(view.m_SparkParticle->Owner().ActiveSelf());
    EXPECT_GT(view.m_SparkParticle->ParticleCount(), 0u);
    EXPECT_EQ(finished, 0);
    view.Close();
    EXPECT_TRUE(view.Owner().ActiveSelf());
    // Starting 0.05 seconds after the whitening began, this ends 0.05 seconds after the result,
    // where the source icon is fully hidden and the result icon fully shown.
    StepSeconds(EquipUpgradeView::kResultAt - EquipUpgradeView::kWhiteAt);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(item->Uniqueness, 1);
    EXPECT_FALSE(view.m_SparkParticle->Owner().ActiveSelf());
    EXPECT_EQ(view.m_SourceIconCanvasGroup->alpha(), 0.f);
    EXPECT_EQ(view.m_ResultIconCanvasGroup->alpha(), 1.f);
    StepSeconds(EquipUpgradeView::kFlashGoneAt - EquipUpgradeView::kResultAt + 0.05f);
    EXPECT_LT(view.m_WhiteFade->alpha(), 0.01f);
    view.Close();
    EXPECT_FALSE(view.Owner().ActiveSelf());
}

}  // namespace
