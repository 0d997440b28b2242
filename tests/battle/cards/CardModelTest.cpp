// Cards from rows: the ability-code table, the value texts, the draw pool and use counts, the
// unowned draw, and what each kind does when played and when replayed.
#include <gtest/gtest.h>

#include <functional>

#include "battle/cards/Card.h"
#include "battle/cards/CardDatabase.h"
#include "playerdata/Database.h"
#include "battle/cards/ComparersCardTile.h"
#include "engine/platform/Culture.h"
#include "foundation/LocalizationManager.h"
#include "tests/battle/BattleFixture.h"
#include "tests/playerdata/ScriptedRandom.h"

using namespace battle_testing;

namespace {

// Turns small hand-written card rows into cards and checks what comes out, from the parsed kind
// and description to the deck, the draw, the save and the effects in battle. Rows are loaded into
// the shared CardDatabase and fetched back by IdText(n), the id belonging to row number n.
// CardModelTest covers the data side; CardEffectTest, further down, plays cards against a
// recording target and compares the events and calls they cause. Database, culture and log outlive
// a single case, so loops that load the same id again clear them first.
class CardModelTest : public BattleTest {
protected:
    // The culture is global, so a test that switched to German would otherwise change number
    // formats in the tests after it.
    void TearDown() override {
        engine::Culture::SetCurrent("en-US");
        BattleTest::TearDown();
    }
    // Loads a single row that differs between calls only in its ability code. The result is null
    // when no card can be made from the code, which callers have to check.
    CardPtr CardOf(const std::string& code) {
        LoadCards({CardRow(1, "CARD_HERO_HEAL_1", code)});
        return CardDatabase::Instance().GetCardById(IdText(1));
    }
    // Builds the expected text from the same heal description that CardOf's row carries, so a
    // comparison tests the inserted value and not the wording.
    static std::string Desc(const std::string& value) {
        return Parser::ParseCardDescription(LocalizationManager::Instance().LocalizedText("CARD_HERO_HEAL_DESC"), value);
    }
};

TEST_F(CardModelTest, AbilityCodesMakeTheirKindWithTheValueText) {
    engine::Culture::SetCurrent("en-US");
    struct Case {
        const char* code;
        const char* kind;  // "" = no card
        // The value as the player reads it: ratios appear as percentages, so 0.15 becomes 15 for
        // AttackUp, while ShootFront shows its 0.15 unchanged.
        const char* value;
        // The expected enum member as a number, compared in the branch for the kind below. It has
        // no meaning when no card is expected.
        int option;
        const char* log;  // "" = no error expected
    } cases[] = {
        {"PlayerUp_AttackUp_0.15", "PlayerUp", "15", 0, ""},
        {"PlayerUp_AttackUp_0.1", "PlayerUp", "10", 0, ""},
        {"PlayerUse_ShootFront_0.15", "PlayerUse", "0.15", 2, ""},
        {"PlayerUse_Heal_0.3", "PlayerUse", "30", 0, ""},
        {"PlayerUse_12_1", "PlayerUse", "1", 12, ""},
        {"PlayerUse_Nope_1", "PlayerUse", "100", 0,  // unknown: member 0, Heal
         "Nope 이름에 해당하는 PlayerUseOption.Enum 타입 없음"},
        {"MinionGen_Archer_2_extra", "MinionGen", "2", 1, ""},
        {"MinionGen_Dragon_1", "MinionGen", "1", 0, "MinionUnitType - Dragon에 해당하는 값 없음"},
        {"MinionUp_SuperShield_0.2", "MinionUp", "20", 5, ""},
        {"MinionUse_Max_1", "MinionUse", "1", 1, ""},
        {"Spell_Fire_1", "", "", 0, "DB에 잘못 된 cardType 입력 됨. : Spell"},
        {"PlayerUp_AttackUp", "", "", 0, "is not kind_option_value"},
        {"PlayerUp_AttackUp_abc", "", "", 0, "is not kind_option_value"},
        {"MinionGen_Warrior_1.5", "", "", 0, "is not kind_option_value"},
        {"PlayerUp_AttackUp_0,15", "", "", 0, "is not kind_option_value"},
    };
    for (const Case& c : cases) {
        log->Clear();
        // The cases share one id, so the previous row has to go before the next is loaded.
        CardDatabase::ResetForTests();
        CardPtr card = CardOf(c.code);
        SCOPED_TRACE(c.code);
        // The error and the card are checked separately because one does not rule out the other:
        // an unknown option such as Nope or Dragon is logged but still gives a card with member 0,
        // while an unknown kind or a malformed code gives none.
        if (*c.log) {
            EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.log));
        } else {
            EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
        }
        if (!*c.kind) {
            EXPECT_FALSE(card);
            continue;
        }
        ASSERT_TRUE(card);
        EXPECT_EQ(card->Description, Desc(c.value));
        std::string kind = c.kind;
        if (kind == "PlayerUp") {
            // Casting to a reference throws if the card is of another kind, so a wrong class fails
            // the test instead of being skipped.
            EXPECT_EQ(static_cast<int>(dynamic_cast<PlayerUpgradeCard&>(*card).m_Option), c.option);
        }
        if (kind == "PlayerUse") {
            EXPECT_EQ(static_cast<int>(dynamic_cast<PlayerUseCard&>(*card).m_Option), c.option);
        }
        if (kind == "MinionGen") {
            EXPECT_EQ(static_cast<int>(dynamic_cast<MinionGenCard&>(*card).m_UnitType), c.option);
        }
        if (kind == "MinionUp") {
            EXPECT_EQ(static_cast<int>(dynamic_cast<MinionUpgradeCard&>(*card).m_Option), c.option);
        }
        if (kind == "MinionUse") {
            EXPECT_EQ(static_cast<int>(dynamic_cast<MinionUseCard&>(*card).m_Option), c.option);
        }
    }
}

TEST_F(CardModelTest, ACountOfOneTakesItsLanguagesWordingForOne) {
    engine::Culture::SetCurrent("en-US");
    // Makes sure that the table has a separate wording for one. Without it the first case below
    // would fail for a reason that is hard to see.
    ASSERT_EQ(LocalizationManager::Instance().LocalizedText("CARD_SUMMON_WARRIOR_DESC_ONE"), "Summons $val warrior minion.");
    const struct {
        const char* code;
        const char* key;
        const char* text;
    } cases[] = {
        {"MinionGen_Warrior_1", "CARD_SUMMON_WARRIOR_DESC", "Summons 1 warrior minion."},
        {"MinionGen_Warrior_3", "CARD_SUMMON_WARRIOR_DESC", "Summons 3 warrior minions."},
        {"PlayerUse_ShootFront_1", "CARD_HERO_SHOOT_FRONT_DESC", "Fires 1 extra shot straight ahead."},
        {"PlayerUse_ShootMulti_2", "CARD_HERO_SHOOT_MULTI_DESC", "Fires 2 extra shots in a fan."},
        {"MinionUse_Max_1", "CARD_MINION_MAX_DESC", "You can lead 1 more minion."},
        // No wording for one in the table: the key's own text.
        {"PlayerUse_Heal_0.01", "CARD_HERO_HEAL_DESC", "Restores 1% of your hero's max health."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CardDatabase::ResetForTests();
        std::string row = CardRow(1, "CARD_HERO_HEAL_1", c.code);
        // CardRow writes the heal description key into its text, and it is swapped here before
        // loading. The key must be found, since replace throws on a failed search; for the heal
        // case it is replaced by itself.
        row.replace(row.find("CARD_HERO_HEAL_DESC"), std::string("CARD_HERO_HEAL_DESC").size(), c.key);
        LoadCards({row});
        CardPtr card = CardDatabase::Instance().GetCardById(IdText(1));
        ASSERT_TRUE(card);
        // The shown number selects the wording, not the stored one: 0.01 is shown as 1 and so
        // counts as one, but falls back to the plain key because the table has no such entry for
        // healing.
        EXPECT_EQ(card->Description, c.text);
    }
}

TEST_F(CardModelTest, StoredValuesParseInvariantlyAndShowInThePlayersFormat) {
    // German writes a decimal comma and groups thousands with a dot, so reading the row by the
    // player's culture would garble 0.155. The stored value must stay 0.155 while the text shows
    // 15,5.
    engine::Culture::SetCurrent("de-DE");
    CardPtr card = CardOf("PlayerUp_AttackUp_0.155");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Description, Desc("15,5"));
    EXPECT_FLOAT_EQ(dynamic_cast<PlayerUpgradeCard&>(*card).m_Ratio, 0.155f);
}

TEST_F(CardModelTest, CommonFieldsComeFromTheRow) {
    // After the code come the deck flag, ownership, the use limit, the grade and the price, as the
    // checks below read them back. Different numbers make swapped columns show up.
    LoadCards({CardRow(7, "CARD_HERO_HEAL_2", "PlayerUse_Heal_0.5", false, true, 2, 3, 8)});
    CardPtr card = CardDatabase::Instance().GetCardById(IdText(7));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Id, IdText(7));
    EXPECT_EQ(card->Id.size(), 22u);
    // The row's title key ends in _2, the grade; it is cut off before the lookup, so the grades of
    // a card share one name.
    EXPECT_EQ(card->Name, LocalizationManager::Instance().LocalizedText("CARD_HERO_HEAL"));
    // Guards the line above, which would also pass if both lookups gave an empty text.
    EXPECT_FALSE(card->Name.empty());
    EXPECT_EQ(card->Icon, "card_hero_heal");
    EXPECT_EQ(card->Uniqueness, 3);
    EXPECT_EQ(card->Price, 8);
    EXPECT_EQ(card->MaxUseCount, 2);
    EXPECT_FALSE(card->IsUsing);
    EXPECT_TRUE(card->IsHaving);
    EXPECT_FALSE(CardDatabase::Instance().GetCardById("nope"));
    EXPECT_TRUE(log->Contains("id: nope에 해당하는 카드가 리스트에 없음"));
}

TEST(RemoveUniquenessCharacterTest, DropsEveryPairOfTheLastDigit) {
    // The last character decides what goes: here it is 2, so both _2 pairs vanish and A_B is left.
    // In X_1_Y_2 the _1 stays because it is another digit, and ABC3 is unchanged because no
    // underscore stands before its 3.
    EXPECT_EQ(CardDatabase::RemoveUniquenessCharacter("A_2_B_2"), "A_B");
    EXPECT_EQ(CardDatabase::RemoveUniquenessCharacter("CARD_HERO_HEAL_1"), "CARD_HERO_HEAL");
    EXPECT_EQ(CardDatabase::RemoveUniquenessCharacter("X_1_Y_2"), "X_1_Y");
    EXPECT_EQ(CardDatabase::RemoveUniquenessCharacter("CARD_HERO_HEAL"), "CARD_HERO_HEAL");
    EXPECT_EQ(CardDatabase::RemoveUniquenessCharacter("ABC3"), "ABC3");
    // Empty input has no last character to look at and must come back empty.
    EXPECT_EQ(CardDatabase::RemoveUniquenessCharacter(""), "");
}

TEST_F(CardModelTest, PoolFollowsOwnershipDeckAndUsesLeft) {
    LoadCards({
        CardRow(1, "CARD_HERO_HEAL_1", "PlayerUse_Heal_0.3", true, true, 0),   // unlimited
        CardRow(2, "CARD_HERO_HEAL_2", "PlayerUse_Heal_0.3", true, true, 2),   // two a run
        CardRow(3, "CARD_HERO_HEAL_3", "PlayerUse_Heal_0.3", false, true, 0),  // owned, not in the deck
        CardRow(4, "CARD_HERO_HEAL_4", "PlayerUse_Heal_0.3", true, false, 0),  // in the deck, not owned
    });
    CardDatabase& db = CardDatabase::Instance();
    // Collects the pool for one deck state. It is sorted by id because the pool comes in title
    // order, which is not the subject here.
    auto ids = [&](bool isUsing) {
        std::vector<std::string> out;
        auto pool = db.GetCardDataSource(isUsing);
        for (auto& c : *pool) out.push_back(c->Id);
        std::sort(out.begin(), out.end());
        return out;
    };
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(ids(true), sorted({IdText(1), IdText(2)}));
    EXPECT_EQ(ids(false), sorted({IdText(3)}));
    CardPtr unlimited = db.GetCardById(IdText(1));
    CardPtr twice = db.GetCardById(IdText(2));
    // A limit of 0 means unlimited, so five uses leave the card in the pool, while the other row
    // has used one of its two.
    for (int i = 0; i < 5; ++i) unlimited->AddCurrUseCount();
    twice->AddCurrUseCount();
    EXPECT_EQ(ids(true), sorted({IdText(1), IdText(2)}));
    db.GetCardById(IdText(2))->AddCurrUseCount();  // a second card of the row shares the count
    EXPECT_EQ(ids(true), sorted({IdText(1)}));
    // Clears the counts of a run, which brings the used-up row back into the pool.
    db.ResetAllCurrUseCount();
    EXPECT_EQ(ids(true), sorted({IdText(1), IdText(2)}));
    // Counts the deck flag alone: rows 1, 2 and 4 have it, although row 4 is not owned and so
    // never entered the pool.
    EXPECT_EQ(db.GetEquipCardsCount(), 3);
    EXPECT_EQ(db.GetCardDataSourceAll()->Count(), 4);
}

TEST_F(CardModelTest, PoolSortsByNameDescendingThenGradeDescending) {
    LoadCards({
        CardRow(1, "CARD_HERO_HEAL_1", "PlayerUse_Heal_0.3", true, true, 0, 0),
        CardRow(2, "CARD_MINION_HEAL_1", "MinionUse_Heal_0.5", true, true, 0, 1),
        CardRow(3, "CARD_HERO_HEAL_2", "PlayerUse_Heal_0.3", true, true, 0, 2),
        CardRow(4, "CARD_HERO_HEAL_3", "PlayerUse_Heal_0.3", true, true, 0, 2),
    });
    // Left unsorted on purpose, since the order is what is tested. Row 2 leads by its title in
    // spite of grade 1, then come rows 3 and 4 with grade 2 and last row 1 with grade 0.
    std::vector<std::string> ids;
    auto pool = CardDatabase::Instance().GetCardDataSource(true);
    for (auto& c : *pool) ids.push_back(c->Id);
    // Titles: "Mend Minions" > "Healing Light"; equal grades keep table order.
    EXPECT_EQ(ids, (std::vector<std::string>{IdText(2), IdText(3), IdText(4), IdText(1)}));
    MiniCard a(*CardDatabase::Instance().GetCardById(IdText(3)));
    // Equal cards must compare as 0, or a sort built on this could not treat them as ties.
    EXPECT_EQ(ComparersCardTile::UniquenessComparer(a, a), 0);
}

TEST_F(CardModelTest, GotchaDrawsAnUnownedCardButNeverTheLastWhileTwoRemain) {
    for (int unowned : {0, 1, 3}) {
        SCOPED_TRACE(unowned);
        CardDatabase::ResetForTests();
        std::vector<std::string> rows;
        // The first rows up to the given number are the unowned ones: for 3, rows 1 to 3 are
        // unowned and row 4 is owned. None of them starts in the deck.
        for (int i = 1; i <= 4; ++i) rows.push_back(CardRow(i, "CARD_HERO_HEAL_1", "PlayerUse_Heal_0.3", false, i > unowned));
        LoadCards(rows);
        CardDatabase& db = CardDatabase::Instance();
        ScriptedRandom random;
        // The scripted result is an index into the unowned cards, so 1 stands for the second of
        // them, row 2.
        if (unowned == 3) random.ints = {1};
        // The offer needs at least two unowned cards, yet the draw below still hands out a single
        // remaining one when called.
        EXPECT_EQ(db.IsGotchaAvailable(), unowned > 1);
        EXPECT_EQ(db.IsGotcha5Available(), false);
        CardPtr card = db.GotchaRandomCard();
        if (unowned == 0) {
            EXPECT_FALSE(card);
            // With nothing to draw, the random source must not be asked at all, since its range
            // would be empty.
            EXPECT_TRUE(random.calls.empty());
            continue;
        }
        ASSERT_TRUE(card);
        if (unowned == 1) {
            EXPECT_EQ(card->Id, IdText(1));
            // One candidate needs no random number, so none may be taken.
            EXPECT_TRUE(random.calls.empty());
        } else {
            EXPECT_EQ(random.calls, (std::vector<std::string>{"int(0,2)"}));  // rows 1..3; row 3 out of reach
            EXPECT_EQ(card->Id, IdText(2));
        }
        E_CardList* row = card->Row();
        EXPECT_TRUE(row->f_isHaving());
        // A drawn card is not only owned but put into the deck at once.
        EXPECT_TRUE(row->f_isUsing());
    }
}

TEST_F(CardModelTest, GetCardFindsTheFirstRowContainingTheKeyAndEquipSaves) {
    LoadCards({CardRow(1, "CARD_HERO_HEAL_1", "PlayerUse_Heal_0.3", false), CardRow(2, "CARD_HERO_HEAL_2", "PlayerUse_Heal_0.3")});
    CardDatabase& db = CardDatabase::Instance();
    // Both rows contain the key, so the table order decides and row 1 is returned.
    EXPECT_EQ(db.GetCard("HERO_HEAL")->Id, IdText(1));
    EXPECT_FALSE(db.GetCard("DRAGON"));
    EXPECT_TRUE(log->Contains("DRAGON에 해당하는 카드가 리스트에 없음"));
    EXPECT_FALSE(db.HasSaveFile());
    db.EquipCard(*db.GetCardById(IdText(1)), true);
    // Fetched anew to show that the change is in the row and not just in the card object passed to
    // EquipCard.
    EXPECT_TRUE(db.GetCardById(IdText(1))->Row()->f_isUsing());
    EXPECT_FALSE(db.HasSaveFile()) << "written with the frame's other changes";
    Step();
    EXPECT_TRUE(db.HasSaveFile());
}

// Equipping several cards in one frame writes once; a change still pending when the scene goes,
// the game goes to the background or the engine ends is written then.
TEST_F(CardModelTest, EquippingSavesOncePerFrameAndNeverLosesAChange) {
    LoadCards({CardRow(1, "CARD_HERO_HEAL_1", "PlayerUse_Heal_0.3", false), CardRow(2, "CARD_HERO_HEAL_2", "PlayerUse_Heal_0.3", false)});
    CardDatabase& db = CardDatabase::Instance();
    // The counter is a running total, so the checks below compare differences and not fixed
    // numbers.
    const uint64_t writes = Database::WriteCount();
    db.EquipCard(*db.GetCardById(IdText(1)), true);
    db.EquipCard(*db.GetCardById(IdText(2)), true);
    // Takes back the change just made to row 2. The frame still ends in one write, and row 2 is
    // out of the deck when the cases below begin.
    db.EquipCard(*db.GetCardById(IdText(2)), false);
    EXPECT_EQ(Database::WriteCount(), writes);
    Step();
    EXPECT_EQ(Database::WriteCount(), writes + 1);
    EXPECT_FALSE(Database::HasUnsavedChanges());

    struct Case {
        const char* when;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"the scene goes", [&] { engine->Scenes().UnloadAll(*engine); }},
        {"the game goes to the background", [&] { engine->ApplicationPause(true); }},
        {"the engine ends", [&] { engine.reset(); }},
    };
    bool equipped = false;
    for (const Case& c : cases) {
        // Flipped on each round so that there is a real change to save: row 2 is out of the deck
        // at first and is set to in, out and in again.
        equipped = !equipped;
        db.EquipCard(*db.GetCardById(IdText(2)), equipped);
        // Without a pending change, the check after leaving would pass for nothing.
        ASSERT_TRUE(Database::HasUnsavedChanges()) << c.when;
        const uint64_t before = Database::WriteCount();
        c.leave();
        EXPECT_FALSE(Database::HasUnsavedChanges()) << c.when;
        EXPECT_EQ(Database::WriteCount(), before + 1) << c.when;
        // The last case destroys the fixture's engine; a new one is put in place so that the
        // tear-down finds one.
        if (!engine) engine = std::make_unique<engine::Engine>();
    }
}

// ---------------------------------------------------------------- effects

class CardEffectTest : public BattleTest {};

// Each case gives the expected event keys and target calls in order. Replaying a saved run leaves
// out the USE_CARD_ announcements and one-time effects such as healing, but applies lasting ones
// again: upgrades, extra shots, extra lives, the minion limit and summons. Summoning announces
// SPAWN_MINION either way, while reviving sends no such event.
TEST_F(CardEffectTest, EachKindPlayedAndReplayed) {
    struct Case {
        const char* code;
        bool fromSaveData;
        std::vector<std::string> keys;
        std::vector<std::string> calls;
    } cases[] = {
        {"PlayerUp_AttackUp_0.1", false, {"USE_CARD_PLAYER"}, {"UpgradePlayer(0) 0.1"}},
        {"PlayerUp_DodgeProb_0.05", true, {}, {"UpgradePlayer(5) 0.05"}},
        {"PlayerUse_Heal_0.3", false, {"USE_CARD_PLAYER"}, {"RecoverPlayer 0.3"}},
        {"PlayerUse_Heal_0.3", true, {}, {}},
        {"PlayerUse_ShootBack_1", true, {}, {"BackShot"}},
        {"PlayerUse_ShootFront_1", false, {"USE_CARD_PLAYER"}, {"FrontShot"}},
        {"PlayerUse_ShootMulti_2", false, {"USE_CARD_PLAYER"}, {"MultiShot"}},
        {"PlayerUse_ExtraLife_1", false, {"USE_CARD_PLAYER", "REVIVE_COUNT_INCREASE"}, {}},
        {"PlayerUse_ExtraLife_1", true, {"REVIVE_COUNT_INCREASE"}, {}},
        {"PlayerUse_IncCardGauge_1", false, {"USE_CARD_PLAYER"}, {}},
        {"PlayerUse_12_1", false, {"USE_CARD_PLAYER"}, {}},
        {"PlayerUse_12_1", true, {}, {}},
        {"MinionGen_Warrior_2", false, {"SPAWN_MINION"}, {"InstantiateMinion(0)", "InstantiateMinion(0)"}},
        {"MinionGen_Archer_1", true, {"SPAWN_MINION"}, {"InstantiateMinion(1)"}},
        {"MinionGen_Revive_1", true, {}, {"ReviveAllMinions"}},
        {"MinionUp_AttackSpeed_0.1", false, {"USE_CARD_MINION"}, {"UpgradeMinion(2) 0.1"}},
        {"MinionUp_AttackSpeed_0.1", true, {}, {"UpgradeMinion(2) 0.1"}},
        {"MinionUse_Max_2.9", false, {"USE_CARD_MINION", "MINION_COUNT_INCREASE"}, {}},
        {"MinionUse_Max_1", true, {"MINION_COUNT_INCREASE"}, {}},
        {"MinionUse_Heal_0.5", false, {"USE_CARD_MINION"}, {"HealAllMinions 0.5"}},
        {"MinionUse_Heal_0.5", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.fromSaveData ? " replayed" : " played"));
        // Starts each case from an empty state, which is why the row is loaded and the keys are
        // recorded again after it.
        Forget();
        events.clear();
        LoadCards({CardRow(1, "CARD_HERO_HEAL_1", c.code)});
        for (const char* key : {"USE_CARD_PLAYER", "USE_CARD_MINION", "SPAWN_MINION", "MINION_COUNT_INCREASE",
                                "REVIVE_COUNT_INCREASE"})
            Record(key);
        // Made anew for each case, so its call list holds only what this card did, and it has to
        // exist before the card is used.
        RecordingTarget target;
        CardPtr card = CardDatabase::Instance().GetCardById(IdText(1));
        ASSERT_TRUE(card);
        card->Use(c.fromSaveData);
        EXPECT_EQ(Keys(), c.keys);
        EXPECT_EQ(target.calls, c.calls);
        for (auto& e : events) {
            if (e.key == "USE_CARD_PLAYER" || e.key == "USE_CARD_MINION") {
                EXPECT_EQ(e.value.AsText(), card->Name);
            }
            if (e.key == "MINION_COUNT_INCREASE") {
                // The fraction is dropped, not rounded: 2.9 raises the limit by 2.
                EXPECT_EQ(e.value.AsInt(), std::string(c.code) == "MinionUse_Max_2.9" ? 2 : 1);
            }
            if (e.key == "SPAWN_MINION") {
                // One event carries the whole count. MinionGen_Warrior_2 sends a single
                // SPAWN_MINION with 2, although the target is called twice.
                EXPECT_EQ(e.value.AsInt(), dynamic_cast<MinionGenCard&>(*card).m_Count);
            }
        }
    }
}

TEST_F(CardEffectTest, ShotFlagsAndGoldRatioAreSetNotAdded) {
    LoadCards({CardRow(1, "A_1", "PlayerUse_IncGold_1"), CardRow(2, "B_1", "PlayerUse_Piercing_1"),
               CardRow(3, "C_1", "PlayerUse_HeadShot_1"), CardRow(4, "D_1", "PlayerUse_Vampire_1"),
               CardRow(5, "E_1", "PlayerUse_Bounce_1"), CardRow(6, "F_1", "PlayerUse_Guide_1")});
    RecordingTarget target;
    // A starting value other than zero, so that adding to it and setting it give different
    // results.
    target.special.AdditionalGoldRatio = 0.2f;
    // Odd rows are played and even rows replayed, so the flags prove both paths: piercing, vampire
    // and guide are set by a replay, head shot and bounce by a play.
    for (int i = 1; i <= 6; ++i) CardDatabase::Instance().GetCardById(IdText(i))->Use(i % 2 == 0);
    // The second use of the gold card. The ratio must end at exactly 0.5, with neither the initial
    // 0.2 nor the first use added in.
    CardDatabase::Instance().GetCardById(IdText(1))->Use(true);
    EXPECT_FLOAT_EQ(target.special.AdditionalGoldRatio, 0.5f);
    EXPECT_TRUE(target.special.UsePiercing && target.special.UseHeadShotAttack && target.special.UseVampire &&
                target.special.UseBounce && target.special.UseGuide);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "기획 변경으로 인해 없어진 카드 사용") == false);
}

TEST_F(CardEffectTest, SummonCardsAreAvailableOnlyBelowTheMinionLimitReviveAlways) {
    LoadCards({CardRow(1, "A_1", "MinionGen_Warrior_1"), CardRow(2, "B_1", "MinionGen_Revive_1"),
               CardRow(3, "C_1", "PlayerUse_Heal_0.3")});
    RecordingTarget target;
    auto& db = CardDatabase::Instance();
    // Stands for a full set of minions. The summon is refused, while the revive card, though of
    // the same kind, and the heal card do not depend on it.
    target.instantiatable = false;
    EXPECT_FALSE(db.GetCardById(IdText(1))->IsAvailable());
    EXPECT_TRUE(db.GetCardById(IdText(2))->IsAvailable());
    EXPECT_TRUE(db.GetCardById(IdText(3))->IsAvailable());
    // Flipping the flag is enough to make the summon available, without loading the rows again, so
    // the limit is read from the target and not stored with the row.
    target.instantiatable = true;
    EXPECT_TRUE(db.GetCardById(IdText(1))->IsAvailable());
}

}  // namespace
