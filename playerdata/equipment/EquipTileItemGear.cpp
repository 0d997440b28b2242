/*
 * Builds weapon, armour, helmet and orb records from inventory rows and turns them into numbers on
 * the components of their templates. The constructors take the base stats and the property text;
 * the Calculate and Calc methods scale the base stats on demand, so those fields keep their
 * unscaled values. For weapon, armour and helmet, one parse of the property text both sets the
 * bonus fields and produces the description lines, so ConvertToEquip has to parse before it reads
 * a bonus. The orb parses no text and takes its ratio from the template row.
 */
#include "playerdata/equipment/EquipTileItemGear.h"

#include <cmath>

#include "engine/platform/Culture.h"
#include "engine/platform/Log.h"
#include "foundation/LocalizationManager.h"
#include "foundation/LuDebugLog.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/equipment/EquipSpecialProperty.h"
#include "playerdata/equipment/ItemRows.h"
#include "tables/E_ArmorInventory.h"
#include "tables/E_ArmorTemplate.h"
#include "tables/E_HelmetInventory.h"
#include "tables/E_HelmetTemplate.h"
#include "tables/E_OrbInventory.h"
#include "tables/E_OrbTemplate.h"
#include "tables/E_WeaponInventory.h"
#include "tables/E_WeaponTemplate.h"
#include "tables/E_projectiles.h"

namespace {

// Grade columns N / S / R / UR; a grade outside 1..3 takes the N column.
float ByGrade(int uniqueness, float n, float s, float r, float ur) {
    switch (uniqueness) {
        case 1: return s;
        case 2: return r;
        case 3: return ur;
        default: return n;
    }
}

// Uses the culture current at the time of the call, so the result is for display and its
// separators can differ between players.
std::string Shown(double value, const char* pattern) { return engine::Culture::Current().FormatNumber(value, pattern); }

// Lines joined by newlines, then leading and trailing newlines removed.
std::string Trimmed(std::string text) {
    size_t start = text.find_first_not_of('\n');
    // Text made of newlines alone has no first character to keep; without this return, substr
    // would be called with npos and throw. Blank lines between two entries survive: "\nA\n\nB\n"
    // becomes "A\n\nB".
    if (start == std::string::npos) return std::string();
    size_t end = text.find_last_not_of('\n');
    return text.substr(start, end - start + 1);
}

}  // namespace

// ---- weapon ----

EquipTileItemWeapon::EquipTileItemWeapon(E_WeaponInventory* row) {
    // The lookup comes before the null test, so it has to accept a null row. For a null row the
    // record then keeps its default values.
    auto* tpl = item_rows::TemplateOf<E_WeaponTemplate>(row, "WeaponInventory");
    if (!row) return;
    item_rows::ReadCommon(*this, *row, tpl);
    Element = Equip::FromKey(row->f_element().value_or(""));
    m_Damage = row->f_damage();
    m_CriticalProb = row->f_criticalProb();
    m_CriticalDamage = row->f_criticalDamageRatio();
    m_AttackSpeed = row->f_attackSpeed();
    m_AttackRange = row->f_attackRange();
    Special = row->f_special().value_or("");
    // Without a template, or without a projectile list on it, m_Projectiles stays empty while the
    // stats from the row are still taken.
    if (tpl)
        if (auto* projectiles = tpl->f_projectiles())
            for (E_projectiles* p : *projectiles) m_Projectiles.emplace_back(p->f_prefab().Resolve());
    item_rows::ReadCurve(*this, *row);
}

float EquipTileItemWeapon::GradeFactorDamage(int u) { return ByGrade(u, 1.f, 1.02f, 1.045f, 1.08f); }
float EquipTileItemWeapon::LevelUpSuppFactor(int u) { return ByGrade(u, 60.f, 57.f, 54.f, 50.f); }
float EquipTileItemWeapon::GradeFactorAttackSpeed(int u) { return ByGrade(u, 0.1f, 0.115f, 0.13f, 0.14f); }

// Takes the level as an argument because two callers need different ones: CalcDamage passes the
// current level, the "D" bonus passes 1.
int EquipTileItemWeapon::CalculateDamage(int level) const {
    const float v = CalculateValue(static_cast<float>(m_Damage), GradeFactorDamage(Uniqueness), 1.f, 10.f, level,
                                   LevelUpSuppFactor(Uniqueness));
    return static_cast<int>(std::ceil(v));
}

// The two parts are rounded up separately, so the sum can be one higher than rounding once: a
// bonus of 1.1 on a calculated 13 gives 15. The bonus is 0 until the property text has been
// parsed.
int EquipTileItemWeapon::CalcPropDamage() const { return CalcDamage() + static_cast<int>(std::ceil(m_PropDamage)); }

// Unlike damage, the result is not rounded, and the last factor is 30 for every grade.
float EquipTileItemWeapon::CalcAttackSpeed() const {
    return CalculateValue(m_AttackSpeed, GradeFactorAttackSpeed(Uniqueness), 0.1f, 3.f, Level, 30.f);
}

std::string EquipTileItemWeapon::ParseSpecialPropertyDescription() {
    std::string out;
    // Bonus fields are assigned, not added to, so parsing the same text twice gives the same
    // bonuses.
    for (const auto& e : EquipSpecialProperty::SplitEntries(Special)) {
        const std::string format = EquipSpecialProperty::GetWeaponDescription(e.key);
        float v = 0;
        int count = 0;
        // The description is used as it stands, because this key carries no number to fill in.
        if (e.key == "PROJ") {
            out += format;
        } else if (e.key == "PC") {
            // The count goes into the text alone; no bonus field takes it.
            if (EquipSpecialProperty::ParseStoredInt(e.value, count)) out += engine::Format(format, std::to_string(count));
        } else if (EquipSpecialProperty::IsWeaponKey(e.key) && EquipSpecialProperty::ParseStoredValue(e.value, v)) {
            // The bonus is a share of the damage at level 1, so it does not grow with the item's
            // level, though the grade still counts through CalculateDamage. With a level 1 damage
            // of 50, a value of 0.1 adds 5.
            if (e.key == "D") {
                m_PropDamage = v * static_cast<float>(CalculateDamage(1));
                out += engine::Format(format, Shown(m_PropDamage, "N0"));
            } else if (e.key == "AS") {
                m_PropAttackSpeed = v * m_AttackSpeed;
                out += engine::Format(format, Shown(v * (m_AttackSpeed * (v + 1.f)), "N1"));
            } else if (e.key == "AR") {
                m_PropAttackRange = v * m_AttackRange;
                out += engine::Format(format, Shown(m_PropAttackRange, "N1"));
            } else if (e.key == "CP") {
                // Added to the base probability as it is, not multiplied by it: 0.05 adds five
                // percentage points and is shown as 5.0 in a culture with a decimal point.
                m_PropCriticalProb = v;
                out += engine::Format(format, Shown(v * 100.f, "N1"));
            } else if (e.key == "CD") {
                // Relative to the weapon's own ratio: 0.2 on a ratio of 1.5 stores 0.3, and the
                // text shows 30 percent.
                m_PropCriticalDamage = v * m_CriticalDamage;
                out += engine::Format(format, Shown(v * m_CriticalDamage * 100.f, "N1"));
            }
        }
        // Added for entries without text too, so an unknown key or unreadable value in the middle
        // leaves a blank line; Trimmed removes such lines at either end.
        out += "\n";
    }
    return Trimmed(std::move(out));
}

bool EquipTileItemWeapon::Copy(const EquipTileItem& item) {
    // Runs between CopyIdentity and FinishCopy, once the other item is known to be a weapon. The
    // bonus fields are not in the list because they are derived from Special by parsing it.
    return CopySameKind<EquipTileItemWeapon>(item, "weapon", [this](const EquipTileItemWeapon& w) {
        Element = w.Element;
        m_Damage = w.m_Damage;
        m_CriticalProb = w.m_CriticalProb;
        m_CriticalDamage = w.m_CriticalDamage;
        m_AttackSpeed = w.m_AttackSpeed;
        m_AttackRange = w.m_AttackRange;
        Special = w.Special;
        m_Projectiles = w.m_Projectiles;
    });
}

Equip* EquipTileItemWeapon::ConvertToEquip() {
    // Called for the bonus fields it sets; the returned text is dropped. The sums below would
    // otherwise miss the bonuses.
    ParseSpecialPropertyDescription();
    // The component sits on the template, not on a copy of it. Two records with the same Prefab
    // write into the same component, so the later conversion replaces the numbers of the earlier
    // one.
    Weapon* weapon = TemplateComponent<Weapon>("Weapon");
    if (!weapon) return nullptr;
    weapon->Id = Id;
    weapon->Name = Name;
    weapon->Level = Level;
    weapon->element = Element;
    weapon->damage = static_cast<float>(CalcPropDamage());
    weapon->criticalProb = m_CriticalProb + m_PropCriticalProb;
    weapon->criticalDamageRatio = m_CriticalDamage + m_PropCriticalDamage;
    weapon->attackSpeed = CalcAttackSpeed() + m_PropAttackSpeed;
    weapon->attackRange = m_AttackRange + m_PropAttackRange;
    weapon->Uniqueness = Uniqueness;
    weapon->m_Projectiles = m_Projectiles;
    return weapon;
}

void EquipTileItemWeapon::AddSpecialProperty() {
    // When no keys come back, Special is left as it was. Otherwise the text alone grows, and the
    // bonus fields follow at the next parse.
    if (auto keys = EquipSpecialProperty::GetWeaponSpecialProperty(1, 1))
        Special += EquipSpecialProperty::AssignValuesToWeaponSpecialProperty(*keys);
}

// ---- armour ----

EquipTileItemArmor::EquipTileItemArmor(E_ArmorInventory* row) {
    auto* tpl = item_rows::TemplateOf<E_ArmorTemplate>(row, "ArmorInventory");
    if (!row) return;
    item_rows::ReadCommon(*this, *row, tpl);
    Special = row->f_special().value_or("");
    m_Health = row->f_health();
    m_MeleeDefense = row->f_meleeDefense();
    m_LdDefense = row->f_ldDefense();
    item_rows::ReadCurve(*this, *row);
}

float EquipTileItemArmor::GradeFactorHealth(int u) { return ByGrade(u, 0.8f, 0.9f, 1.0f, 1.2f); }
float EquipTileItemArmor::LevelUpSuppFactor(int u) { return ByGrade(u, 15.f, 14.f, 13.f, 12.f); }

// Rounded up to a whole number, so even a small gain in the formula can show as one more point of
// health.
int EquipTileItemArmor::CalculateHealth(int level) const {
    const float v = CalculateValue(m_Health, GradeFactorHealth(Uniqueness), 0.8f, 2.5f, level, LevelUpSuppFactor(Uniqueness));
    return static_cast<int>(std::ceil(v));
}

float EquipTileItemArmor::CalcProbHealth() const {
    // The parser already stores m_PropHealthMax rounded up, so this ceil changes nothing for a
    // parsed value and matters only if the field was set some other way.
    return static_cast<float>(CalcHealth()) + std::ceil(m_PropHealthMax);
}

std::string EquipTileItemArmor::ParseSpecialPropertyDescription() {
    std::string out;
    for (const auto& e : EquipSpecialProperty::SplitEntries(Special)) {
        const std::string format = EquipSpecialProperty::GetArmorDescription(e.key);
        float v = 0;
        if (EquipSpecialProperty::IsArmorKey(e.key) && EquipSpecialProperty::ParseStoredValue(e.value, v)) {
            // "R" counts towards both defences, "RL" and "RM" towards one each; the sums are made
            // in ConvertToEquip.
            if (e.key == "R") {
                m_PropResistance = v;
                out += engine::Format(format, Shown(v * 100.f, "N1"));
            } else if (e.key == "RL") {
                m_PropResistanceLong = v;
                out += engine::Format(format, Shown(v * 100.f, "N1"));
            } else if (e.key == "RM") {
                m_PropResistanceMelee = v;
                out += engine::Format(format, Shown(v * 100.f, "N1"));
            } else if (e.key == "HM") {
                // Based on the health at level 1, so levelling up leaves the bonus alone. Rounding
                // here keeps the text and the applied bonus equal: 0.1 of 101 is 10.1, stored and
                // shown as 11.
                m_PropHealthMax = std::ceil(v * static_cast<float>(CalculateHealth(1)));
                out += engine::Format(format, Shown(m_PropHealthMax, "N0"));
            } else if (e.key == "HPS") {
                // Gives a description line and sets no field.
                out += engine::Format(format, Shown(v, "N0"));
            }
        }
        out += "\n";
    }
    return Trimmed(std::move(out));
}

bool EquipTileItemArmor::Copy(const EquipTileItem& item) {
    return CopySameKind<EquipTileItemArmor>(item, "armour", [this](const EquipTileItemArmor& a) {
        Special = a.Special;
        m_Health = a.m_Health;
        m_MeleeDefense = a.m_MeleeDefense;
        m_LdDefense = a.m_LdDefense;
    });
}

Equip* EquipTileItemArmor::ConvertToEquip() {
    ParseSpecialPropertyDescription();
    Armor* armor = TemplateComponent<Armor>("Armor");
    if (!armor) return nullptr;
    armor->Id = Id;
    armor->Name = Name;
    armor->Level = Level;
    armor->health = CalcProbHealth();
    // The general resistance is added to both defences: with a base of 0.2, "RM" of 0.05 and "R"
    // of 0.1, melee defence becomes 0.35. No upper limit is applied here.
    armor->meleeDefense = m_MeleeDefense + m_PropResistanceMelee + m_PropResistance;
    armor->ldDefence = m_LdDefense + m_PropResistanceLong + m_PropResistance;
    return armor;
}

void EquipTileItemArmor::AddSpecialProperty() {
    if (auto keys = EquipSpecialProperty::GetArmorSpecialProperty(1, 1))
        Special += EquipSpecialProperty::AssignValuesToArmorSpecialProperty(*keys);
}

// ---- helmet ----

namespace {
// The one place that ties a key to its boost, used both for reading the text and for writing the
// description, so the two cannot disagree. The pointer leads into the struct passed in and is
// valid as long as that struct; an unknown key gives null.
float* BoostField(Helmet::SpecialProperty& p, std::string_view key) {
    if (key == "MD") return &p.AllMinionDamage;
    if (key == "MH") return &p.AllMinionHealth;
    if (key == "MR") return &p.AllMinionResistance;
    if (key == "MLD") return &p.LongMinionDamage;
    if (key == "MLH") return &p.LongMinionHealth;
    if (key == "MLR") return &p.LongMinionResistance;
    if (key == "MMD") return &p.MeleeMinionDamage;
    if (key == "MMH") return &p.MeleeMinionHealth;
    if (key == "MMR") return &p.MeleeMinionResistance;
    return nullptr;
}
}  // namespace

EquipTileItemHelmet::EquipTileItemHelmet(E_HelmetInventory* row) {
    auto* tpl = item_rows::TemplateOf<E_HelmetTemplate>(row, "HelmetInventory");
    if (!row) return;
    item_rows::ReadCommon(*this, *row, tpl);
    Special = row->f_special().value_or("");
    // The boosts are parsed from this text, not from Special.
    m_Property = row->f_property().value_or("");
    item_rows::ReadCurve(*this, *row);
}

float EquipTileItemHelmet::GradeFactorRatio(int u) { return ByGrade(u, 0.8f, 0.9f, 1.0f, 1.1f); }

Helmet::SpecialProperty EquipTileItemHelmet::CalculateSpecialProperty() const {
    // Works on a copy so that m_SpecialProperty keeps the values as written. Scaling in place
    // would compound the growth with every call.
    Helmet::SpecialProperty p = m_SpecialProperty.Copy();
    const float g = GradeFactorRatio(Uniqueness);
    for (float* f : {&p.AllMinionDamage, &p.AllMinionHealth, &p.AllMinionResistance, &p.LongMinionDamage,
                     &p.LongMinionHealth, &p.LongMinionResistance, &p.MeleeMinionDamage, &p.MeleeMinionHealth,
                     &p.MeleeMinionResistance})
        *f = CalculateValue(*f, g, 0.8f, 1.5f, Level, 25.f);
    return p;
}

void EquipTileItemHelmet::ParseDefaultSpecialProperty() {
    for (const auto& e : EquipSpecialProperty::SplitEntries(m_Property)) {
        float v = 0;
        // The field is tested first, so the value of an unknown key is not parsed. A value that
        // cannot be read leaves the boost as it was.
        if (float* field = BoostField(m_SpecialProperty, e.key); field && EquipSpecialProperty::ParseStoredValue(e.value, v))
            *field = v;
    }
}

std::string EquipTileItemHelmet::GenerateResultStr() const {
    std::string out;
    // BoostField needs a struct it may modify, which the const method cannot offer from its own
    // member, hence the local copy. m_CalcSpecialProperty must already be up to date.
    Helmet::SpecialProperty calc = m_CalcSpecialProperty;
    for (const auto& e : EquipSpecialProperty::SplitEntries(m_Property)) {
        const std::string format = EquipSpecialProperty::GetRingDescription(e.key);
        if (const float* field = BoostField(calc, e.key)) out += engine::Format(format, Shown(*field * 100.f, "N1"));
        out += "\n";
    }
    return Trimmed(std::move(out));
}

std::string EquipTileItemHelmet::ParseSpecialPropertyDescription() {
    // With no text, both boost structs are left untouched. Otherwise the order matters: read the
    // written values, scale them, then describe the scaled ones. After a change of level or grade
    // this has to run again.
    if (m_Property.empty()) return std::string();
    ParseDefaultSpecialProperty();
    m_CalcSpecialProperty = CalculateSpecialProperty();
    return GenerateResultStr();
}

bool EquipTileItemHelmet::Copy(const EquipTileItem& item) {
    return CopySameKind<EquipTileItemHelmet>(item, "helmet", [this](const EquipTileItemHelmet& h) {
        m_Property = h.m_Property;
    });
}

Equip* EquipTileItemHelmet::ConvertToEquip() {
    ParseSpecialPropertyDescription();
    Helmet* helmet = TemplateComponent<Helmet>("Helmet");
    if (!helmet) return nullptr;
    helmet->Id = Id;
    helmet->Name = Name;
    helmet->Property = m_Property;
    // The scaled boosts already contain the effect of level and grade, which are not written
    // separately here.
    helmet->m_SpecialProperty = m_CalcSpecialProperty;
    return helmet;
}

void EquipTileItemHelmet::AddSpecialProperty() {
    // New entries go to m_Property, where the parser looks for boosts, whereas weapon and armour
    // extend Special.
    if (auto keys = EquipSpecialProperty::GetRingSpecialProperty(1, 1))
        m_Property += EquipSpecialProperty::AssignValuesToRingSpecialProperty(*keys);
}

// ---- orb ----

EquipTileItemOrb::EquipTileItemOrb(E_OrbInventory* row) {
    auto* tpl = item_rows::TemplateOf<E_OrbTemplate>(row, "OrbInventory");
    if (!row) return;
    item_rows::ReadCommon(*this, *row, tpl);
    if (tpl) {
        // The template decides the element; the row follows it.
        row->f_element(tpl->f_element());
        // The ratio comes from the template alone; without one it stays 0.
        m_DamageRatio = tpl->f_damageRatio();
    }
    // Read after the template's element was written to the row, so the record and the row agree.
    // Without a template the row's own element is used.
    Element = Equip::FromKey(row->f_element().value_or(""));
    Special = row->f_special().value_or("");
    item_rows::ReadCurve(*this, *row);
}

float EquipTileItemOrb::GradeFactorRatio(int u) { return ByGrade(u, 0.8f, 0.9f, 1.0f, 1.2f); }

float EquipTileItemOrb::CalcDamageRatio() const {
    return CalculateValue(m_DamageRatio, GradeFactorRatio(Uniqueness), 0.8f, 1.5f, Level, 90.f);
}

std::string EquipTileItemOrb::UniquenessLevel(int uniqueness) {
    if (uniqueness >= 0 && uniqueness <= 3) return "LV" + std::to_string(uniqueness + 1);
    // The message says that a wrong Uniqueness value was passed in.
    LuDebugLog::LogWarning("잘못 된 Uniqueness (" + std::to_string(uniqueness) + ") 값이 넘어옴");
    return "LV1";
}

// The key is read from the component on the template, so a missing component gives an empty text.
// A key "FIRE" at grade 2 looks up "FIRE_LV3".
std::string EquipTileItemOrb::GetDescriptionText() const {
    const Orb* orb = TemplateComponent<Orb>("Orb");
    if (!orb) return std::string();
    return LocalizationManager::Instance().LocalizedText(
        engine::Format("{0}_{1}", orb->m_SpecialAttackKey, UniquenessLevel(Uniqueness)));
}

std::string EquipTileItemOrb::GetDamageRatioText() const {
    const float ratio = CalcDamageRatio();
    Weapon* weapon = InventoryDatabase::Instance().ReadMainWeapon();
    // With no main weapon the damage part reads 0 while the percentage is still shown. With damage
    // 120 and a ratio of 0.855, the product 102.6 is shown as 103, next to 85.5%.
    const float damage = weapon ? weapon->damage : 0.f;
    const int shown = static_cast<int>(std::ceil(damage * ratio));
    return engine::Format("{0} (<color=#00FF00>{1}%</color>)", shown, Shown(ratio * 100.f, "N1"));
}

bool EquipTileItemOrb::Copy(const EquipTileItem& item) {
    return CopySameKind<EquipTileItemOrb>(item, "orb", [this](const EquipTileItemOrb& o) {
        m_DamageRatio = o.m_DamageRatio;
        Element = o.Element;
    });
}

Equip* EquipTileItemOrb::ConvertToEquip() {
    Orb* orb = TemplateComponent<Orb>("Orb");
    if (!orb) return nullptr;
    orb->Id = Id;
    orb->Name = Name;
    orb->element = Element;
    orb->Uniqueness = Uniqueness;
    orb->Level = Level;
    // The orb passes on its experience as well, which the other three kinds here do not.
    orb->Exp = Exp;
    orb->m_DamageRatio = CalcDamageRatio();
    return orb;
}
