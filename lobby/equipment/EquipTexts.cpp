/*
 * Turns equipment values into label strings and writes them to text widgets. A minion's line takes
 * a ratio from the archer or warrior formulas in ActorUtil and applies it to a hero number read
 * from InventoryDatabase during the call. The strings are snapshots, so they have to be built
 * again after the main weapon or armour changes.
 */
#include "lobby/equipment/EquipTexts.h"

#include <cmath>

#include "engine/platform/Culture.h"
#include "engine/platform/TextFormat.h"
#include "foundation/LocalizationManager.h"
#include "playerdata/ActorUtil.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/equipment/EquipUtil.h"

using namespace engine;

namespace EquipTexts {

std::string Number(double value, const char* pattern) { return Culture::Current().FormatNumber(value, pattern); }

// Takes the seconds between attacks and shows the inverse: 0.5 becomes 2 attacks per second. Zero
// is shown as 0 instead of being divided by.
std::string AttackSpeed(float secondsPerAttack) {
    float perSecond = secondsPerAttack != 0 ? 1.f / secondsPerAttack : 0.f;
    return Format(LocalizationManager::Instance().LocalizedText("EQUIP_ATTACK_SPEED"), Number(perSecond, "N2"));
}

void SetName(Text* text, const EquipTileItem& item) {
    if (!text) return;
    text->SetText(LocalizationManager::Instance().LocalizedText(item.Name));
    text->SetColor(EquipUtil::ColorOf(item.Uniqueness));
}

void Set(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

namespace {
// The hero's main weapon as battle gets it: damage x attacks per second.
float MainWeaponDps() {
    InventoryDatabase& db = InventoryDatabase::Instance();
    if (Weapon* w = db.ReadMainWeapon()) return w->damage * w->attackSpeed;
    if (auto item = db.ReadMainWeaponItem()) {  // no model template: the record's own numbers
        item->ParseSpecialPropertyDescription();
        return float(item->CalcPropDamage()) * item->CalcProbAttackSpeed();
    }
    return 0;
}
// Uses the armour object first, then the stored record, and 0 when neither exists; the minion line
// then still appears, with a share of 0.
float MainArmorHealth() {
    InventoryDatabase& db = InventoryDatabase::Instance();
    if (Armor* a = db.ReadMainArmor()) return a->health;
    if (auto item = db.ReadMainArmorItem()) {
        item->ParseSpecialPropertyDescription();
        return item->CalcProbHealth();
    }
    return 0;
}
// Only the share is rounded up; the percentage comes from the unrounded ratio. Base 250 with ratio
// 0.125 gives 31.25, shown as 32, beside 12.5%.
std::string Share(float base, float ratio) {
    return Format("{0} (<color=#00FF00>{1}%</color>)", int(std::ceil(base * ratio)), Number(ratio * 100.f, "N1"));
}
}  // namespace

std::string MinionDamageText(const EquipTileItemMinion& m, bool archer) {
    float r = archer ? ActorUtil::Status::Archer::CalculateDamageRatio(m.m_DamageRatio, m.Level, m.Uniqueness)
                     : ActorUtil::Status::Warrior::CalculateDamageRatio(m.m_DamageRatio, m.Level, m.Uniqueness);
    return Share(MainWeaponDps(), r);
}

std::string MinionHealthText(const EquipTileItemMinion& m, bool archer) {
    float h = archer ? ActorUtil::Status::Archer::CalculateHealthRatio(m.m_HealthRatio, m.Level, m.Uniqueness)
                     : ActorUtil::Status::Warrior::CalculateHealthRatio(m.m_HealthRatio, m.Level, m.Uniqueness);
    return Share(MainArmorHealth(), h);
}

}  // namespace EquipTexts
