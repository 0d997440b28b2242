#pragma once
// The two minion kinds of the item record. They have an 11-level experience curve of their own
// and no gold table; their damage and health are shares of the hero's, scaled by level and
// grade. Reading and writing their own inventory row arrives with the row classes.
#include "playerdata/equipment/Equip.h"
#include "playerdata/equipment/EquipTileItem.h"

class EquipTileItemMinion : public EquipTileItem {
public:
    float m_DamageRatio = 0;  // share of the hero's weapon damage
    float m_HealthRatio = 0;  // share of the hero's armour health
    float m_CritialProb = 0;
    float m_AttackSpeed = 0;

    float DamageRatio() const { return m_DamageRatio; }
    float HealthRatio() const { return m_HealthRatio; }
    float CriticalProb() const { return m_CritialProb; }
    float AttackSpeed() const { return m_AttackSpeed; }

    // Steps (k (k + 10) - 11 + defaultPoint) x (grade + 1) for k = 1..10: max level 11.
    void InitLevelUpTotalExp(int uniqueness) override;
    virtual float CalcDamageRatio() const = 0;
    virtual float CalcHealthRatio() const = 0;

    void AddSpecialProperty() override {}

protected:
    bool CopyMinion(const EquipTileItem& item, const char* kind);
    template <class T>
    T* WriteIdentity(const char* kind) {
        T* c = TemplateComponent<T>(kind);
        if (!c) return nullptr;
        c->Id = Id;
        c->Name = Name;
        c->Level = Level;
        c->Exp = Exp;
        c->Uniqueness = Uniqueness;
        return c;
    }
};

class EquipTileItemWarrior : public EquipTileItemMinion {
public:
    float CalcDamageRatio() const override;
    float CalcHealthRatio() const override;
    bool Copy(const EquipTileItem& item) override { return CopyMinion(item, "warrior"); }
    Equip* ConvertToEquip() override { return WriteIdentity<EquipWarrior>("EquipWarrior"); }
};

class EquipTileItemArcher : public EquipTileItemMinion {
public:
    float CalcDamageRatio() const override;
    float CalcHealthRatio() const override;
    bool Copy(const EquipTileItem& item) override { return CopyMinion(item, "archer"); }
    Equip* ConvertToEquip() override { return WriteIdentity<EquipArcher>("EquipArcher"); }
};
