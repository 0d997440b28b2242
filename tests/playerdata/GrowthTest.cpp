// The account level curve, the growth and minion ratio formulas, grades, stat records and the
// item record's experience and gold tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "playerdata/ActorInfo.h"
#include "playerdata/ActorUtil.h"
#include "playerdata/UserLevelCurve.h"
#include "playerdata/equipment/Equip.h"
#include "playerdata/equipment/EquipTileItem.h"
#include "playerdata/equipment/EquipUtil.h"
#include "tests/playerdata/ScriptedRandom.h"
#include "tests/support/TestSupport.h"

namespace {

// The step from one level to the next starts at 3600 and grows by 600. With n = level - 1 the
// totals fit 3600 * n + 300 * n * (n - 1): level 3 needs 7200 + 600 = 7800, level 11 needs 36000 +
// 27000 = 63000.
TEST(UserLevelCurveTest, LevelsAndThresholds) {
    UserLevelCurve curve;
    struct Case {
        int exp, level;
    };
    // The cases sit on both sides of a threshold: 3599 is the last point of level 1 and 3600
    // already belongs to level 2.
    for (Case c : {Case{0, 1}, Case{3599, 1}, Case{3600, 2}, Case{7799, 2}, Case{7800, 3}, Case{24000, 6},
                   Case{3266999, 99}})
        EXPECT_EQ(curve.LevelBelowCeiling(c.exp), c.level) << c.exp;
    // At and past level 100 the account is pinned (the caller answers 100).
    EXPECT_EQ(curve.LevelBelowCeiling(3267000), 0);
    // This total would be level 101. The answer 0 is a marker for "at the ceiling", so a caller
    // must not show it as a level.
    EXPECT_EQ(curve.LevelBelowCeiling(3330000), 0);
    EXPECT_EQ(curve.LevelBelowCeiling(99999999), 0);
    EXPECT_EQ(curve.CeilingExp(), 3267000);

    EXPECT_EQ(curve.CalculateExp(1), 0);
    EXPECT_EQ(curve.CalculateExp(2), 3600);
    EXPECT_EQ(curve.CalculateExp(11), 63000);
    EXPECT_EQ(curve.CalculateExp(100), 3267000);
    // The reverse direction has no ceiling: level 101 gets its regular total.
    EXPECT_EQ(curve.CalculateExp(101), 3330000);
}

TEST(GrowthFormulaTest, WeaponDamageFromBase100) {
    // The weapon damage constants: g by grade, gN 1, gD 10, s by grade; rounded up.
    const float g[] = {1.f, 1.02f, 1.045f, 1.08f};
    const float s[] = {60.f, 57.f, 54.f, 50.f};
    // The expected values fit base * (1 + (g - gN) * gD + g * (level - 1) / s). Grade 3 at level
    // 50 gives 100 * (1 + 0.8 + 1.0584) = 285.84, rounded up to 286. A smaller s means faster
    // growth per level.
    auto damage = [&](int grade, int level) {
        return static_cast<int>(std::ceil(ActorUtil::Status::CalculateValue(100.f, g[grade], 1.f, 10.f, level, s[grade])));
    };
    EXPECT_EQ(damage(0, 1), 100);
    EXPECT_EQ(damage(0, 20), 132);
    EXPECT_EQ(damage(1, 1), 120);  // 119.99998 in float: a double would give 120.00000x and 121
    EXPECT_EQ(damage(3, 50), 286);
}

TEST(GrowthFormulaTest, ArmourHealthFromBase500) {
    const float g[] = {0.8f, 0.9f, 1.0f, 1.2f};
    const float s[] = {15.f, 14.f, 13.f, 12.f};
    // The same formula with other constants: grade 0 at level 20 gives 500 * (1 + 0 + 0.8 * 19 /
    // 15), about 1006.67, so 1007. Here gN equals the grade 0 factor, which removes the grade
    // term.
    auto health = [&](int grade, int level) {
        return static_cast<int>(std::ceil(ActorUtil::Status::CalculateValue(500.f, g[grade], 0.8f, 2.5f, level, s[grade])));
    };
    EXPECT_EQ(health(0, 1), 500);
    EXPECT_EQ(health(0, 20), 1007);
    EXPECT_EQ(health(3, 50), 3450);
}

TEST(GrowthFormulaTest, MinionRatios) {
    using W = ActorUtil::Status::Warrior;
    using A = ActorUtil::Status::Archer;
    // Level 1 of grade 0 is the neutral point, where both ratios return the base unchanged.
    EXPECT_FLOAT_EQ(W::CalculateDamageRatio(1.f, 1, 0), 1.f);
    EXPECT_FLOAT_EQ(W::CalculateHealthRatio(1.f, 1, 0), 1.f);
    EXPECT_NEAR(W::CalculateDamageRatio(1.f, 11, 3), 3.213f, 5e-4f);
    EXPECT_NEAR(W::CalculateHealthRatio(1.f, 11, 3), 2.52f, 5e-4f);
    // Warrior and archer are expected to share one damage curve; changing the constants of one of
    // them fails here.
    EXPECT_EQ(A::CalculateDamageRatio(0.7f, 5, 2), W::CalculateDamageRatio(0.7f, 5, 2));
    // A grade outside 1..3 takes the N factor.
    EXPECT_EQ(W::GradeFactorRatio(7), 0.8f);
    EXPECT_EQ(W::GradeFactorHealthRatio(-1), 0.8f);
}

// The roll is compared from the rarest grade up, and a roll equal to a limit still gets the better
// grade. The limits 0.003, 0.033 and 0.183 give shares of 0.3% for grade 3, 3% for grade 2, 15%
// for grade 1 and the remaining 81.7% for grade 0.
TEST(EquipUtilTest, GradeRollThresholdsAreInclusive) {
    ScriptedRandom random;
    struct Case {
        float roll;
        int grade;
    };
    for (Case c : {Case{0.f, 3}, Case{0.003f, 3}, Case{0.0031f, 2}, Case{0.033f, 2}, Case{0.0331f, 1},
                   Case{0.183f, 1}, Case{0.1831f, 0}, Case{1.f, 0}}) {
        // Each case gets a single scripted number, as one grade takes one draw.
        random.floats = {c.roll};
        EXPECT_EQ(EquipUtil::GetRandomUniqueness(), c.grade) << c.roll;
    }
    EXPECT_EQ(random.calls.front(), "float(0,1)");
}

TEST(EquipUtilTest, SpreadAndGradeTexts) {
    ScriptedRandom random;
    random.floats = {0.1f, -0.05f};
    // The draw is a relative offset: 0.1 turns 100 into 110 and -0.05 turns it into 95. The second
    // argument sets the range of the draw and doesn't scale the result.
    EXPECT_FLOAT_EQ(EquipUtil::GetDistributedValue(100.f), 110.f);
    EXPECT_FLOAT_EQ(EquipUtil::GetDistributedValue(100.f, 0.2f), 95.f);
    // The recorded calls show the range is symmetric and is 0.1 when no spread is given.
    EXPECT_EQ(random.calls, (std::vector<std::string>{"float(-0.1,0.1)", "float(-0.2,0.2)"}));
    EXPECT_EQ(EquipUtil::UniqText[3], "UR");
    EXPECT_EQ(EquipUtil::UniqColor[1], engine::Color::FromRGBA8(0, 182, 255));
}

// Each source field that must not be copied gets a value unlike its default, for example 40
// degrees against 20, so a field copied by mistake shows up.
TEST(ActorInfoTest, CopyCarriesOnlyTheBaseStats) {
    ActorInfo a;
    a.Health = 50;
    a.MaxHealth = 80;
    a.Damage = 12;
    a.AttackSpeed = 1.5f;
    a.CriticalProb = 0.1f;
    a.CriticalDamageRate = 0.7f;
    a.AttackRange = 3;
    a.MeleeDefense = 0.2f;
    a.LdDefense = 0.2f;
    a.ProjectileCount = 2;
    a.ProjectileDegree = 40;
    a.AutoAttackRange = 9;
    a.MoveSpeed = 4;
    a.MoveSpeedRate = 2;
    a.HealRange = 3;
    ActorInfo c = ActorInfo::CopyOf(a);
    EXPECT_EQ(c.Health, 50);
    EXPECT_EQ(c.MaxHealth, 80);
    EXPECT_EQ(c.Damage, 12);
    EXPECT_EQ(c.AttackSpeed, 1.5f);
    EXPECT_EQ(c.CriticalProb, 0.1f);
    EXPECT_EQ(c.CriticalDamageRate, 0.7f);
    EXPECT_EQ(c.AttackRange, 3);
    EXPECT_EQ(c.AutoAttackRange, 9);
    EXPECT_EQ(c.MoveSpeed, 4);
    EXPECT_EQ(c.HealRange, 3);
    // From here on the expected values are the defaults of a fresh record, not those of the
    // source.
    EXPECT_EQ(c.MeleeDefense, 0);
    EXPECT_EQ(c.LdDefense, 0);
    EXPECT_EQ(c.ProjectileCount, 0);
    EXPECT_EQ(c.ProjectileDegree, 20);
    EXPECT_EQ(c.MoveSpeedRate, 1);

    ActorSpecialInfo s;
    // One forward shot is the normal state, so this default is 1 where the back shots start at 0.
    EXPECT_EQ(s.FrontShotCount, 1);
    EXPECT_EQ(s.BackShotCount, 0);
}

TEST(EquipTest, ElementKeys) {
    // Keys match regardless of case but as a whole: "f" is FIRE, while "FI" is not cut down to its
    // first letter and gives NONE, like an unknown key.
    EXPECT_EQ(Equip::FromKey("f"), Equip::Element::FIRE);
    EXPECT_EQ(Equip::FromKey("P"), Equip::Element::POISON);
    EXPECT_EQ(Equip::FromKey("X"), Equip::Element::NONE);
    EXPECT_EQ(Equip::FromKey(""), Equip::Element::NONE);
    EXPECT_EQ(Equip::FromKey("FI"), Equip::Element::NONE);
    EXPECT_EQ(Equip::ToKey(Equip::Element::NONE), "N");
    // Each value from 0 to 5 must survive the trip to its key and back, so no two of them may
    // share a key.
    for (int e = 0; e <= 5; ++e) {
        auto element = static_cast<Equip::Element>(e);
        EXPECT_EQ(Equip::FromKey(Equip::ToKey(element)), element);
    }
}

class EquipComponentTest : public testing_support::EngineTest {};

TEST_F(EquipComponentTest, WeaponTrailTakesTheGradeColourAndLife) {
    auto& obj = Scene().CreateObject("Sword");
    auto* weapon = obj.AddComponent<Weapon>();
    auto* trail = obj.AddComponent<WeaponTrail>();
    weapon->Uniqueness = 2;
    // The weapon finds the trail on its own object. The trail takes the grade's colour with alpha
    // 0, so it stays invisible until EnhanceColor raises the alpha.
    weapon->ApplyUniquenessEffect();
    engine::Color r = EquipUtil::UniqColor[2];
    r.a = 0;
    EXPECT_EQ(trail->m_Colors[0], r);
    EXPECT_EQ(trail->m_LifeTime, 0.5f);
    weapon->EnhanceColor(0.9f);
    // The alpha is capped at 0.6: asking for 0.9 gives 0.6, while 0.3 below passes unchanged.
    EXPECT_EQ(trail->m_Colors[0].a, 0.6f);
    weapon->EnhanceColor(0.3f);
    EXPECT_EQ(trail->m_Colors[0].a, 0.3f);
}

// Stands in for a fighter: a component that the lookup can find through the IMinionInfo interface.
// It returns its record by reference, so what a caller writes lands in m_Info.
class FakeMinion : public engine::ComponentT<FakeMinion>, public IMinionInfo {
public:
    ActorInfo m_Info;
    ActorInfo& MinionInfo() override { return m_Info; }
};

TEST_F(EquipComponentTest, MinionComponentsFindTheirFighter) {
    auto& obj = Scene().CreateObject("Warrior");
    auto* equip = obj.AddComponent<EquipWarrior>();
    auto* minion = obj.AddComponent<FakeMinion>();
    // The fighter was added after the equipment component, so it has to be looked up at the time
    // of the call and not when the component is created.
    ASSERT_EQ(equip->MinionWarrior(), minion);
    equip->MinionWarrior()->MinionInfo().Damage = 7;
    EXPECT_EQ(minion->m_Info.Damage, 7);
    auto& lone = Scene().CreateObject("Archer");
    // On an object without a fighter the lookup gives null, so callers have to check.
    EXPECT_EQ(lone.AddComponent<EquipArcher>()->MinionArcher(), nullptr);
}

// The shared record alone; the kinds add their stats.
class PlainItem : public EquipTileItem {
public:
    // The table must be built before UpdateLevel, which looks the level up in it from Exp.
    explicit PlainItem(int grade, int exp = 0) {
        Uniqueness = grade;
        InitLevelUpTotalExp(grade);
        Exp = exp;
        UpdateLevel();
    }
    bool Copy(const EquipTileItem&) override { return false; }
    Equip* ConvertToEquip() override { return nullptr; }
    // Counts the calls, so a test can see that Upgrade asks the kind for its special property.
    void AddSpecialProperty() override { ++added; }
    int added = 0;
};

TEST(EquipTileItemTest, LevelsFromExperienceAtGradeN) {
    PlainItem item(0);
    struct Case {
        int exp, level;
    };
    // Thresholds are fractions while experience is whole: the first is 42.4, so 42 is still level
    // 1 and 43 is level 2. Experience past the last total stays at level 20.
    for (Case c : {Case{0, 1}, Case{42, 1}, Case{43, 2}, Case{88, 3}, Case{2127, 19}, Case{2128, 20}, Case{99999, 20}})
        EXPECT_EQ(item.LevelFromExp(c.exp), c.level) << c.exp;
    EXPECT_EQ(item.MaxLevel(), 20);
}

TEST(EquipTileItemTest, TablesOfTheFourGrades) {
    struct Case {
        int grade;
        float firstStep, lastTotal, firstGold;
        int fusePrice, worth;
    };
    // The first step is 42.4 * (grade + 1) and the worth 80 * (grade + 1). Gold grows faster: 345
    // times 1, 6, 11 and 21. The fuse price is the full cost of levelling at that grade; the 38019
    // of grade 0 is also what GetTotalLevelUpPrice(20) returns below.
    for (Case c : {Case{0, 42.4f, 2128.f, 345.f, 38019, 80}, Case{1, 84.8f, 10904.f, 2070.f, 556974, 160},
                   Case{2, 127.2f, 34008.f, 3795.f, 1973829, 240}, Case{3, 169.6f, 82320.f, 7245.f, 6380829, 320}}) {
        PlainItem item(c.grade);
        SCOPED_TRACE(c.grade);
        EXPECT_EQ(item.MaxLevel(), 20 + 10 * c.grade);
        // Index 1 holds the step from level 1 to level 2.
        EXPECT_FLOAT_EQ(item.LevelUpExpAtLevel[1], c.firstStep);
        EXPECT_NEAR(item.LevelUpTotalExp.back(), c.lastTotal, 0.01f);
        EXPECT_FLOAT_EQ(item.LevelUpGoldAtLevel[1], c.firstGold);
        EXPECT_EQ(item.GetUpgradePrice(), c.fusePrice);
        EXPECT_EQ(item.GetTotalPoint(), c.worth);
        EXPECT_EQ(item.GetDefaultPoint(), 100 * (c.grade + 1));
    }
}

TEST(EquipTileItemTest, PricesOfLevelsAndOfAddedExperience) {
    PlainItem item(0);
    EXPECT_EQ(item.GetTotalLevelUpPrice(1), 0);
    EXPECT_EQ(item.GetTotalLevelUpPrice(2), 345);
    // Prices are totals from level 1, not single steps: 345 for the first step plus 495 for the
    // second.
    EXPECT_EQ(item.GetTotalLevelUpPrice(3), 840);
    EXPECT_EQ(item.GetTotalLevelUpPrice(19), 34056);
    EXPECT_EQ(item.GetTotalLevelUpPrice(20), 38019);
    // This one takes experience, not a level: 88 reaches level 3 and costs 840, 40 reaches no new
    // level and costs nothing, and anything past the last total costs the price of the maximum
    // level.
    EXPECT_EQ(item.GoldsForLevelUp(88), 840);
    EXPECT_EQ(item.GoldsForLevelUp(40), 0);
    EXPECT_EQ(item.GoldsForLevelUp(5000), 38019);
    EXPECT_EQ(item.GoldsForLevelUp(2128), 38019);
    // The worth is 0.8 of the default points plus experience: 0.8 * (200 + 1000) = 960.
    EXPECT_EQ(PlainItem(1, 1000).GetTotalPoint(), 960);
}

TEST(EquipTileItemTest, UpgradeMovesToTheNextGradeAtLevelOne) {
    PlainItem item(1);
    // Written directly to give Upgrade something to clear; the pair need not match the table.
    item.Level = 23;
    item.Exp = 5000;
    item.Upgrade();
    EXPECT_EQ(item.Uniqueness, 2);
    EXPECT_EQ(item.Level, 1);
    EXPECT_EQ(item.Exp, 0);
    // The table has to be rebuilt for the new grade, 20 + 10 * 2 levels, or the item would stop at
    // the old maximum of 30.
    EXPECT_EQ(item.MaxLevel(), 40);
    EXPECT_EQ(item.added, 1);
}

// The engine fixture is needed here for its log, which the plain tests above do without.
class EquipTileItemLogTest : public testing_support::EngineTest {};

TEST_F(EquipTileItemLogTest, GradeOutOfRangeLogsAndGoesOn) {
    // A bad grade is logged but still answered. Grade 4 gets the 50 levels of grade 3, and both
    // factors come back as 3, below the range as well as above it.
    EXPECT_EQ(EquipTileItem::GetMaxLevel(4), 50);
    EXPECT_EQ(EquipTileItem::GetUniqExpFactor(-1), 3);
    EXPECT_EQ(EquipTileItem::GetUniqGoldFactor(9), 3);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "uniqueness 값은 [0,3] 이어야함. 전달 된 값 : 4"));
    PlainItem item(0);
    // Set after construction, so the tables were built for a valid grade and just the text lookup
    // sees the 5.
    item.Uniqueness = 5;
    EXPECT_EQ(item.UniqText(), "");
}

TEST(ComparersTest, LevelComparerOrdersGradeLevelNameExperience) {
    std::vector<std::shared_ptr<PlainItem>> items;
    auto add = [&](int grade, int level, const char* name, int exp) {
        auto i = std::make_shared<PlainItem>(grade);
        // Overrides the level that the constructor derived, so level and experience can be varied
        // separately.
        i->Level = level;
        i->Name = name;
        i->Exp = exp;
        i->Id = std::string(name) + std::to_string(grade) + std::to_string(level) + std::to_string(exp);
        items.push_back(i);
    };
    add(1, 30, "S30", 0);
    add(2, 1, "R1", 0);
    add(2, 5, "A", 0);
    add(2, 5, "B", 0);
    add(2, 5, "B", 10);
    std::sort(items.begin(), items.end(), ComparersEquipTileItem::Less(ComparersEquipTileItem::LevelComparer));
    std::vector<std::string> ids;
    for (auto& i : items) ids.push_back(i->Id);
    // Each id is name, grade, level and experience run together, so B2510 is B, grade 2, level 5,
    // 10 points. Every key sorts downwards, and grade comes first: the level 30 item of grade 1
    // ends up last.
    EXPECT_EQ(ids, (std::vector<std::string>{"B2510", "B250", "A250", "R1210", "S301300"}));

    // The selection is shared by the comparers and held as a plain pointer. It puts R1 in front in
    // the inverse order, while the others follow upwards from the lowest grade.
    ComparersEquipTileItem::SetSelectedItem(items[3].get());  // R1
    std::sort(items.begin(), items.end(), ComparersEquipTileItem::Less(ComparersEquipTileItem::LevelComparerInv));
    ids.clear();
    for (auto& i : items) ids.push_back(i->Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"R1210", "S301300", "A250", "B250", "B2510"}));
    // Two items that both match the selected one compare equal, never "each before the other".
    PlainItem twin = *items[0];
    // The twin is another object with the same contents, so the match isn't by address. std::sort
    // needs a consistent order; two items each placed before the other would break it.
    EXPECT_EQ(ComparersEquipTileItem::LevelComparerInv(*items[0], twin), 0);
    // Must be cleared before the items are destroyed, or the shared pointer would dangle into
    // later tests.
    ComparersEquipTileItem::SetSelectedItem(nullptr);
    EXPECT_EQ(ComparersEquipTileItem::Comparers().count(3), 1u);
}

}  // namespace
