// The equipment tab in the real lobby scene, on the game's default data: the starting items, the
// warrior popup, and a level-up that survives a restart.
#include "lobby/LobbyController.h"
#include "lobby/equipment/EquipPopupView.h"
#include "lobby/equipment/EquipPreviewView.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

using lobby_testing::LobbyTest;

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
    int grey = 0;
    for (int i = 0; i < List().ItemCount(); ++i) grey += !(*List().Item(i))->IsHaving;
    EXPECT_EQ(grey, 4);
    int greyTiles = 0;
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
    int gold = UserInfoDatabase::Instance().GetGold();
    OpenPopup("weapon");
    std::string usedId = Popup()->EquippingItem()->Id;
    Popup()->ShowLevelUp();
    int index = List().IndexOfId(drawn->Id);
    ASSERT_GE(index, 0);
    List().Select(index);
    EXPECT_EQ(Popup()->LevelUpGold(), 345);
    Popup()->m_LevelUpActionButton->Press();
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
