#pragma once
// The four gear kinds of the item record: weapon, armour, helmet and orb. Each computes its
// stats for its level and grade through the growth formula, reads its special-property text
// into bonuses and description lines, and writes its numbers into its template's component.
#include <string>
#include <vector>

#include "playerdata/equipment/Equip.h"
#include "playerdata/equipment/EquipTileItem.h"

class E_WeaponInventory;
class E_ArmorInventory;
class E_HelmetInventory;
class E_OrbInventory;

class EquipTileItemWeapon : public EquipTileItem {
public:
    EquipTileItemWeapon() = default;
    // The record of an inventory row and its template; writes the level derived from the
    // row's experience back into the row.
    explicit EquipTileItemWeapon(E_WeaponInventory* row);

    int m_Damage = 0;
    float m_CriticalProb = 0;
    float m_CriticalDamage = 0;
    float m_AttackSpeed = 0;
    float m_AttackRange = 0;
    std::vector<engine::Ref<engine::SceneObject>> m_Projectiles;  // one template per grade
    float m_PropDamage = 0, m_PropAttackSpeed = 0, m_PropAttackRange = 0, m_PropCriticalProb = 0,
          m_PropCriticalDamage = 0;

    // Damage: g 1 / 1.02 / 1.045 / 1.08, gN 1, gD 10, s 60 / 57 / 54 / 50, rounded up.
    static float GradeFactorDamage(int uniqueness);
    static float LevelUpSuppFactor(int uniqueness);
    // Attack speed: g 0.1 / 0.115 / 0.13 / 0.14, gN 0.1, gD 3, s 30.
    static float GradeFactorAttackSpeed(int uniqueness);

    int CalculateDamage(int level) const;
    int CalcDamage() const { return CalculateDamage(Level); }
    int CalcPropDamage() const;
    float CalcAttackSpeed() const;
    float CalcProbAttackSpeed() const { return CalcAttackSpeed() + m_PropAttackSpeed; }

    // Sets the five bonus fields from `Special` and returns the description lines.
    std::string ParseSpecialPropertyDescription();

    bool Copy(const EquipTileItem& item) override;
    Equip* ConvertToEquip() override;
    void AddSpecialProperty() override;
};

class EquipTileItemArmor : public EquipTileItem {
public:
    EquipTileItemArmor() = default;
    explicit EquipTileItemArmor(E_ArmorInventory* row);

    float m_Health = 0;
    float m_MeleeDefense = 0;
    float m_LdDefense = 0;
    float m_PropResistance = 0, m_PropResistanceLong = 0, m_PropResistanceMelee = 0, m_PropHealthMax = 0;

    // Health: g 0.8 / 0.9 / 1.0 / 1.2, gN 0.8, gD 2.5, s 15 / 14 / 13 / 12, rounded up.
    static float GradeFactorHealth(int uniqueness);
    static float LevelUpSuppFactor(int uniqueness);

    int CalculateHealth(int level) const;
    int CalcHealth() const { return CalculateHealth(Level); }
    float CalcProbHealth() const;

    std::string ParseSpecialPropertyDescription();

    bool Copy(const EquipTileItem& item) override;
    Equip* ConvertToEquip() override;
    void AddSpecialProperty() override;
};

class EquipTileItemHelmet : public EquipTileItem {
public:
    EquipTileItemHelmet() = default;
    explicit EquipTileItemHelmet(E_HelmetInventory* row);

    std::string m_Property;  // the minion-boost list
    Helmet::SpecialProperty m_CalcSpecialProperty;  // scaled for level and grade
    Helmet::SpecialProperty m_SpecialProperty;      // as written in m_Property

    const std::string& Property() const { return m_Property; }
    // Boosts: g 0.8 / 0.9 / 1.0 / 1.1, gN 0.8, gD 1.5, s 25.
    static float GradeFactorRatio(int uniqueness);
    Helmet::SpecialProperty CalculateSpecialProperty() const;

    std::string ParseSpecialPropertyDescription();
    void ParseDefaultSpecialProperty();
    std::string GenerateResultStr() const;

    bool Copy(const EquipTileItem& item) override;
    Equip* ConvertToEquip() override;
    void AddSpecialProperty() override;
};

class EquipTileItemOrb : public EquipTileItem {
public:
    EquipTileItemOrb() = default;
    // Also writes the template's element into the row first.
    explicit EquipTileItemOrb(E_OrbInventory* row);

    float m_DamageRatio = 0;

    // Damage ratio: g 0.8 / 0.9 / 1.0 / 1.2, gN 0.8, gD 1.5, s 90.
    static float GradeFactorRatio(int uniqueness);
    float CalcDamageRatio() const;
    // The localized text of "<special attack key>_LV<grade + 1>".
    std::string GetDescriptionText() const;
    // "LV1" .. "LV4"; another grade warns and gives "LV1".
    static std::string UniquenessLevel(int uniqueness);
    // "<damage> (<color=#00FF00><ratio %></color>)": the main weapon's damage times the ratio,
    // rounded up, and the ratio in percent ("N1", the player's culture).
    std::string GetDamageRatioText() const;

    bool Copy(const EquipTileItem& item) override;
    Equip* ConvertToEquip() override;
    void AddSpecialProperty() override {}
};
