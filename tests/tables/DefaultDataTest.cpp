// The data check over the whole default database asset: every row the game names exists, every
// cross-reference resolves, and the data keeps the rules the game's code relies on.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Assets.h"
#include "engine/platform/TextFormat.h"
#include "tables/AllTables.h"

using engine::EntityId;

namespace {
// Gives each test a freshly loaded default database and the parsed English text table. A fatal
// failure in SetUp keeps the test body from running, so the bodies can use `texts` without
// checking it.
class DefaultDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The row classes' static calls, such as E_UserInfo::GetEntity, take no database argument,
        // so the loaded one has to be made the current instance first.
        engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
        auto text = engine::Assets::LoadText("Localization/localization_en.json");
        ASSERT_TRUE(text);
        texts = nlohmann::json::parse(*text);
    }
    void TearDown() override { engine::TableDatabase::ResetInstance(); }
    bool HasText(const std::string& key) const { return texts.contains(key); }
    nlohmann::json texts;
};

// An optional minus followed by digits only: "-12" passes, "+5" and "1.0" do not. The range is not
// checked.
bool IsInt(const std::string& s) {
    if (s.empty()) return false;
    for (size_t i = (s[0] == '-' ? 1 : 0); i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    // A lone "-" gives the loop nothing to look at, so it has to be refused here.
    return s != "-";
}

// stof stops quietly at the first character it cannot use, so the whole text must have been
// consumed: "0.5x" uses 3 of 4 characters and fails. Empty and out-of-range texts throw, which
// counts as not a number.
bool IsNumber(const std::string& s) {
    try {
        size_t used = 0;
        std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Always returns at least one part, so parts[0] exists even for an empty text. Each separator
// opens a new part and empty ones are kept: "a__b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& s, char c) {
    std::vector<std::string> parts(1);
    for (char ch : s) {
        if (ch == c) parts.emplace_back();
        else parts.back() += ch;
    }
    return parts;
}

// The title key of a card: its name less the grade suffix.
std::string TitleKey(std::string name) {
    // A name that does not end in a digit has no suffix and is its own key.
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.back()))) return name;
    std::string pair = std::string("_") + name.back();
    // Takes out each underscore followed by the name's last digit, wherever it stands: "Heal_2"
    // becomes "Heal", and "A_1_B_1" becomes "A_B". Every pass shortens the name, so the loop ends.
    for (size_t at; (at = name.find(pair)) != std::string::npos;) name.erase(at, 2);
    return name;
}

// The element codes a row may hold. A row with no element is looked up as "?", which is not in the
// set, so a missing value fails like a wrong one.
const std::set<std::string> kElements = {"F", "I", "E", "H", "P", "N"};
}  // namespace

TEST_F(DefaultDataTest, EveryTableIsThereAndEveryRowIsOfItsRowClass) {
    auto& db = engine::TableDatabase::Instance();
    ASSERT_EQ(db.Tables().size(), 25u);
    std::set<std::string> saved;
    for (engine::DbTable* table : db.Tables()) {
        ASSERT_TRUE(engine::RowFactories::Find(table->RowClass())) << table->Name();
        if (table->IsSaved()) saved.insert(table->Name());
        for (engine::DbEntity* row : table->Rows()) {
            // typeid gives an implementation-defined, usually mangled name, so the row class is
            // searched for inside it instead of compared for equality.
            std::string type = typeid(*row).name();
            ASSERT_NE(type.find(table->RowClass()), std::string::npos) << table->Name();
        }
    }
    // The player state, and the card table that mixes design rows and player flags, whole.
    EXPECT_EQ(saved, (std::set<std::string>{"UserInfo", "stat", "StageClear", "Timer", "MissionDaily", "MissionAll",
                                            "Mission", "WeaponInventory", "ArmorInventory", "HelmetInventory",
                                            "OrbInventory", "WarriorInventory", "ArcherInventory", "CardList",
                                            "PlayData"}));
    // These two tables belong to the saved set above, yet the default data must hold no rows for
    // them.
    EXPECT_EQ(E_MissionDaily::CountEntities(), 0);
    EXPECT_EQ(E_PlayData::CountEntities(), 0);
}

TEST_F(DefaultDataTest, AccountProgressAndTimers) {
    ASSERT_EQ(E_UserInfo::CountEntities(), 1);
    E_UserInfo* account = E_UserInfo::GetEntity(EntityId::FromText("lZncV7xVj0eiJSLQQgrtMQ"));
    ASSERT_TRUE(account);
    EXPECT_EQ(E_UserInfo::GetEntity(0), account);  // the first row is the account row too
    ASSERT_TRUE(account->f_stat());
    ASSERT_EQ(account->f_stat()->size(), 1u);
    // The relation has to hold both ways: the account lists its stat row, and that row points back
    // at the account.
    EXPECT_EQ(account->f_stat()->front()->f_UserInfo(), account);
    EXPECT_GE(account->f_heart(), 1);
    EXPECT_GE(account->f_gold(), 0);

    // The number of major stages comes from the data. The loop includes both ends, so 3 stages
    // need progress rows for 0, 1, 2 and 3, one each; a missing row and a doubled row both fail.
    int stages = E_StageActorData::GetEntity(EntityId::FromText("uEozTS7NxE+2Pp7rCuiBUg"))->f_AllStageActorData()->size();
    for (int major = 0; major <= stages; ++major) {
        auto rows = E_StageClear::FindEntities([&](E_StageClear& r) { return r.f_majorStage() == major; });
        EXPECT_EQ(rows.size(), 1u) << "major stage " << major;
    }
    // Exactly one row for each of these names; further timers are not refused.
    for (const char* key : {"heart", "freeBox", "silverBox", "goldBox"})
        EXPECT_EQ(E_Timer::FindEntities([&](E_Timer& t) { return t.f_name() == key; }).size(), 1u) << key;
}

TEST_F(DefaultDataTest, GearTemplatesAndTheStarterSet) {
    // The last template row is never drawn, so each table needs at least two.
    EXPECT_GE(E_WeaponTemplate::CountEntities(), 2);
    EXPECT_GE(E_ArmorTemplate::CountEntities(), 2);
    EXPECT_GE(E_HelmetTemplate::CountEntities(), 2);
    // Only activated orbs count towards the two, while the other three tables count all their
    // rows.
    EXPECT_GE(E_OrbTemplate::FindEntities([](E_OrbTemplate& o) { return o.f_isActivate(); }).size(), 2u);
    E_WeaponTemplate::ForEachEntity([](E_WeaponTemplate& w) {
        EXPECT_TRUE(kElements.count(w.f_element().value_or("?"))) << w.f_name();
        EXPECT_FALSE(w.f_prefab().IsNone()) << w.f_name();
        EXPECT_FALSE(w.f_icon().IsNone()) << w.f_name();
        EXPECT_GT(w.f_damage(), 0);
        EXPECT_GT(w.f_attackSpeed(), 0.f);
        auto* shots = w.f_projectiles();
        // A fatal check inside a lambda leaves only that lambda call, so one bad weapon ends its
        // own checks and the next weapon is still looked at.
        ASSERT_TRUE(shots) << w.f_name();
        // One projectile for each grade from 0 to 3, in grade order: the shot at index 2 must have
        // grade 2. A reordered list fails even when all four are present.
        ASSERT_EQ(shots->size(), 4u) << w.f_name();
        for (int g = 0; g < 4; ++g) {
            EXPECT_EQ((*shots)[g]->f_uniqueness(), g) << w.f_name();
            EXPECT_FALSE((*shots)[g]->f_prefab().IsNone()) << w.f_name();
            EXPECT_EQ((*shots)[g]->f_WeaponTemplate(), &w);
        }
    });
    E_OrbTemplate::ForEachEntity([](E_OrbTemplate& o) { EXPECT_TRUE(kElements.count(o.f_element().value_or("?"))); });

    // Shared by the four gear inventories; the generic lambda takes whatever row pointers it is
    // given. Each row must carry its template's name, and exactly one row of the table may be in
    // use.
    auto checkInUse = [](auto rows, const char* kind) {
        int inUse = 0;
        for (auto* row : rows) {
            EXPECT_TRUE(row->f_template()) << kind << " " << row->f_name();
            // The check above does not stop the test, so the template is tested again before it is
            // read.
            if (row->f_template()) { EXPECT_EQ(row->f_name(), row->f_template()->f_name()) << kind; }
            EXPECT_TRUE(row->f_special().has_value()) << kind;
            EXPECT_GE(row->f_level(), 1) << kind;
            EXPECT_GE(row->f_uniqueness(), 0);
            EXPECT_LE(row->f_uniqueness(), 3);
            inUse += row->f_isUsing() ? 1 : 0;
        }
        // An empty inventory fails here too, since its sum stays 0.
        EXPECT_EQ(inUse, 1) << kind;
    };
    checkInUse(E_WeaponInventory::FindEntities(), "weapon");
    checkInUse(E_ArmorInventory::FindEntities(), "armour");
    checkInUse(E_HelmetInventory::FindEntities(), "helmet");
    checkInUse(E_OrbInventory::FindEntities(), "orb");
    E_WeaponInventory::ForEachEntity([](E_WeaponInventory& w) { EXPECT_TRUE(kElements.count(w.f_element().value_or("?"))); });
    E_HelmetInventory::ForEachEntity([](E_HelmetInventory& h) { EXPECT_TRUE(h.f_property().has_value()); });
}

// Checks one minion kind in both directions: first from each template to its single inventory row,
// then over the inventory for ownership and use. Template and Inventory must be the matching pair
// of row classes.
template <class Template, class Inventory>
void CheckMinions(const char* kind) {
    std::set<int> grades;
    int owned = 0, inUse = 0;
    Template::ForEachEntity([&](Template& t) {
        grades.insert(t.f_uniqueness());
        // The rows are paired by name; the template link and the grade must then agree with that
        // pairing.
        auto rows = Inventory::FindEntities([&](Inventory& i) { return i.f_name() == t.f_name(); });
        ASSERT_EQ(rows.size(), 1u) << kind << " " << t.f_name();
        EXPECT_EQ(rows[0]->f_template(), &t) << kind;
        EXPECT_EQ(rows[0]->f_uniqueness(), t.f_uniqueness()) << kind;
        EXPECT_GT(rows[0]->f_damageRatio(), 0.f);
        EXPECT_GT(rows[0]->f_healthRatio(), 0.f);
        EXPECT_GT(rows[0]->f_attackSpeed(), 0.f);
    });
    // Comparing whole sets demands that every grade from 0 to 3 occurs and refuses any grade
    // outside that range.
    EXPECT_EQ(grades, (std::set<int>{0, 1, 2, 3})) << kind;
    // Each template has its own row by now, so equal counts rule out inventory rows that belong to
    // no template.
    EXPECT_EQ(Inventory::CountEntities(), Template::CountEntities()) << kind;
    Inventory::ForEachEntity([&](Inventory& i) {
        owned += i.f_isHaving() ? 1 : 0;
        inUse += i.f_isUsing() ? 1 : 0;
        // Minions can be listed without being owned, so one in use must also be marked as owned.
        if (i.f_isUsing()) { EXPECT_TRUE(i.f_isHaving()) << kind; }
    });
    EXPECT_GE(owned, 1) << kind;
    EXPECT_EQ(inUse, 1) << kind;
}

TEST_F(DefaultDataTest, MinionsOfEveryGradePairedWithTheirInventoryRows) {
    CheckMinions<E_WarriorTemplate, E_WarriorInventory>("warrior");
    CheckMinions<E_ArcherTemplate, E_ArcherInventory>("archer");
}

TEST_F(DefaultDataTest, EnemyNumbersForEveryMajorStage) {
    // The row reached by its fixed id and the first row must be the same one, so either lookup
    // gives the same stages.
    EXPECT_EQ(E_StageActorData::GetEntity(EntityId::FromText("uEozTS7NxE+2Pp7rCuiBUg")), E_StageActorData::GetEntity(0));
    auto* stages = E_StageActorData::GetEntity(0)->f_AllStageActorData();
    ASSERT_TRUE(stages);
    EXPECT_GE(stages->size(), 1u);
    for (E_AllStageActorData* stage : *stages) {
        EXPECT_EQ(stage->f_StageData(), E_StageActorData::GetEntity(0));
        auto* enemies = stage->f_EnemyInfo();
        ASSERT_TRUE(enemies) << stage->f_name();
        // Made anew for each stage, so an enemy name may return in another stage but not twice in
        // one.
        std::set<std::string> names;
        for (E_EnemyInfo* e : *enemies) {
            std::string name = e->f_name();
            // Names must already be lower case: "Slime" would become "slime" and fail the
            // comparison.
            EXPECT_EQ(name, engine::ToLowerAscii(name));
            EXPECT_TRUE(names.insert(name).second) << stage->f_name() << " " << name;
            EXPECT_FALSE(e->f_prefab().IsNone()) << name;
            EXPECT_GT(e->f_health(), 0.f) << name;
            EXPECT_EQ(e->f_AllStageInfo(), stage);
        }
    }
}

TEST_F(DefaultDataTest, MissionGroupsCandidatesAndRewards) {
    const std::set<std::string> rewardKinds = {"gold", "gem", "cardpoint", "exp", "weapon", "armor", "ring",
                                               "necklace", "minion"};
    // Keys broadcast with no payload or an integer count (never gold or other amounts).
    const std::set<std::string> countKeys = {"START_BATTLE", "KILL_ENEMY_COUNT", "CLEAR_MINOR_STAGE", "USE_CARD",
                                             "OPEN_BOX", "EQUIP_LEVEL_UP", "EQUIP_FUSE", "SPAWN_MINION",
                                             "CLEAR_A_STAGE", "CLEAR_ALL_DAILY_MISSION", "IN_APP_PURCHASE",
                                             "CLEAR_DAILY_MISSION"};
    E_MissionAll* achievements = E_MissionAll::FindEntity([](E_MissionAll& m) { return m.f_name() == "Achievement"; });
    E_MissionAll* candidates = E_MissionAll::FindEntity([](E_MissionAll& m) { return m.f_name() == "DailyCandidate"; });
    ASSERT_TRUE(achievements && achievements->f_Mission());
    ASSERT_TRUE(candidates && candidates->f_Mission());
    EXPECT_GE(candidates->f_Mission()->size(), 4u);
    // Shared by both groups, so an achievement and a daily candidate may not have the same name
    // either.
    std::set<std::string> names;
    for (E_MissionAll* group : {achievements, candidates})
        for (E_Mission* m : *group->f_Mission()) {
            std::string name = m->f_name();
            EXPECT_TRUE(names.insert(name).second) << "two missions named " << name;
            EXPECT_EQ(m->f_MissionData(), group);
            EXPECT_GT(m->f_max(), 0) << name;
            EXPECT_EQ(m->f_value(), 0) << name;
            EXPECT_TRUE(m->f_titleKey() && HasText(*m->f_titleKey())) << name;
            ASSERT_TRUE(m->f_reward() && !m->f_reward()->empty()) << name;
            for (const std::string& reward : *m->f_reward()) {
                // A reward is a kind and a whole amount joined by one underscore: "gold_100"
                // splits into "gold" and "100". "gold" alone or "gold_1_2" fails on the number of
                // parts.
                auto parts = Split(reward, '_');
                EXPECT_EQ(parts.size(), 2u) << reward;
                EXPECT_TRUE(rewardKinds.count(parts[0])) << reward;
                // The size is tested again because the earlier check lets the test go on, and
                // parts[1] may not exist.
                EXPECT_TRUE(parts.size() == 2 && IsInt(parts[1])) << reward;
            }
            ASSERT_TRUE(m->f_listenEvents()) << name;
            // Only REACH_LEVEL missions may listen to no events; for them too the list itself must
            // be set.
            if (m->f_type() != "REACH_LEVEL") { EXPECT_FALSE(m->f_listenEvents()->empty()) << name; }
            for (const std::string& key : *m->f_listenEvents()) EXPECT_TRUE(countKeys.count(key)) << name << " " << key;
        }
    EXPECT_TRUE(HasText("MISSION_MISSION"));
}

TEST_F(DefaultDataTest, CardsWithTheFixedMinionCardsAndAFullDeck) {
    for (const char* id : {"yiC64T5FAki5z0Dr/CzMbw", "Rmsjw7EdnkKla2IxN5F5YQ", "Gf7ZP2BHEkePOBLejCgaqw",
                           "/BEHSiYi3EqcVAo5Yk7DYQ", "2gXoS+ISPkSO1waCLDxhRQ", "K8bA1MyrSkmMWyccgn3TGQ",
                           "ZyR7HL+uGEK2tktNDCXY6w", "iwlFIcrSdUKHMYFTqjDvjw"}) {
        E_CardList* card = E_CardList::GetEntity(EntityId::FromText(id));
        ASSERT_TRUE(card) << id;
        // Turning the text into an id and back must give the same text.
        EXPECT_EQ(card->IdText(), id);
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(card->f_abilityCode()->rfind("MinionGen_", 0), 0u) << id;
    }
    // The ability names allowed under each group. The same name can be valid in one group and not
    // in another: "Max" belongs to MinionUse only.
    const std::map<std::string, std::set<std::string>> options = {
        {"PlayerUp", {"AttackUp", "HealthUp", "AttackSpeed", "CriticalDamage", "CriticalProb", "DodgeProb"}},
        {"PlayerUse", {"Heal", "ShootBack", "ShootFront", "ShootMulti", "HeadShot", "Vampire", "ExtraLife",
                       "IncGold", "Bounce", "Guide", "Piercing"}},
        {"MinionGen", {"Warrior", "Archer", "Revive"}},
        {"MinionUp", {"AttackUp", "HealthUp", "AttackSpeed", "CriticalDamage", "CriticalProb", "SuperShield",
                      "WarriorWeaponLevelUp", "WarriorArmorLevelUp", "ArcherWeaponLevelUp", "ArcherArmorLevelUp"}},
        {"MinionUse", {"Heal", "Max"}},
    };
    int deck = 0;
    std::set<std::string> names;
    E_CardList::ForEachEntity([&](E_CardList& card) {
        std::string name = card.f_name();
        EXPECT_TRUE(names.insert(name).second) << name;
        ASSERT_TRUE(card.f_abilityCode()) << name;
        auto parts = Split(*card.f_abilityCode(), '_');
        // A code reads group, ability, amount, as in "MinionUp_HealthUp_0.2". This check and the
        // next end the work on a bad card, since the lines below index the parts and options.at
        // throws for an unknown group.
        ASSERT_EQ(parts.size(), 3u) << name;
        ASSERT_TRUE(options.count(parts[0])) << name;
        EXPECT_TRUE(options.at(parts[0]).count(parts[1])) << name;
        // MinionGen amounts must be whole numbers; the other groups may use fractions, so "0.5"
        // passes for PlayerUp and fails for MinionGen.
        EXPECT_TRUE(parts[0] == "MinionGen" ? IsInt(parts[2]) : IsNumber(parts[2])) << name;
        // Cards that differ only in grade suffix share one title text, so the suffix is removed
        // before the lookup.
        EXPECT_TRUE(HasText(TitleKey(name))) << name;
        EXPECT_TRUE(card.f_descriptionKey() && HasText(*card.f_descriptionKey())) << name;
        EXPECT_FALSE(card.f_icon().IsNone()) << name;
        EXPECT_GE(card.f_uniqueness(), 0);
        EXPECT_LE(card.f_uniqueness(), 3);
        EXPECT_EQ(card.f_currUseCount(), 0);
        if (card.f_isUsing()) { EXPECT_TRUE(card.f_isHaving()) << name; }
        // The deck counts cards that are both owned and in use.
        deck += card.f_isUsing() && card.f_isHaving() ? 1 : 0;
    });
    EXPECT_GE(deck, 20);
    // Card boxes draw among the cards not yet owned, never the last of them: keep a few.
    EXPECT_GE(E_CardList::FindEntities([](E_CardList& c) { return !c.f_isHaving(); }).size(), 2u);
}

TEST_F(DefaultDataTest, TheDefaultDatabaseSavesAndLoadsBackUnchanged) {
    std::vector<uint8_t> block = engine::TableDatabase::Instance().Save();
    // A second database from the same asset takes in the block without becoming the current one.
    // Saving it must give the same bytes, so a change in row order or encoding shows as well as a
    // changed value.
    auto fresh = engine::TableDatabase::LoadAsset();
    fresh->Load(block);
    EXPECT_EQ(fresh->Save(), block);
}

// In these six tables the row name itself is the text key, used as it stands, without the suffix
// removal that cards get.
TEST_F(DefaultDataTest, EquipmentNamesAreTextKeys) {
    for (const char* table : {"WeaponTemplate", "ArmorTemplate", "HelmetTemplate", "OrbTemplate", "WarriorTemplate",
                              "ArcherTemplate"})
        for (engine::DbEntity* row : engine::TableDatabase::Instance().TableByName(table)->Rows())
            EXPECT_TRUE(HasText(row->Name())) << table << " " << row->Name();
}

// Every picture a row names is shipped, in every table (design rows and the player's defaults).
TEST_F(DefaultDataTest, EveryPictureARowNamesIsShipped) {
    std::vector<std::string> missing;
    size_t checked = 0;
    for (engine::DbTable* table : engine::TableDatabase::Instance().Tables())
        for (size_t c = 0; c < table->ColumnCount(); ++c) {
            engine::DbColumn& column = table->ColumnAt(c);
            // The cast below is valid only for picture columns, so all other kinds must be passed
            // over first.
            if (column.Kind() != engine::ColumnKind::Picture) continue;
            auto& pictures = static_cast<engine::PictureColumn&>(column);
            for (int row = 0; row < table->Count(); ++row) {
                const std::string& name = pictures.Get(row).name;
                // An empty name means the row has no picture, which is allowed here; the gear and
                // card tests demand icons where they are needed.
                if (name.empty()) continue;
                ++checked;
                if (!std::filesystem::is_regular_file(engine::Assets::Path("pictures/" + name + ".png")))
                    missing.push_back(table->Name() + "." + column.Name() + " of " + table->RowAt(row)->Name() + ": " + name);
            }
        }
    // Without this, a database with no picture names at all would pass by checking nothing.
    EXPECT_GT(checked, 0u);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first: " << missing.front();
}
