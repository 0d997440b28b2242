/*
 * Builds a small, known set of equipment and gives the inventory tests helpers to fill the
 * inventories row by row. SetUp registers the templates, LoadEquipment loads design tables whose
 * prefab fields name them, and the Add helpers create rows that look their design row up by name,
 * so these steps must run in that order. The helpers take experience from the same level curve as
 * the item records, so a record built on a row arrives at the level asked for. The rows live in
 * global tables, which the inventory service reads when Db() is first called.
 */
#pragma once
// Equipment design data for the inventory tests: three weapon templates (the last one never
// drawn), two armour and helmet templates, orb templates A (inactive), B and C, warriors W0
// (grade 0), W2a and W2b (grade 2), archers A0 and A2 (grades 0 and 2), each template with its
// component; inventory rows are added by the tests.
#include <cmath>
#include <string>

#include "playerdata/InventoryDatabase.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace playerdata_testing {

class InventoryTest : public PlayerDataTest {
protected:
    // Each name plus "Tpl" must match a prefab text in LoadEquipment exactly, since that text is
    // the only link between a design row and its component.
    void SetUp() override {
        PlayerDataTest::SetUp();
        for (const char* t : {"Sword", "Axe", "Last"}) Template<Weapon>(std::string(t) + "Tpl");
        for (const char* t : {"Plate", "Robe"}) Template<Armor>(std::string(t) + "Tpl");
        for (const char* t : {"Cap", "Hood"}) Template<Helmet>(std::string(t) + "Tpl");
        for (const char* t : {"A", "B", "C"}) Template<Orb>(std::string(t) + "Tpl")->m_SpecialAttackKey = "FIREBALL";
        for (const char* t : {"W0", "W2a", "W2b"}) Template<EquipWarrior>(std::string(t) + "Tpl");
        for (const char* t : {"A0", "A2"}) Template<EquipArcher>(std::string(t) + "Tpl");
    }

    // The design rows plus the given inventory row files (empty inventories otherwise).
    void LoadEquipment(std::vector<std::string> extra = {}) {
        // The row numbers are unique across all the tables, with a separate block of ten for each
        // equipment kind. The 12000 gold is the balance the component tests calculate with.
        // Several template values differ on purpose-relevant points from what the Add helpers
        // write, such as 10 damage for the Sword against 100 in its row.
        std::vector<std::string> files = {
            Rows("UserInfo", {R"({ "$id": "lZncV7xVj0eiJSLQQgrtMQ", "name": "player", "gold": 12000,
                                  "stat": [ { "$id": "AAAAAAAAAAAAAAAAAAABAQ", "name": "stat" } ] })"}),
            Rows("WeaponTemplate",
                 {Row(1, R"("name": "Sword", "prefab": "SwordTpl", "icon": "sword", "damage": 10, "criticalProb": 0.1,
                      "criticalDamageRatio": 0.5, "attackSpeed": 1.2, "attackRange": 2.5, "element": "F")"),
                  Row(2, R"("name": "Axe", "prefab": "AxeTpl", "damage": 20, "attackSpeed": 1, "element": "I")"),
                  Row(3, R"("name": "Last", "prefab": "LastTpl", "damage": 30)")}),
            Rows("ArmorTemplate", {Row(11, R"("name": "Plate", "prefab": "PlateTpl", "health": 800, "meleeDefense": 0.1,
                                          "ldDefense": 0.2)"),
                                   Row(12, R"("name": "Robe", "prefab": "RobeTpl", "health": 300)")}),
            Rows("HelmetTemplate", {Row(21, R"("name": "Cap", "prefab": "CapTpl")"),
                                    Row(22, R"("name": "Hood", "prefab": "HoodTpl")")}),
            Rows("OrbTemplate",
                 {Row(31, R"("name": "A", "prefab": "ATpl", "damageRatio": 1.0, "element": "F", "isActivate": false)"),
                  Row(32, R"("name": "B", "prefab": "BTpl", "damageRatio": 1.5, "element": "E", "isActivate": true)"),
                  Row(33, R"("name": "C", "prefab": "CTpl", "damageRatio": 2.0, "element": "P", "isActivate": true)")}),
            Rows("WarriorTemplate", {Row(41, R"("name": "W0", "prefab": "W0Tpl", "uniqueness": 0)"),
                                     Row(42, R"("name": "W2a", "prefab": "W2aTpl", "uniqueness": 2)"),
                                     Row(43, R"("name": "W2b", "prefab": "W2bTpl", "uniqueness": 2)")}),
            Rows("ArcherTemplate", {Row(51, R"("name": "A0", "prefab": "A0Tpl", "uniqueness": 0)"),
                                    Row(52, R"("name": "A2", "prefab": "A2Tpl", "uniqueness": 2)")}),
        };
        for (auto& f : extra) files.push_back(std::move(f));
        Load(files);
    }

    // Experience at which `level` of `grade` starts, so the record's level matches the row's.
    template <class Item>
    static int ExpFor(int grade, int level) {
        // Level 1 reads element 0 of the curve, so level must be at least 1: a 0 would turn into a
        // huge index. The value is rounded up because thresholds can be fractional. For a
        // threshold of 10.5 the result is 11, while a plain cast would give 10 and leave the item
        // one level too low.
        Item item;
        item.InitLevelUpTotalExp(grade);
        return static_cast<int>(std::ceil(item.LevelUpTotalExp[static_cast<size_t>(level - 1)]));
    }

    // Creates the row in its table, where GetEntity and CountEntities find it, so the tests never
    // delete the pointer. tpl must be a name from the loaded design table. Marking a row as in use
    // does not clear other marks, which lets a test set up two marked items of one kind.
    template <class Row, class Tmpl, class Item>
    static Row* AddGear(const std::string& tpl, int grade, int level, bool inUse) {
        auto* row = new Row(Row::MetaDefault());
        row->f_name(tpl);
        row->f_template(Tmpl::GetEntity(tpl));
        row->f_uniqueness(grade);
        row->f_level(level);
        row->f_exp(ExpFor<Item>(grade, level));
        row->f_isUsing(inUse);
        return row;
    }
    // Damage 100 and attack speed 1.2 are the same for every template, grade and level. Expected
    // numbers in the tests, such as 100 * 1.2 * ratio for minions, rest on them.
    static E_WeaponInventory* AddWeapon(const std::string& tpl, int grade, int level, bool inUse = false) {
        auto* row = AddGear<E_WeaponInventory, E_WeaponTemplate, EquipTileItemWeapon>(tpl, grade, level, inUse);
        row->f_damage(100);
        row->f_attackSpeed(1.2f);
        return row;
    }
    // Health is 800 even for a Robe, whose template says 300, so the row's template makes no
    // difference to the minions' health.
    static E_ArmorInventory* AddArmor(const std::string& tpl, int grade, int level, bool inUse = false) {
        auto* row = AddGear<E_ArmorInventory, E_ArmorTemplate, EquipTileItemArmor>(tpl, grade, level, inUse);
        row->f_health(800);
        return row;
    }
    // The property text is a run of key_value entries, each closed by a comma, as in
    // "MD_0.10,MMD_0.05,". Left empty, it gives the minions no bonus.
    static E_HelmetInventory* AddHelmet(const std::string& tpl, int grade, int level, bool inUse = false,
                                        const std::string& property = "") {
        auto* row = AddGear<E_HelmetInventory, E_HelmetTemplate, EquipTileItemHelmet>(tpl, grade, level, inUse);
        row->f_property(property);
        return row;
    }
    // No damage ratio is set on the row. The record takes it from the template, for example 1.5
    // for B.
    static E_OrbInventory* AddOrb(const std::string& tpl, int grade, int level, bool inUse = false) {
        return AddGear<E_OrbInventory, E_OrbTemplate, EquipTileItemOrb>(tpl, grade, level, inUse);
    }
    // Ownership has no default, so each test has to state it. The grade is written to the row as
    // given and need not match the template's own.
    template <class Row, class Tmpl>
    static Row* AddMinion(const std::string& tpl, int grade, int level, bool having, bool inUse = false) {
        auto* row = new Row(Row::MetaDefault());
        row->f_name(tpl);
        row->f_template(Tmpl::GetEntity(tpl));
        row->f_uniqueness(grade);
        // The warrior's level curve serves archers as well. As with ExpFor, level 1 is element 0
        // and level must not be below 1.
        EquipTileItemWarrior curve;
        curve.InitLevelUpTotalExp(grade);
        row->f_exp(static_cast<int>(curve.LevelUpTotalExp[static_cast<size_t>(level - 1)]));
        row->f_level(level);
        row->f_isHaving(having);
        row->f_isUsing(inUse);
        row->f_damageRatio(0.5f);
        row->f_healthRatio(0.7f);
        return row;
    }
    static E_WarriorInventory* AddWarrior(const std::string& tpl, int grade, int level, bool having,
                                          bool inUse = false) {
        return AddMinion<E_WarriorInventory, E_WarriorTemplate>(tpl, grade, level, having, inUse);
    }
    static E_ArcherInventory* AddArcher(const std::string& tpl, int grade, int level, bool having,
                                        bool inUse = false) {
        return AddMinion<E_ArcherInventory, E_ArcherTemplate>(tpl, grade, level, having, inUse);
    }
    // One item of every gear kind in use, so nothing is repaired.
    void FullGear() {
        AddWeapon("Sword", 0, 1, true);
        AddArmor("Plate", 0, 1, true);
        AddHelmet("Cap", 0, 1, true);
        AddOrb("B", 0, 1, true);
    }
    // The first call makes the service, which refreshes the minion templates and may grant missing
    // gear. Rows a test depends on should be in place before it.
    InventoryDatabase& Db() { return InventoryDatabase::Instance(); }
};

}  // namespace playerdata_testing
