#pragma once
// One owned piece of equipment in memory: identity, template, level, experience, grade, flags,
// special-property text, and the four tables built from the grade that turn experience into
// levels and levels into gold. The kinds derive from it.
//
// Table arithmetic is single precision, step by step as written: the prices the player sees
// depend on float rounding.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Component.h"  // SceneObject with its component lookups
#include "playerdata/equipment/Equip.h"

class EquipTileItem {
public:
    EquipTileItem() = default;
    virtual ~EquipTileItem() = default;
    EquipTileItem(const EquipTileItem&) = default;
    EquipTileItem& operator=(const EquipTileItem&) = default;

    std::string Id;    // 22-character id text of the item's inventory row
    std::string Name;  // name of the template row
    engine::Ref<engine::SceneObject> Prefab;  // the kind's template; its component is what ConvertToEquip fills
    std::string Icon;  // sprite name
    Equip::Element Element = Equip::Element::NONE;
    int Level = 1;
    int Exp = 0;         // accumulated at the current grade
    int Uniqueness = 0;  // grade 0 (N) .. 3 (UR)
    bool IsUsing = false;
    bool IsHaving = true;
    std::string Special;
    int Index = 0;         // position in the list view showing it
    int defaultPoint = 100;
    std::vector<float> LevelUpTotalExp;
    std::vector<float> LevelUpExpAtLevel;
    std::vector<float> LevelUpTotalGold;
    std::vector<float> LevelUpGoldAtLevel;
    bool IsNew = false;

    // ---- virtual operations ----
    // Copies another item of the same kind into this one; another kind is refused (logged,
    // false) and changes nothing.
    virtual bool Copy(const EquipTileItem& item) = 0;
    // Writes the item's numbers into its template's component and returns it (none, logged,
    // when the template or the component is missing).
    virtual Equip* ConvertToEquip() = 0;
    virtual void AddSpecialProperty() = 0;
    // Experience table, then gold table, for the grade.
    virtual void InitLevelUpTotalExp(int uniqueness);
    virtual void Load() {}
    virtual void Save() {}
    virtual void UpdateImmediately() {}

    // ---- grade and level ----
    const std::string& UniqText() const;
    int MaxLevel() const { return static_cast<int>(LevelUpTotalExp.size()); }
    bool IsMaxLevel() const { return Level >= MaxLevel(); }
    void InitLevelUpExp(int uniqueness);
    void InitLevelUpGold(int uniqueness);
    // 20 + 10 x grade; exp factor 0/1/2/3; gold factor 0/5/10/20. Outside 0..3: logged, then
    // 50, 3 and 3.
    static int GetMaxLevel(int uniqueness);
    static int GetUniqExpFactor(int uniqueness);
    static int GetUniqGoldFactor(int uniqueness);

    // The first level i (1 .. max - 1) with exp < LevelUpTotalExp[i], else the maximum level.
    int LevelFromExp(int exp) const;
    void UpdateLevel() { Level = LevelFromExp(Exp); }

    // ---- gold ----
    // Gold to bring an item of this grade from level 1 to `level` (0 for level 1).
    int GetTotalLevelUpPrice(int level) const;
    int GetTotalLevelUpPrice() const { return GetTotalLevelUpPrice(Level); }
    int GoldsForLevelUp(int addExp) const;
    // The fuse price: the price of the maximum level.
    int GetUpgradePrice() const;

    // ---- material worth ----
    int GetDefaultPoint() const { return defaultPoint * (Uniqueness + 1); }
    // (Exp + defaultPoint x (grade + 1)) x 0.8, truncated.
    int GetTotalPoint() const;

    // The fuse step: level 1, next grade, one more special property, tables for the new
    // grade, experience 0.
    void Upgrade();

    static float CalculateValue(float startValue, float gradeFactor, float gradeNFactor, float gradeDiffFactor,
                                int level, float levelUpSuppFactor);

protected:
    // The component of type T on the template, or none (logged).
    template <class T>
    T* TemplateComponent(const char* kind) const {
        engine::SceneObject* prefab = Prefab.Get();
        T* c = prefab ? prefab->GetComponent<T>() : nullptr;
        if (!c) LogMissingComponent(kind);
        return c;
    }
    void LogMissingComponent(const char* kind) const;
    void LogWrongKind(const char* kind) const;
    // Copy() of a kind K: another kind is refused (logged, false) and changes nothing; else the
    // identity first, then the kind's own fields (`copyFields` of the other K), then the grade's
    // experience curve and the experience on it.
    template <class K, class CopyFields>
    bool CopySameKind(const EquipTileItem& item, const char* kind, CopyFields copyFields) {
        const auto* same = dynamic_cast<const K*>(&item);
        if (!same) {
            LogWrongKind(kind);
            return false;
        }
        CopyIdentity(*same);
        copyFields(*same);
        FinishCopy(*same);
        return true;
    }
    // The fields every kind copies first: identity, level, grade, in-use and new marks.
    void CopyIdentity(const EquipTileItem& item);
    // What every kind copies last: the grade's experience curve, then the experience on it.
    void FinishCopy(const EquipTileItem& item);
};

// Sort orders of equipment lists. Each comparison returns negative when `a` goes first, 0 for
// equal, positive when `b` goes first, and is a strict weak ordering so that any sort is safe.
class ComparersEquipTileItem {
public:
    using Comparison = std::function<int(const EquipTileItem&, const EquipTileItem&)>;

    // Higher grade first.
    static int UniquenessComparer(const EquipTileItem& a, const EquipTileItem& b);
    // Lower grade first.
    static int UniquenessComparerInv(const EquipTileItem& a, const EquipTileItem& b);
    // Grade, level, name (later in text order first), experience, all descending.
    static int LevelComparer(const EquipTileItem& a, const EquipTileItem& b);
    // The selected item first (two that both match compare equal), then grade, level, name and
    // experience ascending.
    static int LevelComparerInv(const EquipTileItem& a, const EquipTileItem& b);

    // 1: UniquenessComparer, 3: LevelComparer.
    static const std::map<int, Comparison>& Comparers();

    // The item a level-up material list is sorted for; only its id is kept, so the record may
    // go away while the setting stays.
    static void SetSelectedItem(const EquipTileItem* item) { s_SelectedId = item ? item->Id : std::string(); s_HasSelected = item != nullptr; }
    static bool IsSelected(const EquipTileItem& item) { return s_HasSelected && item.Id == s_SelectedId; }

    // A "less" for std::sort over a comparison.
    template <class Cmp>
    static auto Less(Cmp cmp) {
        return [cmp](const auto& a, const auto& b) { return cmp(Deref(a), Deref(b)) < 0; };
    }

    // Text order of names: case-insensitive first, then by case (a stand-in for the culture's
    // order; the names are keys in Latin letters).
    static int CompareNames(const std::string& a, const std::string& b);

private:
    static const EquipTileItem& Deref(const EquipTileItem& i) { return i; }
    template <class P>
    static const EquipTileItem& Deref(const P& p) { return *p; }
    static inline std::string s_SelectedId;
    static inline bool s_HasSelected = false;
};
