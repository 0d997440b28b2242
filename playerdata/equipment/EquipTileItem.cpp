/*
 * Holds the level, experience and gold rules of equipment items, their copying and their sort
 * orders. InitLevelUpTotalExp fills per-level costs and running totals for one grade; LevelFromExp
 * and the price methods only read those totals. The tables must therefore match the item's grade,
 * which is why Upgrade and FinishCopy rebuild them once the grade is set. The comparers return a
 * negative number when the first item goes first, and 0 for a tie.
 */
#include "playerdata/equipment/EquipTileItem.h"

#include <cctype>
#include <cmath>

#include "engine/platform/Log.h"
#include "playerdata/ActorUtil.h"
#include "playerdata/equipment/EquipUtil.h"

namespace {
// Guards the table lookups below: a grade outside 0 to 3 is logged and the caller returns its
// fallback instead of indexing past its array.
bool InRange(int uniqueness) {
    if (uniqueness >= 0 && uniqueness <= 3) return true;
    engine::Log::Error("uniqueness 값은 [0,3] 이어야함. 전달 된 값 : {0}", uniqueness);
    return false;
}
}  // namespace

// Also sets the size of the experience and gold tables, so changing a maximum changes both.
int EquipTileItem::GetMaxLevel(int uniqueness) {
    static constexpr int kMax[] = {20, 30, 40, 50};
    return InRange(uniqueness) ? kMax[uniqueness] : 50;
}

int EquipTileItem::GetUniqExpFactor(int uniqueness) {
    static constexpr int kFactor[] = {0, 1, 2, 3};
    return InRange(uniqueness) ? kFactor[uniqueness] : 3;
}

int EquipTileItem::GetUniqGoldFactor(int uniqueness) {
    static constexpr int kFactor[] = {0, 5, 10, 20};
    return InRange(uniqueness) ? kFactor[uniqueness] : 3;
}

const std::string& EquipTileItem::UniqText() const { return EquipUtil::TextOf(Uniqueness); }

void EquipTileItem::InitLevelUpTotalExp(int uniqueness) {
    InitLevelUpExp(uniqueness);
    InitLevelUpGold(uniqueness);
}

// Slot k is the experience needed to go from level k to k + 1, and slot 0 stays 0. Grade 0 has 20
// slots, thus 19 steps up to level 20.
void EquipTileItem::InitLevelUpExp(int uniqueness) {
    const int n = GetMaxLevel(uniqueness);
    LevelUpExpAtLevel.assign(static_cast<size_t>(n), 0.f);
    LevelUpTotalExp.assign(static_cast<size_t>(n), 0.f);
    // The base cost grows with the square of the level: 6 for k = 1, 14 for k = 2, 24 for k = 3.
    // The next loop adds defaultPoint and scales by grade; the + 1 there keeps grade 0, whose
    // factor is 0, from costing nothing.
    for (int k = 1; k < n; ++k) LevelUpExpAtLevel[k] = static_cast<float>(k * (k + 5));
    const int e = GetUniqExpFactor(uniqueness);
    for (int k = 1; k < n; ++k)
        LevelUpExpAtLevel[k] = ((LevelUpExpAtLevel[k] + static_cast<float>(defaultPoint)) * static_cast<float>(e + 1)) * 0.4f;
    // Must follow the scaling, as it sums the finished costs. Slot k is the total experience at
    // which level k + 1 is reached.
    for (int k = 1; k < n; ++k) LevelUpTotalExp[k] = LevelUpTotalExp[k - 1] + LevelUpExpAtLevel[k];
}

void EquipTileItem::InitLevelUpGold(int uniqueness) {
    const int n = GetMaxLevel(uniqueness);
    LevelUpGoldAtLevel.assign(static_cast<size_t>(n + 1), 0.f);
    LevelUpTotalGold.assign(static_cast<size_t>(n + 1), 0.f);
    // Base gold is 15 for k = 1 and 65 for k = 2, before defaultPoint and the grade factor. Unlike
    // the experience table, this one has a slot for the maximum level itself.
    for (int k = 1; k <= n; ++k) LevelUpGoldAtLevel[k] = static_cast<float>(k * (k + 47) - 33);
    const int f = GetUniqGoldFactor(uniqueness);
    for (int k = 1; k <= n; ++k)
        LevelUpGoldAtLevel[k] = ((LevelUpGoldAtLevel[k] + static_cast<float>(defaultPoint)) * static_cast<float>(f + 1)) * 3.f;
    for (int k = 1; k <= n; ++k) LevelUpTotalGold[k] = LevelUpTotalGold[k - 1] + LevelUpGoldAtLevel[k];
}

// Returns the first level whose total is still above exp. Experience equal to LevelUpTotalExp[1]
// is already level 2, and anything past the last total stays at the maximum. Tables not yet built
// give 0.
int EquipTileItem::LevelFromExp(int exp) const {
    const float e = static_cast<float>(exp);
    const int n = static_cast<int>(LevelUpTotalExp.size());
    for (int i = 1; i < n; ++i)
        if (e < LevelUpTotalExp[static_cast<size_t>(i)]) return i;
    return n;
}

// The gold from level 1 up to `level`, so level 3 reads slot 2, the sum of steps 1 and 2.
// Fractions are rounded up.
int EquipTileItem::GetTotalLevelUpPrice(int level) const {
    if (level <= 1) return 0;
    const size_t i = static_cast<size_t>(level - 1);
    if (i >= LevelUpTotalGold.size()) {
        // Minion items have no gold table.
        engine::Log::Error("'{0}' has no gold price for level {1}", Name, level);
        return 0;
    }
    return static_cast<int>(std::ceil(LevelUpTotalGold[i]));
}

// The difference of two totals leaves just the steps between: from level 3 to 5 it charges steps 3
// and 4. Experience that does not raise the level costs nothing.
int EquipTileItem::GoldsForLevelUp(int addExp) const {
    return GetTotalLevelUpPrice(LevelFromExp(Exp + addExp)) - GetTotalLevelUpPrice(Level);
}

// The full total from level 1, whatever level the item has now.
int EquipTileItem::GetUpgradePrice() const { return GetTotalLevelUpPrice(MaxLevel()); }

// Experience 100 at grade 1 gives 0.8 * (100 + 2 * defaultPoint), with the fraction cut off.
int EquipTileItem::GetTotalPoint() const {
    return static_cast<int>(static_cast<float>(Exp + defaultPoint * (Uniqueness + 1)) * 0.8f);
}

void EquipTileItem::Upgrade() {
    Level = 1;
    // Raised before the tables are rebuilt, since they depend on the new grade. Callers upgrade
    // only items below grade 3, the last grade the tables cover.
    Uniqueness = Uniqueness + 1;
    AddSpecialProperty();
    InitLevelUpTotalExp(Uniqueness);
    Exp = 0;
}

float EquipTileItem::CalculateValue(float startValue, float gradeFactor, float gradeNFactor, float gradeDiffFactor,
                                    int level, float levelUpSuppFactor) {
    return ActorUtil::Status::CalculateValue(startValue, gradeFactor, gradeNFactor, gradeDiffFactor, level,
                                             levelUpSuppFactor);
}

void EquipTileItem::LogMissingComponent(const char* kind) const {
    engine::Log::Error("'{0}' ({1}): the template has no {2} component", Name, Id, kind);
}

void EquipTileItem::LogWrongKind(const char* kind) const {
    engine::Log::Error("'{0}' ({1}): Copy from an item that is not a {2}", Name, Id, kind);
}

// Leaves out Exp and the level tables; FinishCopy adds them afterwards, as it needs the Uniqueness
// copied here.
void EquipTileItem::CopyIdentity(const EquipTileItem& item) {
    Id = item.Id;
    Name = item.Name;
    Prefab = item.Prefab;
    Icon = item.Icon;
    Level = item.Level;
    Uniqueness = item.Uniqueness;
    IsUsing = item.IsUsing;
    IsNew = item.IsNew;
}

void EquipTileItem::FinishCopy(const EquipTileItem& item) {
    InitLevelUpTotalExp(Uniqueness);
    Exp = item.Exp;
}

// ---- sort orders ----

namespace {
// Compares rather than subtracts, so extreme values cannot overflow.
int Descending(int a, int b) { return a > b ? -1 : (a < b ? 1 : 0); }
int Ascending(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

// Orders names without regard to ASCII case, a shorter name before a longer one that begins with
// it.
int ComparersEquipTileItem::CompareNames(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    // ASCII folding inline: lists of hundreds of items sort by this, and most names share
    // long prefixes.
    auto lower = [](char c) { return int(static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)); };
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const int ca = lower(a[i]), cb = lower(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Reached only by names that differ in case at most. The byte order then puts "Bow" before
    // "bow", so 0 means identical names and the order stays the same between sorts.
    const int exact = a.compare(b);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

int ComparersEquipTileItem::UniquenessComparer(const EquipTileItem& a, const EquipTileItem& b) {
    return Descending(a.Uniqueness, b.Uniqueness);
}

int ComparersEquipTileItem::UniquenessComparerInv(const EquipTileItem& a, const EquipTileItem& b) {
    return Ascending(a.Uniqueness, b.Uniqueness);
}

// Best first: grade outweighs level, so grade 2 level 5 comes before grade 1 level 30. Names run
// backwards here, from Z to A.
int ComparersEquipTileItem::LevelComparer(const EquipTileItem& a, const EquipTileItem& b) {
    if (int c = Descending(a.Uniqueness, b.Uniqueness)) return c;
    if (int c = Descending(a.Level, b.Level)) return c;
    if (int c = CompareNames(a.Name, b.Name)) return -c;
    return Descending(a.Exp, b.Exp);
}

// Selected items lead whatever their grade. Among the others this is the exact reverse of
// LevelComparer, weakest first.
int ComparersEquipTileItem::LevelComparerInv(const EquipTileItem& a, const EquipTileItem& b) {
    const bool sa = IsSelected(a), sb = IsSelected(b);
    if (sa != sb) return sa ? -1 : 1;
    if (int c = Ascending(a.Uniqueness, b.Uniqueness)) return c;
    if (int c = Ascending(a.Level, b.Level)) return c;
    if (int c = CompareNames(a.Name, b.Name)) return c;
    return Ascending(a.Exp, b.Exp);
}

// Built once, on the first call. Only keys 1 and 3 exist, so look a key up with find and handle a
// miss; the Inv orders are called directly.
const std::map<int, ComparersEquipTileItem::Comparison>& ComparersEquipTileItem::Comparers() {
    static const std::map<int, Comparison> comparers = {{1, &UniquenessComparer}, {3, &LevelComparer}};
    return comparers;
}
