/*
 * Turns an item into the lines of the level-up and fuse result panels. Each Lines casts the item
 * to its kind and returns formatted figures, and the base class writes them into the before or the
 * after texts by position. Since the figures are computed when asked for, the before texts must be
 * written while the item is still unchanged. The order of the lines has to match the row labels
 * given when the panel is built.
 */
#include "lobby/equipment/EquipResultPanels.h"

#include "lobby/equipment/EquipTexts.h"
#include "playerdata/ActorUtil.h"
#include "playerdata/equipment/EquipTileItemGear.h"
#include "playerdata/equipment/EquipTileItemMinion.h"

using EquipTexts::Number;

void EquipResultPanel::OnActivated() {
    if (engine::CanvasGroup* g = canvasGroup()) g->SetAlpha(0);
}

// Stops at the shorter of the two lists and skips an empty reference. Texts past the last line are
// left alone, not cleared: a weapon's level-up gives two lines, so a third text would keep its
// content.
void EquipResultPanel::Write(const std::array<engine::Ref<engine::Text>, 3>& texts, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size() && i < texts.size(); ++i)
        if (engine::Text* t = texts[i].Get()) t->SetText(lines[i]);
}

namespace {
// The ratio is scaled before formatting: 1.25 becomes 125 followed by the percent sign, with the
// decimals the pattern asks for.
std::string Percent(double ratio, const char* pattern) { return Number(ratio * 100.0, pattern) + "%"; }
}  // namespace

// ---------------------------------------------------------------- level-up

std::vector<std::string> EquipLevelUpResultWeapon::Lines(EquipTileItem& item) {
    auto* w = dynamic_cast<EquipTileItemWeapon*>(&item);
    // No lines means nothing is written, so an item of the wrong kind leaves the panel's texts as
    // they are.
    if (!w) return {};
    return {Number(w->CalcDamage(), "N0"), EquipTexts::AttackSpeed(w->CalcAttackSpeed())};
}

std::vector<std::string> EquipLevelUpResultArmor::Lines(EquipTileItem& item) {
    auto* a = dynamic_cast<EquipTileItemArmor*>(&item);
    if (!a) return {};
    return {Number(a->CalculateHealth(a->Level), "N0")};
}

std::vector<std::string> EquipLevelUpResultHelmet::Lines(EquipTileItem& item) {
    auto* h = dynamic_cast<EquipTileItemHelmet*>(&item);
    if (!h) return {};
    return {h->ParseSpecialPropertyDescription()};
}

std::vector<std::string> EquipLevelUpResultOrb::Lines(EquipTileItem& item) {
    auto* o = dynamic_cast<EquipTileItemOrb*>(&item);
    if (!o) return {};
    return {o->GetDamageRatioText()};
}

// The base call writes the damage line; without it the after column would stay as it was. The
// description has no before text, so it is added here and not in Lines, which serves both columns.
void EquipLevelUpResultOrb::SetCurrItemProperties(EquipTileItem& item) {
    EquipLevelUpResult::SetCurrItemProperties(item);
    if (auto* o = dynamic_cast<EquipTileItemOrb*>(&item))
        if (engine::Text* t = m_Description.Get()) t->SetText(o->GetDescriptionText());
}

std::vector<std::string> EquipLevelUpResultWarrior::Lines(EquipTileItem& item) {
    auto* m = dynamic_cast<EquipTileItemMinion*>(&item);
    if (!m) return {};
    // Health as stored, not scaled by level or grade.
    double damage = ActorUtil::Status::Warrior::CalculateDamageRatio(m->m_DamageRatio, m->Level, m->Uniqueness);
    return {Percent(damage, "N2"), Percent(double(m->m_HealthRatio), "N2")};
}

std::vector<std::string> EquipLevelUpResultArcher::Lines(EquipTileItem& item) {
    auto* m = dynamic_cast<EquipTileItemMinion*>(&item);
    if (!m) return {};
    // Unlike the warrior's, both of the archer's ratios are worked out from level and grade, so a
    // level-up can move either line.
    return {Percent(ActorUtil::Status::Archer::CalculateDamageRatio(m->m_DamageRatio, m->Level, m->Uniqueness), "N1"),
            Percent(ActorUtil::Status::Archer::CalculateHealthRatio(m->m_HealthRatio, m->Level, m->Uniqueness), "N1")};
}

// ---------------------------------------------------------------- fuse

std::vector<std::string> EquipUpgradeResultWeapon::Lines(EquipTileItem& item) {
    auto* w = dynamic_cast<EquipTileItemWeapon*>(&item);
    if (!w) return {};
    return {Number(w->CalculateDamage(w->Level), "N0"), EquipTexts::AttackSpeed(w->CalcAttackSpeed()),
            w->ParseSpecialPropertyDescription()};
}

std::vector<std::string> EquipUpgradeResultArmor::Lines(EquipTileItem& item) {
    auto* a = dynamic_cast<EquipTileItemArmor*>(&item);
    if (!a) return {};
    return {Number(a->CalcHealth(), "N0"), a->ParseSpecialPropertyDescription()};
}

std::vector<std::string> EquipUpgradeResultHelmet::Lines(EquipTileItem& item) {
    auto* h = dynamic_cast<EquipTileItemHelmet*>(&item);
    if (!h) return {};
    return {h->ParseSpecialPropertyDescription()};
}

std::vector<std::string> EquipUpgradeResultOrb::Lines(EquipTileItem& item) {
    auto* o = dynamic_cast<EquipTileItemOrb*>(&item);
    if (!o) return {};
    // Here the description is a line of its own and appears both before and after, where the
    // level-up panel shows it once.
    return {o->GetDamageRatioText(), o->GetDescriptionText()};
}

std::vector<std::string> EquipUpgradeResultWarrior::Lines(EquipTileItem& item) {
    auto* m = dynamic_cast<EquipTileItemMinion*>(&item);
    if (!m) return {};
    // The health ratio is the stored one, so this line differs between before and after only if
    // the fuse changes the stored value itself.
    return {Percent(m->CalcDamageRatio(), "N1"), Percent(m->m_HealthRatio, "N1")};
}

std::vector<std::string> EquipUpgradeResultArcher::Lines(EquipTileItem& item) {
    auto* m = dynamic_cast<EquipTileItemMinion*>(&item);
    if (!m) return {};
    return {Percent(m->CalcDamageRatio(), "N1"), Percent(m->CalcHealthRatio(), "N1")};
}
