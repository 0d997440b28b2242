/*
 * Keeps the warrior and archer records in step with their inventory rows and writes their scaled
 * stats into the fighter of an equipment component. The shared base builds the experience table,
 * copies and fills components; a template over the row type handles loading and saving, and each
 * kind supplies its own status formulas. Row access goes through LiveRow, so an operation on a
 * vanished row is logged and skipped.
 */
#include "playerdata/equipment/EquipTileItemMinion.h"

#include <typeinfo>
#include <utility>

#include "engine/platform/Log.h"
#include "playerdata/ActorUtil.h"
#include "playerdata/equipment/ItemRows.h"
#include "tables/E_ArcherTemplate.h"
#include "tables/E_WarriorTemplate.h"

// Eleven entries make 11 the maximum level, whatever the grade. At grade 0 the steps start 100,
// 113, 128 and the totals 100, 213, 341, so 99 experience is level 1 and 100 is level 2; grade 1
// doubles each step. Entry 0 stays 0 as the start of the running sum. The gold tables are emptied,
// since this table has no gold counterpart.
void EquipTileItemMinion::InitLevelUpTotalExp(int uniqueness) {
    constexpr int n = 11;
    LevelUpExpAtLevel.assign(n, 0.f);
    LevelUpTotalExp.assign(n, 0.f);
    LevelUpTotalGold.clear();
    LevelUpGoldAtLevel.clear();
    for (int k = 1; k < n; ++k) {
        LevelUpExpAtLevel[k] = static_cast<float>((k * (k + 10) - 11 + defaultPoint) * (uniqueness + 1));
        LevelUpTotalExp[k] = LevelUpTotalExp[k - 1] + LevelUpExpAtLevel[k];
    }
}

bool EquipTileItemMinion::CopyMinion(const EquipTileItem& item, const char* kind) {
    // Only the same kind: a warrior never copies an archer.
    if (typeid(item) != typeid(*this)) {
        LogWrongKind(kind);
        return false;
    }
    // The exact type match above makes this cast valid. The link to the inventory row is not
    // touched here.
    const auto& m = static_cast<const EquipTileItemMinion&>(item);
    CopyIdentity(m);
    m_DamageRatio = m.m_DamageRatio;
    m_HealthRatio = m.m_HealthRatio;
    m_CritialProb = m.m_CritialProb;
    m_AttackSpeed = m.m_AttackSpeed;
    FinishCopy(m);
    return true;
}

float EquipTileItemWarrior::CalcDamageRatio() const {
    return ActorUtil::Status::Warrior::CalculateDamageRatio(m_DamageRatio, Level, Uniqueness);
}
float EquipTileItemWarrior::CalcHealthRatio() const {
    return ActorUtil::Status::Warrior::CalculateHealthRatio(m_HealthRatio, Level, Uniqueness);
}
float EquipTileItemArcher::CalcDamageRatio() const {
    return ActorUtil::Status::Archer::CalculateDamageRatio(m_DamageRatio, Level, Uniqueness);
}
float EquipTileItemArcher::CalcHealthRatio() const {
    return ActorUtil::Status::Archer::CalculateHealthRatio(m_HealthRatio, Level, Uniqueness);
}

void EquipTileItemMinion::InitDefaultInfoOf(EquipMinion& component) {
    // The fighter is looked up afresh on the component's own object.
    component.SetMinion(nullptr);
    // Only logged: the id and name are still written, and WriteStatsInto checks for the fighter
    // again before using it.
    if (!component.Minion())
        engine::Log::Error("'{0}' ({1}): the minion template has no fighter", Name, Id);
    component.Id = Id;
    component.Name = Name;
}

// ---- row access ----

template <class Row>
EquipTileItemMinionOf<Row>::EquipTileItemMinionOf(Row* row, const char* table) : m_DBItem(row), m_Table(table) {
    using Tmpl = std::remove_pointer_t<decltype(std::declval<Row&>().f_template())>;
    auto* tpl = item_rows::TemplateOf<Tmpl>(row, table);
    if (!row) return;
    item_rows::ReadCommon(*this, *row, tpl);
    ReadStats(*row);
    item_rows::ReadCurve(*this, *row);
}

template <class Row>
void EquipTileItemMinionOf<Row>::ReadStats(const Row& row) {
    // These are the unscaled ratios; CalcDamageRatio and CalcHealthRatio apply level and grade
    // when asked.
    m_DamageRatio = row.f_damageRatio();
    m_HealthRatio = row.f_healthRatio();
    m_CritialProb = row.f_criticalProb();
    m_AttackSpeed = row.f_attackSpeed();
    IsHaving = row.f_isHaving();
}

template <class Row>
Row* EquipTileItemMinionOf<Row>::LiveRow(const char* otherwise) const {
    Row* row = m_DBItem.Get();
    // A reference may be empty or may still lead to a row marked as deleted; both count as gone.
    // The caller's text completes the log line with what was skipped.
    if (row && !row->IsDeleted()) return row;
    engine::Log::Error("'{0}' ({1}): {2} row is gone; {3}", Name, Id, m_Table, otherwise);
    return nullptr;
}

template <class Row>
void EquipTileItemMinionOf<Row>::Load() {
    Row* row = LiveRow("nothing to load");
    if (!row) return;
    // The new mark is the record's own here: a reload keeps it.
    if (auto* tpl = row->f_template()) item_rows::ReadIdentity(*this, *row, tpl->f_name(), tpl->f_prefab(), tpl->f_icon());
    else Id = row->IdText();
    // Level is taken as stored, not derived from the experience.
    Level = row->f_level();
    Uniqueness = row->f_uniqueness();
    IsUsing = row->f_isUsing();
    ReadStats(*row);
    // Needs the grade read above, because the steps are multiplied by grade + 1.
    InitLevelUpTotalExp(Uniqueness);
    Exp = row->f_exp();
}

template <class Row>
void EquipTileItemMinionOf<Row>::Save() {
    Row* row = LiveRow("nothing saved");
    if (!row) return;
    // Experience and level are the two values written; the row's grade, in-use flag and ratios
    // stay as they are.
    row->f_exp(Exp);
    InitLevelUpTotalExp(Uniqueness);
    row->f_level(Level);
}

template <class Row>
void EquipTileItemMinionOf<Row>::SetHaving(bool value) {
    // Writes the row alone; the record's IsHaving follows at the next Load.
    if (Row* row = LiveRow("owned flag not written")) row->f_isHaving(value);
}

template <class Row>
void EquipTileItemMinionOf<Row>::UpdateImmediately() {
    // Loading first makes the test below use the row's owned flag and experience. The first copy
    // of a minion only sets the flag; a second one at grade 0 adds 80 experience, at grade 1 it
    // adds 160.
    Load();
    // A minion already owned turns the duplicate into experience.
    if (IsHaving) Exp += static_cast<int>(static_cast<float>(defaultPoint * (Uniqueness + 1)) * 0.8f);
    // Has to follow the test, or the first copy would already count as a duplicate.
    SetHaving(true);
    Save();
}

// The member bodies live in this source file, so other files can link only against the row types
// instantiated here; a new minion table needs its own line.
template class EquipTileItemMinionOf<E_WarriorInventory>;
template class EquipTileItemMinionOf<E_ArcherInventory>;

// ---- conversion into the template's component ----

namespace {
template <class Status>
void WriteMinionStats(IMinionInfo& minion, float damageRatio, float healthRatio) {
    // A reference, so the assignments reach the fighter itself. Health and maximum are set
    // together, which leaves it at full health.
    ActorInfo& info = minion.MinionInfo();
    info.Damage = Status::EquipAppliedDamage(damageRatio);
    const float health = Status::EquipAppliedHealth(healthRatio);
    info.Health = health;
    info.MaxHealth = health;
    const float defense = Status::EquipAppliedDefense();
    info.LdDefense = defense;
    info.MeleeDefense = defense;
}
}  // namespace

template <class Status, class Component>
Component* EquipTileItemMinion::WriteStatsInto(Component* component, const char* componentType, const char* kind) {
    // A null component means the template's own, which also gets its id and name set; a component
    // passed in receives stats only. Null is returned just when the template has no such
    // component, so a result that is not null does not prove that stats were written: without a
    // fighter the component comes back unchanged in its stats.
    if (!component) {
        component = TemplateComponent<Component>(componentType);
        if (!component) return nullptr;
        InitDefaultInfoOf(*component);
    }
    IMinionInfo* minion = component->Minion();
    if (!minion) {
        engine::Log::Error("'{0}' ({1}): no {2} fighter to write the stats into", Name, Id, kind);
        return component;
    }
    WriteMinionStats<Status>(*minion, CalcDamageRatio(), CalcHealthRatio());
    return component;
}

void EquipTileItemWarrior::InitDefaultInfo(EquipWarrior* component) {
    if (component) InitDefaultInfoOf(*component);
}

void EquipTileItemWarrior::UpdateMinionInfo(EquipWarrior* component) {
    // The component type is deduced from the argument. A null argument therefore updates the
    // template's component.
    WriteStatsInto<ActorUtil::Status::Warrior>(component, "EquipWarrior", "warrior");
}

Equip* EquipTileItemWarrior::ConvertToEquip() {
    // The component type is spelled out because nullptr gives the compiler nothing to deduce it
    // from.
    return WriteStatsInto<ActorUtil::Status::Warrior, EquipWarrior>(nullptr, "EquipWarrior", "warrior");
}

void EquipTileItemArcher::InitDefaultInfo(EquipArcher* component) {
    if (component) InitDefaultInfoOf(*component);
}

void EquipTileItemArcher::UpdateMinionInfo(EquipArcher* component) {
    WriteStatsInto<ActorUtil::Status::Archer>(component, "EquipArcher", "archer");
}

Equip* EquipTileItemArcher::ConvertToEquip() {
    return WriteStatsInto<ActorUtil::Status::Archer, EquipArcher>(nullptr, "EquipArcher", "archer");
}
