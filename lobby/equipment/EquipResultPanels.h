#pragma once
// The before/after panels of the level-up screen (EquipLevelUpResult...) and of the fuse screen
// (EquipUpgradeResult...), one kind per equipment kind. A panel starts invisible each time it
// becomes active, so it always fades in. The before and after texts of a kind are the same
// numbers taken at two moments: a kind lists its lines once, and the two operations write them
// into the before or the after texts.
#include <array>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "foundation/views/VoView.h"
#include "playerdata/equipment/EquipTileItem.h"

// Shared by both families: up to three lines before and after.
class EquipResultPanel : public engine::ComponentT<EquipResultPanel, VoView> {
public:
    void OnActivated() override;
    virtual void SetPrevItemProperties(EquipTileItem& item) { Write(m_Prev, Lines(item)); }
    virtual void SetCurrItemProperties(EquipTileItem& item) { Write(m_Curr, Lines(item)); }
    virtual std::vector<std::string> Lines(EquipTileItem& item) { (void)item; return {}; }

    // Texts in the order the kind lists its lines.
    std::array<engine::Ref<engine::Text>, 3> m_Prev, m_Curr;

protected:
    static void Write(const std::array<engine::Ref<engine::Text>, 3>& texts, const std::vector<std::string>& lines);
};

class EquipLevelUpResult : public engine::ComponentT<EquipLevelUpResult, EquipResultPanel> {};
class EquipLevelUpResultWeapon : public engine::ComponentT<EquipLevelUpResultWeapon, EquipLevelUpResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // damage, attack speed
};
class EquipLevelUpResultArmor : public engine::ComponentT<EquipLevelUpResultArmor, EquipLevelUpResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // health
};
class EquipLevelUpResultHelmet : public engine::ComponentT<EquipLevelUpResultHelmet, EquipLevelUpResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // minion boosts
};
class EquipLevelUpResultOrb : public engine::ComponentT<EquipLevelUpResultOrb, EquipLevelUpResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // damage ratio text
    // The after texts also write the description.
    void SetCurrItemProperties(EquipTileItem& item) override;
    engine::Ref<engine::Text> m_Description;
};
class EquipLevelUpResultWarrior : public engine::ComponentT<EquipLevelUpResultWarrior, EquipLevelUpResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // damage ratio "N2", stored health ratio "N2"
};
class EquipLevelUpResultArcher : public engine::ComponentT<EquipLevelUpResultArcher, EquipLevelUpResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // damage and health ratios "N1"
};

class EquipUpgradeResult : public engine::ComponentT<EquipUpgradeResult, EquipResultPanel> {};
class EquipUpgradeResultWeapon : public engine::ComponentT<EquipUpgradeResultWeapon, EquipUpgradeResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // damage, attack speed, special
};
class EquipUpgradeResultArmor : public engine::ComponentT<EquipUpgradeResultArmor, EquipUpgradeResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // health, special
};
class EquipUpgradeResultHelmet : public engine::ComponentT<EquipUpgradeResultHelmet, EquipUpgradeResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // minion boosts
};
class EquipUpgradeResultOrb : public engine::ComponentT<EquipUpgradeResultOrb, EquipUpgradeResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // damage ratio text, description
};
class EquipUpgradeResultWarrior : public engine::ComponentT<EquipUpgradeResultWarrior, EquipUpgradeResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // damage ratio, stored health ratio ("N1")
};
class EquipUpgradeResultArcher : public engine::ComponentT<EquipUpgradeResultArcher, EquipUpgradeResult> {
public:
    std::vector<std::string> Lines(EquipTileItem& item) override;  // damage and health ratios ("N1")
};
