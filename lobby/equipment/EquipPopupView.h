#pragma once
// The popup of one equipment kind: the player's items of that kind as tiles, the selected
// item's icon, "Lv. n/max", experience gauge and kind panel, and three actions on it:
// - equip it in place of the item in use;
// - level it up by consuming other items of the kind (level-up mode: the gauge previews the
//   added experience, the price follows every choice);
// - fuse it with two identical items into the next grade (fuse mode: the other tiles grey out
//   once two are chosen).
// Level-up and fuse play their full-screen animation; when it shows its result the popup pays,
// deletes the consumed items, writes the item back, announces it and saves, each exactly once.
// Minion kinds offer only equipping.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/BoxedValue.h"
#include "foundation/views/VoView.h"
#include "foundation/views/WeightedGauge.h"
#include "lobby/equipment/EquipLevelUpScene.h"
#include "lobby/equipment/EquipPopupViewInfo.h"
#include "lobby/equipment/EquipPreviewView.h"
#include "lobby/equipment/EquipTileView.h"
#include "lobby/equipment/EquipUpgradeView.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/InventoryDataSource.h"

class EquipPopupView : public engine::ComponentT<EquipPopupView, VoPopupView> {
public:
    enum class Mode { NORMAL = 0, LEVELUP = 1, UPGRADE = 2 };
    enum class Type { WEAPON = 0, ARMOR = 1, HELMET = 2, ORB = 3, WARRIOR = 4, ARCHER = 5 };
    static constexpr int UPGRADE_ITEMS_COUNT = 2;

    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override { VoPopupView::StartUp(); }
    // Back to normal mode either way; hiding puts the item in use back on the preview.
    void Show(bool value) override;

    // Opens the popup for a kind ("weapon" ... "archer", any letter case) one frame later.
    void ShowWithType(const std::string& type);
    static bool IsValidType(const std::string& type);
    void InitWithType(const std::string& type);
    void ShowIdle();
    void UpdateInfoView(EquipTileItem& item);
    void EventReceived(const std::string& key, const BoxedValue& value);
    void Equip();
    // Clears every listed item's new mark, then saves. The close button runs this, then Show(false).
    void UncheckIsNewAll();
    void Close();

    void ShowLevelUp();
    void LevelUp();
    void AddEquipMaterial(EquipTileItem& item);
    void SubEquipMaterial(EquipTileItem& item);
    void RefreshGoldTextAtLevelUpButton();

    void ShowUpgrade();
    void ShowUpgradeDescriptionMessage();
    void Upgrade();

    void OnItemSelected(int index);
    void OnItemDeselected(int index);

    static bool IsUpgradable(const EquipTileItem& item) { return item.Uniqueness < 3; }
    static bool CanLevelUp(const EquipTileItem& item) { return item.Level < item.MaxLevel(); }
    static void SetGoldText(engine::Text* text, int gold);

    Mode mode() const { return m_Mode; }
    Type type() const { return m_Type; }
    bool IsMinion() const { return m_IsMinion; }
    int LevelUpGold() const { return m_LevelUpGold; }
    int TotalAddExp() const { return m_TotalAddExp; }
    const std::shared_ptr<EquipTileItem>& SelectedItem() const { return m_SelectedItem; }
    const std::shared_ptr<EquipTileItem>& EquippingItem() const { return m_EquippingItem; }
    IDataSource* DataSource() const { return m_DataSource.get(); }

    engine::Ref<engine::Text> m_TitleText;  // the kind's name
    engine::Ref<EquipPreviewView> m_EquipPreviewView;
    engine::Ref<EquipTileViewPlaylistItem> m_EquipTileView;
    engine::Ref<EquipIcon> m_Icon;
    engine::Ref<WeightedGauge> m_ExpGauge;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<EquipPopupViewInfo> m_WeaponInfoView, m_ArmorInfoView, m_HelmetInfoView, m_OrbInfoView, m_WarriorInfoView,
        m_ArchorInfoView;
    engine::Ref<engine::SceneObject> m_IdleButtonSet;
    engine::Ref<engine::Button> m_UpgradeButton, m_LevelUpButton, m_EquipButton;
    engine::Ref<engine::SceneObject> m_UpgradeButtonSet;
    engine::Ref<engine::Button> m_UpgradeActionButton;
    engine::Ref<engine::Text> m_UpgradeGoldText;
    engine::Ref<engine::SceneObject> m_UpgradeDescriptionText;
    engine::Ref<engine::SceneObject> m_LevelUpButtonSet;
    engine::Ref<engine::Button> m_LevelUpActionButton;
    engine::Ref<engine::Text> m_LevelUpGoldText;
    engine::Ref<EquipLevelUpScene> m_LevelUpScene;
    engine::Ref<EquipUpgradeView> m_UpgradeView;

private:
    void SetList(std::shared_ptr<EquipItemList> list, bool multiple);
    void SortForKind(EquipItemList& list) const;
    // Selects the item with this id (scrolled into view first, so its tile exists).
    void SelectById(const std::string& id);
    std::vector<std::shared_ptr<EquipTileItem>> ChosenMaterials() const;
    std::shared_ptr<EquipTileItem> FindById(const std::string& id) const;
    // No level-up or fuse playing, and the popup in that action's mode with an item selected.
    bool MayStartAction(const char* what, Mode mode) const;
    // The gold is looked at before anything plays: a price the player cannot pay starts nothing.
    static bool GoldCovers(const char* what, int price);
    // A level-up's or fuse's end, when its screen shows the result: paid first (a refused
    // payment reads the records back and consumes nothing), then the materials deleted, the item
    // changed and written back, `eventKey` announced and the inventory saved, each once.
    void FinishAction(const char* what, const char* eventKey, const std::vector<std::shared_ptr<EquipTileItem>>& materials,
                      int price, const std::function<void(EquipTileItem&)>& change);
    void LevelUpFinished(std::vector<std::shared_ptr<EquipTileItem>> materials, int price);
    void UpgradeFinished(std::vector<std::shared_ptr<EquipTileItem>> materials, int price);
    // A refused payment: the records are read back from their rows and nothing is consumed.
    void Reread();
    void ShowSets(engine::SceneObject* shown);

    std::shared_ptr<IDataSource> m_DataSource;
    Mode m_Mode = Mode::NORMAL;
    Type m_Type = Type::WEAPON;
    std::shared_ptr<EquipTileItem> m_SelectedItem;
    std::shared_ptr<EquipTileItem> m_EquippingItem;
    int m_LevelUpGold = 0;
    bool m_IsMinion = false;
    int m_TotalAddExp = 0;
    bool m_ActionRunning = false;
    bool m_Listening = false;
};
