/*
 * Fills the kind panels' texts from an item. Each UpdateInfo writes the name first, then casts the
 * item to the class its panel is for and formats that class's numbers. The item is only read for
 * display, so a panel shows what it held at the last call and must be updated again after the item
 * changes.
 */
#include "lobby/equipment/EquipPopupViewInfo.h"

#include "lobby/equipment/EquipTexts.h"
#include "playerdata/equipment/EquipTileItemGear.h"
#include "playerdata/equipment/EquipTileItemMinion.h"

using EquipTexts::Number;
using EquipTexts::Set;

void EquipPopupViewInfoWeapon::UpdateInfo(EquipTileItem& item) {
    EquipTexts::SetName(m_NameText.Get(), item);
    // An item of another kind gives null here and ends the update: the name is already the new
    // one, while the number texts keep what they showed before.
    auto* w = dynamic_cast<EquipTileItemWeapon*>(&item);
    if (!w) return;
    Set(m_DamageText.Get(), Number(w->CalcDamage(), "N0"));
    Set(m_BalanceText.Get(), Number(w->m_CriticalProb, "N2") + "%");  // stored as written, not x 100
    Set(m_AttackSpeedText.Get(), EquipTexts::AttackSpeed(w->CalcAttackSpeed()));
    Set(m_SpecialText.Get(), w->ParseSpecialPropertyDescription());
}

void EquipPopupViewInfoArmor::UpdateInfo(EquipTileItem& item) {
    EquipTexts::SetName(m_NameText.Get(), item);
    auto* a = dynamic_cast<EquipTileItemArmor*>(&item);
    if (!a) return;
    // The level is passed in, so the figure is the health at the item's present level.
    Set(m_HealthText.Get(), Number(a->CalculateHealth(a->Level), "N0"));
    Set(m_MeleeDefenseText.Get(), Number(a->m_MeleeDefense, "N1") + "%");
    Set(m_LdDefenseText.Get(), Number(a->m_LdDefense, "N1") + "%");
    Set(m_SpecialText.Get(), a->ParseSpecialPropertyDescription());
}

void EquipPopupViewInfoHelmet::UpdateInfo(EquipTileItem& item) {
    EquipTexts::SetName(m_NameText.Get(), item);
    if (auto* h = dynamic_cast<EquipTileItemHelmet*>(&item)) Set(m_PropertyText.Get(), h->ParseSpecialPropertyDescription());
}

void EquipPopupViewInfoOrb::UpdateInfo(EquipTileItem& item) {
    EquipTexts::SetName(m_NameText.Get(), item);
    auto* o = dynamic_cast<EquipTileItemOrb*>(&item);
    if (!o) return;
    Set(m_PropertyText.Get(), o->GetDescriptionText());
    Set(m_DamageText.Get(), o->GetDamageRatioText());
}

void EquipPopupViewInfoWarrior::UpdateInfo(EquipTileItem& item) {
    EquipTexts::SetName(m_NameText.Get(), item);
    // This cast accepts a warrior or an archer alike, and the archer panel uses the same one. The
    // flag passed below, false here and true there, is what tells the text helpers which of the
    // two panels is asking.
    auto* m = dynamic_cast<EquipTileItemMinion*>(&item);
    if (!m) return;
    Set(m_DamageText.Get(), EquipTexts::MinionDamageText(*m, false));
    Set(m_HealthText.Get(), EquipTexts::MinionHealthText(*m, false));
}

void EquipPopupViewInfoArchor::UpdateInfo(EquipTileItem& item) {
    EquipTexts::SetName(m_NameText.Get(), item);
    auto* m = dynamic_cast<EquipTileItemMinion*>(&item);
    if (!m) return;
    Set(m_DamageText.Get(), EquipTexts::MinionDamageText(*m, true));
    Set(m_HealthText.Get(), EquipTexts::MinionHealthText(*m, true));
}
