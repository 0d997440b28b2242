/*
 * Puts the items in use on the display hero and the kind icons, and works out the two totals under
 * them. On activation the six main items are read from the inventory database and each goes
 * through Equip, which finds the kind by casting; the new marks follow. Gear also refreshes the
 * main minions, while a minion changes its icon alone. Totals come from the item and the player's
 * stat points, both read at that moment.
 */
#include "lobby/equipment/EquipPreviewView.h"

#include "engine/platform/Culture.h"
#include "foundation/LuDebugLog.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "playerdata/equipment/EquipTileItemGear.h"
#include "playerdata/equipment/EquipTileItemMinion.h"

using namespace engine;

namespace {
void InitIcon(EquipIcon* icon, const EquipTileItem& item) {
    if (icon) icon->Init(item.Icon, item.Level, item.Uniqueness);
}
}  // namespace

void EquipPreviewView::OnActivated() {
    InitEquips();
    NotifyNew();
}

// If a read gives null, Equip ignores it, so that kind's icon and text stay as they were rather
// than being cleared.
void EquipPreviewView::InitEquips() {
    InventoryDatabase& db = InventoryDatabase::Instance();
    Equip(db.ReadMainWarrior());
    Equip(db.ReadMainArcher());
    Equip(db.ReadMainWeaponItem());
    Equip(db.ReadMainArmorItem());
    Equip(db.ReadMainHelmetItem());
    Equip(db.ReadMainOrbItem());
}

// Works per kind, not per item: one new item of a kind is enough to mark its icon. Equip does not
// touch these marks, so this has to run again when they may have changed.
void EquipPreviewView::NotifyNew() {
    InventoryDatabase& db = InventoryDatabase::Instance();
    if (EquipIcon* i = m_WeaponIcon.Get()) i->ActiveNewIcon(db.IsWeaponHavingNew());
    if (EquipIcon* i = m_ArmorIcon.Get()) i->ActiveNewIcon(db.IsArmorHavingNew());
    if (EquipIcon* i = m_HelmetIcon.Get()) i->ActiveNewIcon(db.IsHelmetHavingNew());
    if (EquipIcon* i = m_OrbIcon.Get()) i->ActiveNewIcon(db.IsOrbHavingNew());
    if (EquipIcon* i = m_WarriorIcon.Get()) i->ActiveNewIcon(db.IsWarriorHavingNew());
    if (EquipIcon* i = m_ArcherIcon.Get()) i->ActiveNewIcon(db.IsArcherHavingNew());
}

// Reads the main minions afresh instead of taking them from the caller, since Equip knows just the
// one item it was given.
void EquipPreviewView::UpdateMinions() {
    InventoryDatabase& db = InventoryDatabase::Instance();
    if (auto w = db.ReadMainWarrior()) w->UpdateMinionInfo();
    if (auto a = db.ReadMainArcher()) a->UpdateMinionInfo();
}

void EquipPreviewView::Equip(const std::shared_ptr<EquipTileItem>& item) {
    if (!item) return;
    // Inside this class plain Equip means the method, so the type of the converted item is written
    // ::Equip below.
    DisplayHero* hero = m_PlayerActor.Get();
    ::Equip* equip = item->ConvertToEquip();
    EquipIcon* icon = nullptr;
    if (auto* weapon = dynamic_cast<EquipTileItemWeapon*>(item.get())) {
        icon = m_WeaponIcon.Get();
        weapon->ParseSpecialPropertyDescription();
        UserStat& stat = UserInfoDatabase::Instance().Stat();
        stat.Load();
        // Stat damage is added before the attack speed multiplies, so it counts on every hit: 100
        // from the weapon, 20 from the stat points and a speed of 1.5 show 180.
        float dps = float(weapon->CalcPropDamage() + stat.GetStatDamage()) * weapon->CalcProbAttackSpeed();
        if (Text* t = m_DamageText.Get()) t->SetText(Culture::Current().FormatNumber(dps, "N0"));
        if (hero) hero->EquipWeapon(dynamic_cast<Weapon*>(equip));
    } else if (auto* armor = dynamic_cast<EquipTileItemArmor*>(item.get())) {
        icon = m_ArmorIcon.Get();
        armor->ParseSpecialPropertyDescription();
        UserStat& stat = UserInfoDatabase::Instance().Stat();
        stat.Load();
        // Health is a plain sum with no multiplier: 500 from the armour and 40 from the stat
        // points show 540.
        float health = armor->CalcProbHealth() + float(stat.GetStatHealth());
        if (Text* t = m_HealthText.Get()) t->SetText(Culture::Current().FormatNumber(health, "N0"));
        if (hero) hero->EquipArmor(dynamic_cast<Armor*>(equip));
    } else if (auto* helmet = dynamic_cast<EquipTileItemHelmet*>(item.get())) {
        icon = m_HelmetIcon.Get();
        helmet->ParseSpecialPropertyDescription();
        if (hero) hero->EquipHelmet(dynamic_cast<Helmet*>(equip));
    } else if (dynamic_cast<EquipTileItemOrb*>(item.get())) {
        icon = m_OrbIcon.Get();
        if (hero) hero->EquipOrb(dynamic_cast<Orb*>(equip));
    } else if (dynamic_cast<EquipTileItemWarrior*>(item.get())) {
        // Minions are not worn by the hero. Returning here also skips UpdateMinions, which is for
        // changes of gear.
        InitIcon(m_WarriorIcon.Get(), *item);
        return;
    } else if (dynamic_cast<EquipTileItemArcher*>(item.get())) {
        InitIcon(m_ArcherIcon.Get(), *item);
        return;
    } else {
        LuDebugLog::LogWarning("Equip - 해당하는 타임의 EquipTileItem을 아직 작성하지 않았음");
        return;
    }
    UpdateMinions();
    InitIcon(icon, *item);
}
