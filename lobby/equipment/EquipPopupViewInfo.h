/*
 * Declares one view class per equipment kind over a common base, so that a caller holding an
 * EquipPopupViewInfo can refresh whichever panel is in use through the virtual UpdateInfo. The
 * base owns the name text and each derived class adds the texts of its own figures. The text
 * references are filled in by whoever builds the panel, before the first update.
 */
#pragma once
// The kind panels of the equipment popup: each shows the selected item's name in its grade
// colour and the numbers of its kind.
#include "engine/ui/Graphic.h"
#include "foundation/views/VoView.h"
#include "playerdata/equipment/EquipTileItem.h"

class EquipPopupViewInfo : public engine::ComponentT<EquipPopupViewInfo, VoView> {
public:
    // Does nothing, not even write the name: an override has to write m_NameText itself, as there
    // is no shared step to call.
    virtual void UpdateInfo(EquipTileItem& item) { (void)item; }

    // Visits the base view's fields first and then the name text, under the same string as the
    // member's name.
    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_NameText", m_NameText);
    }
    engine::Ref<engine::Text> m_NameText;
};

class EquipPopupViewInfoWeapon : public engine::ComponentT<EquipPopupViewInfoWeapon, EquipPopupViewInfo> {
public:
    void UpdateInfo(EquipTileItem& item) override;
    engine::Ref<engine::Text> m_DamageText, m_BalanceText, m_AttackSpeedText, m_SpecialText;
};

class EquipPopupViewInfoArmor : public engine::ComponentT<EquipPopupViewInfoArmor, EquipPopupViewInfo> {
public:
    void UpdateInfo(EquipTileItem& item) override;
    engine::Ref<engine::Text> m_HealthText, m_MeleeDefenseText, m_LdDefenseText, m_SpecialText;
};

class EquipPopupViewInfoHelmet : public engine::ComponentT<EquipPopupViewInfoHelmet, EquipPopupViewInfo> {
public:
    void UpdateInfo(EquipTileItem& item) override;
    engine::Ref<engine::Text> m_PropertyText;
};

class EquipPopupViewInfoOrb : public engine::ComponentT<EquipPopupViewInfoOrb, EquipPopupViewInfo> {
public:
    void UpdateInfo(EquipTileItem& item) override;
    engine::Ref<engine::Text> m_DamageText, m_PropertyText;
};

class EquipPopupViewInfoWarrior : public engine::ComponentT<EquipPopupViewInfoWarrior, EquipPopupViewInfo> {
public:
    void UpdateInfo(EquipTileItem& item) override;
    engine::Ref<engine::Text> m_DamageText, m_HealthText, m_AttackSpeedText, m_SpecialText;
};

class EquipPopupViewInfoArchor : public engine::ComponentT<EquipPopupViewInfoArchor, EquipPopupViewInfo> {
public:
    void UpdateInfo(EquipTileItem& item) override;
    engine::Ref<engine::Text> m_DamageText, m_HealthText, m_AttackSpeedText, m_SpecialText;
};
