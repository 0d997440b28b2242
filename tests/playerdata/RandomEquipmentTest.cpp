// Random equipment creation under a scripted random source: which template is drawn (never the
// last), the grade rule, the spreads, the special properties by grade, the order of the draws,
// and minions drawn from their existing rows.
#include <gtest/gtest.h>

#include "tests/playerdata/InventoryFixture.h"
#include "tests/playerdata/ScriptedRandom.h"

using namespace playerdata_testing;

namespace {

// The kind generator's stand-in: plays back its numbers and records the ranges asked for.
class KindSource : public engine::IRandomSource {
public:
    // Numbers to hand out, first one first. A test must queue one for each draw, because Range
    // reads the front without checking for an empty list.
    std::vector<int> next;
    // Upper bounds only, which is enough to tell how many kinds a draw chose from.
    std::vector<int> asked;
    int Range(int, int maxExclusive) override {
        asked.push_back(maxExclusive);
        int v = next.front();
        next.erase(next.begin());
        return v;
    }
    // Kind choices use whole numbers, so the float draws return fixed values and are not recorded.
    float Range(float a, float) override { return a; }
    float Value() override { return 0; }
};

class RandomEquipmentTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        LoadEquipment();
        FullGear();
        Db();  // made before any scripted draw
    }
};

// The four spread draws of a weapon, in order: damage, critical probability, critical damage ratio
// and attack speed.
const std::vector<std::string> kSpreads(4, "float(-0.1,0.1)");

// Fixes the exact sequence of random calls: template, grade roll, then the spreads. Reordering the
// draws in the service would hand scripted numbers to the wrong field, so the other weapon tests
// rely on this order.
TEST_F(RandomEquipmentTest, WeaponDrawOrderAndTheLastTemplateNeverDrawn) {
    ScriptedRandom random;
    random.ints = {1};
    // The roll of 0.5 gives grade 0; the four zeros leave the stats at their template values.
    random.floats = {0.5f, 0.f, 0.f, 0.f, 0.f};
    auto item = Db().GotchaRandomWeapon(0, false);
    std::vector<std::string> expected = {"int(0,2)", "float(0,1)"};  // 3 templates: positions 0 and 1 only
    expected.insert(expected.end(), kSpreads.begin(), kSpreads.end());
    EXPECT_EQ(random.calls, expected);  // grade 0: no special property drawn
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Name, "Axe");
    // New rows go to the end of the table, so the last index is the item just made.
    E_WeaponInventory* row = E_WeaponInventory::GetEntity(E_WeaponInventory::CountEntities() - 1);
    EXPECT_EQ(item->Id, row->IdText());  // appended at the end
    EXPECT_EQ(row->f_name(), "Axe");
    EXPECT_EQ(row->f_uniqueness(), 0);
    EXPECT_EQ(row->f_level(), 1);
    EXPECT_EQ(row->f_exp(), 0);
    EXPECT_EQ(row->f_special(), "");
    EXPECT_TRUE(row->f_isNew());
    EXPECT_FALSE(row->f_isUsing());
    EXPECT_EQ(row->f_element(), "I");
}

// A spread u scales a stat by 1 + u. With a template damage of 10, u = 0.05 gives 10.5, stored as
// 10, and u = -0.05 gives 9.5, stored as 9. Rounding to nearest would fail the first two cases.
TEST_F(RandomEquipmentTest, WeaponSpreadsTruncateTheDamage) {
    struct Case {
        float u;
        int damage;
    };
    for (Case c : {Case{0.05f, 10}, Case{-0.05f, 9}, Case{0.1f, 11}, Case{0.f, 10}}) {
        ScriptedRandom random;
        random.ints = {0};
        // The grade is fixed, so no roll comes first and all four floats are spreads: damage by u,
        // critical probability up 10%, critical damage ratio down 10%, attack speed unchanged.
        random.floats = {c.u, 0.1f, -0.1f, 0.f};
        auto item = Db().GotchaRandomWeapon(0, true);
        E_WeaponInventory* row = E_WeaponInventory::GetEntity(E_WeaponInventory::CountEntities() - 1);
        EXPECT_EQ(row->f_damage(), c.damage) << c.u;
        EXPECT_FLOAT_EQ(row->f_criticalProb(), 0.1f * 1.1f);
        EXPECT_FLOAT_EQ(row->f_criticalDamageRatio(), 0.5f * 0.9f);
        EXPECT_FLOAT_EQ(row->f_attackSpeed(), 1.2f);
        EXPECT_FLOAT_EQ(row->f_attackRange(), 2.5f);  // never spread
        EXPECT_EQ(row->f_element(), "F");
        EXPECT_EQ(item->Name, "Sword");
    }
}

// Low rolls are rare grades: 0.003 gives 3, 0.033 gives 2, 0.183 gives 1 and 0.1831 gives 0. The
// minimum then lifts the result, so a roll of 0.5 with minimum 2 ends at 2, while 0.003 stays at
// 3.
TEST_F(RandomEquipmentTest, GradeRuleRaisesTheRollToTheMinimum) {
    struct Case {
        int minUniq;
        bool fixed;
        float roll;  // unused when fixed
        int grade;
    };
    for (Case c : {Case{2, false, 0.5f, 2}, Case{2, false, 0.003f, 3}, Case{0, false, 0.033f, 2},
                   Case{0, false, 0.183f, 1}, Case{0, false, 0.1831f, 0}, Case{2, true, 0.f, 2}}) {
        ScriptedRandom random;
        random.ints = {0, 1, 0, 0};  // template, count, picks
        random.floats = {0.f, 0.f, 0.f};
        // The roll is drawn before the spreads, so it has to be at the front of the queue.
        if (!c.fixed) random.floats.push_front(c.roll);
        for (int i = 0; i < 3; ++i) random.floats.push_back(0.f);
        auto item = Db().GotchaRandomArmor(c.minUniq, c.fixed);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Uniqueness, c.grade) << c.minUniq << " " << c.roll;
        // The first call picks the template, so the grade roll, if there is one, must be the
        // second.
        EXPECT_EQ(random.calls[1] == "float(0,1)", !c.fixed);
    }
}

TEST_F(RandomEquipmentTest, SpecialPropertiesByGrade) {
    {
        // Grade 3 weapon: exactly two, count drawn from (2, 3).
        ScriptedRandom random;
        // Template 0, a count of 2, then pick 0 twice. The second pick is from 4 instead of 5
        // because the first property has left the pool, so the same index yields AS and then AR
        // and no property repeats.
        random.ints = {0, 2, 0, 0};
        random.floats = {0.f, 0.f, 0.f, 0.f, 0.03f, 0.07f};
        Db().GotchaRandomWeapon(3, true);
        std::vector<std::string> expected = {"int(0,2)"};
        expected.insert(expected.end(), kSpreads.begin(), kSpreads.end());
        // Both picks are drawn before either value, and each property brings its own value range.
        for (const char* c : {"int(2,3)", "int(0,5)", "int(0,4)", "float(0.01,0.05)", "float(0.05,0.1)"})
            expected.push_back(c);
        EXPECT_EQ(random.calls, expected);
        EXPECT_EQ(E_WeaponInventory::GetEntity(E_WeaponInventory::CountEntities() - 1)->f_special(),
                  "AS_0.03,AR_0.07,");
    }
    {
        // Grade 0 helmet: exactly one, written into `property`, not `special`.
        ScriptedRandom random;
        random.ints = {0, 1, 0};
        // A helmet has no spreads: 0.5 is the grade roll and 0.07 the value of its one property.
        random.floats = {0.5f, 0.07f};
        auto item = Db().GotchaRandomHelmet(0, false);
        E_HelmetInventory* row = E_HelmetInventory::GetEntity(E_HelmetInventory::CountEntities() - 1);
        EXPECT_EQ(random.calls, (std::vector<std::string>{"int(0,1)", "float(0,1)", "int(1,2)", "int(0,9)",
                                                          "float(0.05,0.1)"}));
        EXPECT_EQ(row->f_property(), "MD_0.07,");
        EXPECT_EQ(row->f_special(), "");
        EXPECT_EQ(item->Name, "Cap");  // two templates: only the first
    }
}

// Inactive templates are removed first and the last remaining one is then left out, so A, B and C
// shrink to B alone. An orb draws no spreads or special properties, which leaves just two calls.
TEST_F(RandomEquipmentTest, OrbsComeFromActiveTemplatesButTheLast) {
    ScriptedRandom random;
    random.ints = {0};
    random.floats = {1.f};
    auto item = Db().GotchaRandomOrb(0, false);
    EXPECT_EQ(random.calls, (std::vector<std::string>{"int(0,1)", "float(0,1)"}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Name, "B");  // A inactive, C the last active one
    E_OrbInventory* row = E_OrbInventory::GetEntity(E_OrbInventory::CountEntities() - 1);
    EXPECT_EQ(row->f_element(), "E");
    EXPECT_TRUE(row->f_isNew());
}

// Minions differ from other gear: a draw adds no row but finds the row named like the template and
// marks it new. The last template is not left out either.
TEST_F(RandomEquipmentTest, MinionsMarkTheirExistingRowNew) {
    AddWarrior("W0", 0, 1, true, true);
    E_WarriorInventory* a = AddWarrior("W2a", 2, 1, false);
    E_WarriorInventory* b = AddWarrior("W2b", 2, 1, true);
    const int rows = E_WarriorInventory::CountEntities();
    ScriptedRandom random;
    // Position 1 picks W2b, then position 0 picks W2a.
    random.ints = {1, 0};
    auto first = Db().GotchaRandomWarrior(2, true);
    EXPECT_EQ(random.calls, std::vector<std::string>{"int(0,2)"});  // every grade-2 template can come
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Id, b->IdText());
    EXPECT_TRUE(b->f_isNew());
    EXPECT_TRUE(b->f_isHaving());
    EXPECT_FALSE(a->f_isNew());
    auto second = Db().GotchaRandomWarrior(2, true);
    EXPECT_EQ(second->Id, a->IdText());
    EXPECT_FALSE(a->f_isHaving());  // owned only through the record
    EXPECT_EQ(E_WarriorInventory::CountEntities(), rows);

    // For a minion the grade decides which templates can come, so the roll precedes the pick, the
    // reverse of the weapon order. At grade 0 only W0 qualifies, hence the range of one.
    random.floats = {0.5f};  // grade 0 by the roll, drawn first
    random.ints = {0};
    EXPECT_EQ(Db().GotchaRandomWarrior(0, false)->Name, "W0");
    EXPECT_EQ(random.calls.back(), "int(0,1)");
    EXPECT_EQ(random.calls[random.calls.size() - 2], "float(0,1)");
}

// The kind comes from its own generator, apart from the one that draws the item. Of two minion
// kinds, 0 is a warrior and 1 an archer; without minions there are four kinds with the orb at 3;
// over all six the archer is at 5.
TEST_F(RandomEquipmentTest, KindChoices) {
    AddWarrior("W2a", 2, 1, false);
    AddArcher("A2", 2, 1, false);
    KindSource kinds;
    Db().SetKindSourceForTests(&kinds);
    ScriptedRandom random;

    kinds.next = {0, 1};
    random.ints = {0, 0};
    EXPECT_NE(dynamic_cast<EquipTileItemWarrior*>(Db().GotchaRandomMinion(2, true).get()), nullptr);
    EXPECT_NE(dynamic_cast<EquipTileItemArcher*>(Db().GotchaRandomMinion(2, true).get()), nullptr);
    EXPECT_EQ(kinds.asked, (std::vector<int>{2, 2}));

    kinds.next = {3, 5};
    random.ints = {0, 0};
    // No floats are needed: the grades are fixed, and neither orbs nor minions draw spreads.
    random.floats = {};
    EXPECT_NE(dynamic_cast<EquipTileItemOrb*>(Db().GotchaRandomEquipWithoutMinion(1, true).get()), nullptr);
    EXPECT_NE(dynamic_cast<EquipTileItemArcher*>(Db().GotchaRandomEquip(2, true).get()), nullptr);
    EXPECT_EQ(kinds.asked, (std::vector<int>{2, 2, 4, 6}));
    // The source is a local object, so the service must let go of it before the test returns.
    Db().SetKindSourceForTests(nullptr);
}

// A draw that cannot be served returns null instead of throwing, whether the grade has no template
// or the chosen template has no inventory row, so callers have to check the result.
TEST_F(RandomEquipmentTest, MissingDesignDataGivesNone) {
    ScriptedRandom random;
    random.ints = {0};
    EXPECT_EQ(Db().GotchaRandomArcher(3, true), nullptr);  // no grade-3 archer template
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "ArcherTemplate has no template of grade 3"));
    EXPECT_EQ(Db().GotchaRandomWarrior(2, true), nullptr);  // template, but no row named like it
}

}  // namespace
