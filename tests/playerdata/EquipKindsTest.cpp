// The gear and minion kinds: stats by level and grade, special-property parsers with their
// description lines, conversion into the template's component, copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Assets.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Settings.h"
#include "foundation/LocalizationManager.h"
#include "playerdata/equipment/EquipTileItemGear.h"
#include "playerdata/equipment/EquipTileItemMinion.h"
#include "tests/playerdata/ScriptedRandom.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the item kinds against a private asset folder. Asset root and culture are process-wide, so
// the old values are kept in the fixture and put back afterwards.
class EquipKindsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both old values must be read before anything below replaces them.
        m_OldRoot = engine::Assets::Root();
        m_Culture = engine::Culture::Current().name;
        // The expected lines contain numbers such as 5.0, so the culture that formats them is
        // pinned.
        engine::Culture::SetCurrent("en-US");
        const std::string root = dir->File("assets");
        std::filesystem::create_directories(root + "/Localization");
        // Formats of our own, so the lines do not depend on the game's texts.
        std::ofstream(root + "/Localization/localization_en.json") << R"({
            "EQUIP_SP_DAMAGE": "DMG {0}", "EQUIP_SP_ATTACK_SPEED": "AS {0}", "EQUIP_SP_RESISTANCE": "RES {0}",
            "EQUIP_SP_RESISTANCE_MELEE": "RM {0}", "EQUIP_SP_RESISTANCE_MAX_HEALTH": "HP {0}",
            "EQUIP_SP_MINION_DAMAGE": "MD {0}", "EQUIP_SP_MINION_HEALTH": "MH {0}", "INVALIED_KEY": "?",
            "FIREBALL_LV4": "Fireball four"})";
        engine::Assets::SetRoot(root);
        engine::Settings::SetString("LANGUAGE", "ENGLISH");
        // Comes after root and language are set, so that the texts are taken from the file just
        // written and not from an earlier load.
        LocalizationManager::ResetForTests();
    }
    // The localization is reset first so that these short formats don't leak into later tests, and
    // the base TearDown runs last because it ends what SetUp began first.
    void TearDown() override {
        LocalizationManager::ResetForTests();
        engine::Assets::SetRoot(m_OldRoot);
        engine::Culture::SetCurrent(m_Culture);
        EngineTest::TearDown();
    }
    // Builds an item of a grade with its experience table, then writes Level directly. Exp is not
    // adjusted to match, so a test that needs the two to agree sets Exp and calls UpdateLevel
    // itself.
    template <class Item>
    static Item Make(int grade, int level) {
        Item item;
        item.Uniqueness = grade;
        item.InitLevelUpTotalExp(grade);
        item.Level = level;
        return item;
    }
    std::string m_OldRoot, m_Culture;
};

TEST_F(EquipKindsTest, WeaponDamageAndAttackSpeed) {
    struct Case {
        int grade, level, damage;
    };
    // GrowthTest expects the same four numbers from the bare formula, so a failure here alone
    // points at the constants or rounding in the weapon class.
    for (Case c : {Case{0, 1, 100}, Case{0, 20, 132}, Case{1, 1, 120}, Case{3, 50, 286}}) {
        auto w = Make<EquipTileItemWeapon>(c.grade, c.level);
        w.m_Damage = 100;
        EXPECT_EQ(w.CalcDamage(), c.damage) << c.grade << "/" << c.level;
    }
    auto w = Make<EquipTileItemWeapon>(0, 1);
    w.m_AttackSpeed = 1.f;
    EXPECT_FLOAT_EQ(w.CalcAttackSpeed(), 1.f);
    // Assigning a fresh item drops the base speed as well, so it has to be set again.
    w = Make<EquipTileItemWeapon>(1, 30);
    w.m_AttackSpeed = 1.f;
    EXPECT_NEAR(w.CalcAttackSpeed(), 1.156f, 1e-3f);
    w = Make<EquipTileItemWeapon>(3, 50);
    w.m_AttackSpeed = 1.f;
    EXPECT_NEAR(w.CalcAttackSpeed(), 1.349f, 1e-3f);
}

TEST_F(EquipKindsTest, ArmourOrbHelmetAndMinionGrowth) {
    auto a = Make<EquipTileItemArmor>(0, 1);
    a.m_Health = 500;
    EXPECT_EQ(a.CalcHealth(), 500);
    // Changing Level is enough: CalcHealth works from the current level and base and keeps no
    // earlier result.
    a.Level = 20;
    EXPECT_EQ(a.CalcHealth(), 1007);
    a = Make<EquipTileItemArmor>(3, 50);
    a.m_Health = 500;
    EXPECT_EQ(a.CalcHealth(), 3450);

    auto o = Make<EquipTileItemOrb>(0, 1);
    o.m_DamageRatio = 1.f;
    EXPECT_FLOAT_EQ(o.CalcDamageRatio(), 1.f);
    o = Make<EquipTileItemOrb>(3, 50);
    o.m_DamageRatio = 1.f;
    EXPECT_NEAR(o.CalcDamageRatio(), 2.253f, 1e-3f);

    auto h = Make<EquipTileItemHelmet>(3, 50);
    h.m_SpecialProperty.AllMinionDamage = 0.1f;
    // Grade 3 at level 50 multiplies the boost by about 3.61, which turns 0.1 into 0.361.
    EXPECT_NEAR(h.CalculateSpecialProperty().AllMinionDamage, 0.361f, 1e-3f);

    // Minions have their own table: 11 levels at grade 0, where gear has 20. Totals are inclusive,
    // so 99 is still level 1 and 100 is level 2, and the last level starts at 1825.
    EquipTileItemWarrior m;
    m.InitLevelUpTotalExp(0);
    EXPECT_EQ(m.MaxLevel(), 11);
    EXPECT_EQ(m.LevelFromExp(99), 1);
    EXPECT_EQ(m.LevelFromExp(100), 2);
    EXPECT_EQ(m.LevelFromExp(1824), 10);
    EXPECT_EQ(m.LevelFromExp(1825), 11);
    m.InitLevelUpTotalExp(3);
    // The grade scales the table: 7300 is four times the 1825 of grade 0.
    EXPECT_FLOAT_EQ(m.LevelUpTotalExp.back(), 7300.f);
    m.Level = 11;
    m.Uniqueness = 3;
    m.m_DamageRatio = m.m_HealthRatio = 1.f;
    EXPECT_NEAR(m.CalcDamageRatio(), 3.213f, 5e-4f);
    EXPECT_NEAR(m.CalcHealthRatio(), 2.52f, 5e-4f);
}

TEST_F(EquipKindsTest, WeaponParserLinesAndBonuses) {
    auto w = Make<EquipTileItemWeapon>(0, 20);
    w.m_Damage = 100;
    w.m_AttackSpeed = 1.f;
    // Special is a list of key_value entries, each closed by a comma. Every entry gets its own
    // line, with the ratio turned into damage: 0.05 of 100 is 5 and 0.08 is 8.
    w.Special = "D_0.05,D_0.08,";
    EXPECT_EQ(w.ParseSpecialPropertyDescription(), "DMG 5\nDMG 8");
    // With the same key twice the field holds the last entry, 8, and not the sum of 13.
    EXPECT_FLOAT_EQ(w.m_PropDamage, 8.f);
    // Level 20 raises the damage itself to 132, but 0.08 is taken of the base 100; taken of 132 it
    // would add more than 10.
    EXPECT_EQ(w.CalcPropDamage(), 132 + 8);  // the bonus comes from level 1, whatever the level

    w.Special = "AS_0.05,";
    // The line shows one decimal, so 0.05 reads as 0.1 while the field keeps the exact value.
    EXPECT_EQ(w.ParseSpecialPropertyDescription(), "AS 0.1");
    EXPECT_FLOAT_EQ(w.m_PropAttackSpeed, 0.05f);

    auto empty = Make<EquipTileItemWeapon>(0, 1);
    EXPECT_EQ(empty.ParseSpecialPropertyDescription(), "");
    EXPECT_EQ(empty.m_PropDamage, 0.f);
}

TEST_F(EquipKindsTest, ArmourParserAndConversion) {
    engine::SceneObject& tpl = Scene().CreateObject("ArmorTemplate");
    auto* component = tpl.AddComponent<Armor>();
    auto a = Make<EquipTileItemArmor>(0, 1);
    a.Prefab = &tpl;
    a.m_Health = 500;
    a.m_MeleeDefense = 0.1f;
    a.m_LdDefense = 0.2f;
    a.Special = "HM_0.07,";
    // Max health is shown as an amount, not a percentage: 0.07 of 500 is 35.
    EXPECT_EQ(a.ParseSpecialPropertyDescription(), "HP 35");
    EXPECT_FLOAT_EQ(a.m_PropHealthMax, 35.f);

    a.Special = "R_0.05,RM_0.03,";
    // Clears the 35 left by the parse above, so that the health expected below is the base alone.
    a.m_PropHealthMax = 0;
    // The result is the component that already sits on the template, filled in place; no new one
    // is made.
    ASSERT_EQ(a.ConvertToEquip(), component);
    // R counts towards both defences and RM towards melee alone, giving 0.18 here and 0.25 for the
    // other.
    EXPECT_FLOAT_EQ(component->meleeDefense, 0.1f + 0.03f + 0.05f);
    EXPECT_FLOAT_EQ(component->ldDefence, 0.2f + 0.05f);
    EXPECT_FLOAT_EQ(component->health, 500.f);

    a.Special = "R_0.05,";
    // Resistance is shown as a percentage with one decimal, unlike the max health line.
    EXPECT_EQ(a.ParseSpecialPropertyDescription(), "RES 5.0");
}

TEST_F(EquipKindsTest, HelmetLinesShowScaledBoosts) {
    auto h = Make<EquipTileItemHelmet>(0, 1);
    // The helmet is parsed from m_Property, not from Special. At grade 0 and level 1 the scaling
    // is 1, so 0.05 reads as 5.0 and the stored boost equals the written one.
    h.m_Property = "MD_0.05,MH_0.1,";
    EXPECT_EQ(h.ParseSpecialPropertyDescription(), "MD 5.0\nMH 10.0");
    EXPECT_FLOAT_EQ(h.m_CalcSpecialProperty.AllMinionHealth, 0.1f);

    auto none = Make<EquipTileItemHelmet>(0, 1);
    EXPECT_EQ(none.ParseSpecialPropertyDescription(), "");
    EXPECT_EQ(none.m_CalcSpecialProperty, Helmet::SpecialProperty{});
}

TEST_F(EquipKindsTest, LastConversionOfATemplateWins) {
    engine::SceneObject& tpl = Scene().CreateObject("SwordTemplate");
    auto* component = tpl.AddComponent<Weapon>();
    auto first = Make<EquipTileItemWeapon>(0, 1);
    first.Prefab = &tpl;
    first.Id = "first";
    first.m_Damage = 100;
    // The copy keeps the Prefab pointer, so both items write into one component. Whoever needs the
    // values of an item has to use them before another item with that template is converted.
    auto second = first;
    second.Id = "second";
    second.m_Damage = 200;
    second.Uniqueness = 2;
    first.ConvertToEquip();
    second.ConvertToEquip();
    EXPECT_EQ(component->Id, "second");
    EXPECT_EQ(component->damage, static_cast<float>(second.CalcPropDamage()));
    EXPECT_EQ(component->Uniqueness, 2);

    // Without a Prefab there is nothing to fill: the call returns null and logs an error.
    EquipTileItemWeapon noTemplate;
    EXPECT_EQ(noTemplate.ConvertToEquip(), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "the template has no Weapon component"));
}

TEST_F(EquipKindsTest, CopyCarriesExperienceAndRefusesAnotherKind) {
    auto source = Make<EquipTileItemWeapon>(1, 1);
    source.Id = "w1";
    source.Exp = 500;
    // Level is derived from Exp through the grade 1 table, so the copy is compared with a
    // consistent source.
    source.UpdateLevel();
    source.Special = "D_0.05,";
    source.Index = 7;
    EquipTileItemWeapon copy;
    ASSERT_TRUE(copy.Copy(source));
    EXPECT_EQ(copy.Id, "w1");
    EXPECT_EQ(copy.Exp, 500);
    EXPECT_EQ(copy.Level, source.Level);
    // The target was default-constructed, so the 30 levels of grade 1 show that grade and table
    // came over too.
    EXPECT_EQ(copy.MaxLevel(), 30);
    EXPECT_EQ(copy.Special, "D_0.05,");
    EXPECT_EQ(copy.Index, 0);  // not copied

    auto armour = Make<EquipTileItemArmor>(0, 1);
    armour.Id = "a1";
    // A refused copy returns false and leaves the target as it was; the two minion kinds refuse
    // each other as well.
    EXPECT_FALSE(copy.Copy(armour));
    EXPECT_EQ(copy.Id, "w1");
    EquipTileItemArcher archer;
    EXPECT_FALSE(archer.Copy(EquipTileItemWarrior{}));
}

TEST_F(EquipKindsTest, FuseAddsOneSpecialPropertyToGear) {
    // The object isn't passed to Upgrade; being alive is enough for it to supply the draws, so it
    // has to exist before the first Upgrade.
    ScriptedRandom random;
    random.ints = {1, 3};  // count 1, then "D"
    random.floats = {0.06f};
    auto w = Make<EquipTileItemWeapon>(0, 20);
    w.Special = "AS_0.02,";
    w.Upgrade();
    // The new entry is appended with its own closing comma, and the one already there survives the
    // fuse.
    EXPECT_EQ(w.Special, "AS_0.02,D_0.06,");
    EXPECT_EQ(w.Uniqueness, 1);

    auto orb = Make<EquipTileItemOrb>(0, 1);
    orb.Upgrade();  // draws nothing
    // The weapon used up both scripted integers, so nothing was left over for the orb to take.
    EXPECT_TRUE(random.ints.empty());
}

TEST_F(EquipKindsTest, OrbDescriptionByGradeLevel) {
    engine::SceneObject& tpl = Scene().CreateObject("OrbTemplate");
    // The key comes from the template's Orb component. Grade 3 adds the suffix "_LV4", which makes
    // the text key FIREBALL_LV4.
    tpl.AddComponent<Orb>()->m_SpecialAttackKey = "FIREBALL";
    auto o = Make<EquipTileItemOrb>(3, 1);
    o.Prefab = &tpl;
    EXPECT_EQ(o.GetDescriptionText(), "Fireball four");
    // A grade out of range falls back to the first level and logs a warning.
    EXPECT_EQ(EquipTileItemOrb::UniquenessLevel(9), "LV1");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "잘못 된 Uniqueness (9) 값이 넘어옴"));
}

}  // namespace
