/*
 * Runs the allied minions through the battle manager: creation, saved text, death and return by
 * stage, upgrades, dodges and borrowed pool effects. The fixture installs the templates, a test
 * builds its battle with the tile strip and stage manager, and minions then appear below the ally
 * pool. Their start hooks run on a later frame, so tests step before they read what those hooks
 * set. The manager's record for each kind is shared state: upgrades are written into it and new
 * minions start from it. Chance is pinned by a random source that replaces the global one for the
 * length of a scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "battle/actors/HeroTemplates.h"
#include "battle/actors/MinionActor.h"
#include "battle/actors/MinionRegenIcon.h"
#include "battle/actors/MinionTemplates.h"
#include "battle/combat/MagicCast.h"
#include "battle/stage/StageManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Random.h"
#include "engine/ui/Graphic.h"
#include "foundation/ObjectPool.h"
#include "playerdata/InventoryDatabase.h"
#include "tests/battle/actors/BattleActorsFixture.h"

namespace {

using actor_testing::BattleActorsTest;

// Answers every probability draw with a fixed value.
class FixedDraws : public engine::IRandomSource {
public:
    // The source is installed by raw pointer, so the destructor withdraws it before the object is
    // gone. A braced scope in a test therefore limits which draws are fixed.
    explicit FixedDraws(float v) : value(v) { engine::Random::SetSource(this); }
    ~FixedDraws() override { engine::Random::SetSource(nullptr); }
    float value;
    // Whole-number draws ignore the value and take the lowest choice; only the float draws are
    // steered.
    int Range(int minInclusive, int) override { return minInclusive; }
    // Linear between the ends: a value of 0.3 turns the range 10 to 20 into 13.
    float Range(float a, float b) override { return a + (b - a) * value; }
    float Value() override { return value; }
};

class MinionTest : public BattleActorsTest {
protected:
    void SetUp() override {
        BattleActorsTest::SetUp();
        InventoryDatabase::ResetForTests();
        // The minion items' numbers follow the main gear, whose models the item tables name.
        EnsureEquipmentTemplates();
        EnsureMinionTemplates();
    }
    // Templates and inventory are cleared before the base fixture goes down, the reverse of the
    // order in SetUp.
    void TearDown() override {
        engine::TemplateRegistry::Instance().Clear();
        InventoryDatabase::ResetForTests();
        BattleActorsTest::TearDown();
    }
    // Separate from SetUp so that one test can build several battles in turn. The strip is given
    // to the manager before there are any minions, because each of them gets a tile in it.
    void MakeBattleWithStrip() {
        MakeBattle();
        strip = &Scene().CreateObject("Strip");
        manager->m_MinionRegenProgress = strip;
        stage = Scene().CreateObject("StageManager").AddComponent<StageManager>();
    }
    // Inactive minions are included, since a dead one is put away but still belongs to the battle.
    // Those already marked for destruction are left out, as they can stay in the hierarchy until a
    // frame has run. Tests index the result, so its hierarchy order matters.
    std::vector<MinionActor*> Minions() {
        std::vector<MinionActor*> out;
        for (MinionActor* m : manager->m_AllyPool->GetComponentsInChildren<MinionActor>(true))
            if (!m->Owner().IsDestroying()) out.push_back(m);
        return out;
    }
    // Gives null when the manager makes no object. The scene owns the minion, so the pointer is
    // only borrowed.
    MinionActor* Make(MinionUnitType type, bool main) {
        engine::SceneObject* o = manager->InstantiateMinion(type, main);
        return o ? o->GetComponent<MinionActor>() : nullptr;
    }
    // The ids are read from the inventory instead of being written out, so saved texts built from
    // them match whichever items are the main ones.
    std::string WarriorId() { return InventoryDatabase::Instance().ReadMainWarrior()->Id; }
    std::string ArcherId() { return InventoryDatabase::Instance().ReadMainArcher()->Id; }

    engine::SceneObject* strip = nullptr;
    StageManager* stage = nullptr;
};

TEST_F(MinionTest, TheRunStartsWithItsMainMinionsLargerStrongerAndRinged) {
    struct Case {
        bool legend;
        std::vector<MinionUnitType> kinds;
    };
    // A legend run doubles each kind and keeps the warriors first; the kinds are compared by index
    // below.
    const Case cases[] = {{false, {MinionUnitType::Warrior, MinionUnitType::Archer}},
                          {true, {MinionUnitType::Warrior, MinionUnitType::Warrior, MinionUnitType::Archer, MinionUnitType::Archer}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend ? "legend" : "normal");
        MakeBattleWithStrip();
        // Recording starts before the load so that no count event is missed. The last one has to
        // carry the final number, 2 or 4.
        Record({"MINION_COUNT_UPDATE"});
        hero->LoadMainMinion(c.legend);
        Step();
        Step();
        std::vector<MinionActor*> minions = Minions();
        ASSERT_EQ(minions.size(), c.kinds.size());
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().value.AsIntPair().first, int(c.kinds.size()));
        EXPECT_EQ(strip->Children().size(), c.kinds.size()) << "one tile each";
        for (size_t i = 0; i < minions.size(); ++i) {
            MinionActor* m = minions[i];
            EXPECT_EQ(m->UnitType, c.kinds[i]);
            EXPECT_TRUE(m->IsMainMinion());
            EXPECT_EQ(m->GetTransform().LocalScale(), glm::vec3(1.15f));
            EXPECT_TRUE(m->m_MainMinionParticle->ActiveSelf()) << "the aura shows a frame later";
            EXPECT_TRUE(m->m_WeaponByLevel[2]->ActiveSelf());
            EXPECT_FALSE(m->m_WeaponByLevel[0]->ActiveSelf());
            EXPECT_TRUE(m->m_ArmorByLevel[2]->ActiveSelf());
            // A main minion starts with a power bonus of 0.7, so its damage is the original times
            // 1 + 0.7.
            EXPECT_NEAR(m->GetInfo().Damage, m->m_OriginalInfo.Damage * 1.7f, 1e-3f);
            EXPECT_GT(m->m_OriginalInfo.Damage, 0.f) << "the item wrote its numbers into the template";
            EXPECT_EQ(m->ActorType(), Actor::Type::MINION);
            EXPECT_EQ(m->DeadStage(), -1);
        }
        // The whole battle is taken down and a frame is run, so the next case finds no minions,
        // tiles or managers of this one.
        engine::Destroy(manager->m_AllyPool.Get());
        engine::Destroy(manager->m_EnemyPool.Get());
        engine::Destroy(&manager->Owner());
        engine::Destroy(strip);
        engine::Destroy(&stage->Owner());
        Step();
        events.clear();
    }
}

TEST_F(MinionTest, PlayDataTextUsesAPointWhateverTheLocale) {
    MakeBattleWithStrip();
    MinionActor* archer = Make(MinionUnitType::Archer, true);
    ASSERT_NE(archer, nullptr);
    Step();
    EXPECT_EQ(archer->GetPlayDataString(), ArcherId() + ",True,1,-1");
    // A ratio with a fraction is needed to show the decimal sign. A comma there would also split
    // the comma-separated record into five fields instead of four.
    archer->GetInfo().Health = archer->GetInfo().MaxHealth * 0.75f;
    // The call returns the locale it replaces, which is kept so that it can be put back once the
    // text is made.
    std::locale old = std::locale::global(std::locale::classic());
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        // The machine has no decimal-comma locale; the classic one still checks the form.
    }
    // Made while the other locale is active, but compared only after the old one is back, so a
    // failed check leaves no foreign locale behind.
    std::string text = archer->GetPlayDataString();
    std::locale::global(old);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, ArcherId() + ",True,0.75,-1");
    // Zero divided by zero is NaN in floating point, which would otherwise be written into the
    // saved text.
    EXPECT_EQ(MinionActor::FormatRatio(0.f / 0.f), "0") << "never a non-finite ratio";
    EXPECT_EQ(MinionActor::FormatRatio(1.f / 3.f), "0.3333333");
}

TEST_F(MinionTest, SavedMinionsComeBackByTheirRules) {
    MakeBattleWithStrip();
    stage->m_MinorStage = 5;
    const std::string w = WarriorId(), a = ArcherId();
    // The fields are item id, main flag, health ratio and dead stage, where -1 means alive. Four
    // of the ten entries are skipped, so six minions remain: the first five entries become 0 to 4
    // and the last one becomes 5.
    const std::vector<std::string> saved = {
        w + ",False,0.5,0",    // alive (0 after a revive of all)
        a + ",false,1,-1",     // alive
        w + ",False,1,4",      // dead non-main: back from stage 7
        a + ",TRUE,1,4",       // dead main: alive at 10 %
        w + ",True,0.25,-1,x", // more fields: the first four count
        "only-one-field",      // skipped
        w + ",True,1",         // three fields: skipped
        "no-such-id,True,1,-1",  // unknown id: skipped
        w + ",True,1.5e,-1",   // bad number: skipped
        a + ",True,7,-1",      // ratio clamped to 1
    };
    manager->SpawnMinionsFromPlayData(saved);
    Step();  // the start hooks run after the restore
    Step();
    std::vector<MinionActor*> m = Minions();
    ASSERT_EQ(m.size(), 6u);
    EXPECT_FALSE(m[0]->IsDead());
    EXPECT_NEAR(m[0]->GetInfo().Health / m[0]->GetInfo().MaxHealth, 0.5f, 1e-3f);
    EXPECT_FALSE(m[0]->IsMainMinion());
    EXPECT_EQ(m[1]->UnitType, MinionUnitType::Archer);
    EXPECT_FALSE(m[1]->IsDead());
    EXPECT_TRUE(m[2]->IsDead());
    EXPECT_EQ(m[2]->DeadStage(), 4) << "the start hook keeps a restored dead stage";
    EXPECT_FALSE(m[2]->Owner().ActiveSelf());
    EXPECT_TRUE(m[3]->IsMainMinion()) << "the flag reads in any case";
    EXPECT_FALSE(m[3]->IsDead());
    // The saved ratio of 1 does not count here: a main minion saved as dead comes back with a
    // tenth of its health.
    EXPECT_NEAR(m[3]->GetInfo().Health / m[3]->GetInfo().MaxHealth, 0.1f, 1e-3f);
    EXPECT_NEAR(m[4]->GetInfo().Health / m[4]->GetInfo().MaxHealth, 0.25f, 1e-3f);
    EXPECT_NEAR(m[5]->GetInfo().Health / m[5]->GetInfo().MaxHealth, 1.f, 1e-3f);

    // Dead since stage 4, the non-main minion is due at 4 + 3 = 7, so 6 must leave it alone and 7
    // must bring it back.
    manager->ResetAllyMinionsPosition(6);
    EXPECT_TRUE(m[2]->IsDead()) << "stage 6: not yet";
    manager->ResetAllyMinionsPosition(7);
    EXPECT_FALSE(m[2]->IsDead());
    EXPECT_TRUE(m[2]->Owner().ActiveSelf());
    EXPECT_EQ(m[2]->DeadStage(), -1);

    // The saved list holds the active minions in hierarchy order.
    std::vector<std::string> written = manager->GetAllMinionsPlayDataString();
    ASSERT_EQ(written.size(), 6u);
    // This entry was read with a dead stage of 0 and is written with -1, so both forms of alive
    // end up as one.
    EXPECT_EQ(written[0], w + ",False,0.5,-1");
}

TEST_F(MinionTest, TheOldTwoFieldFormReloadsTheMainMinionsFirst) {
    MakeBattleWithStrip();
    // These records hold only a ratio and a dead stage, with no id or main flag to tell which
    // minion was meant. The two main minions come first, and two more bring the number to four.
    manager->SpawnMinionsFromPlayData({"0.5,-1", "1,-1"});
    Step();
    std::vector<MinionActor*> m = Minions();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_TRUE(m[0]->IsMainMinion());
    EXPECT_TRUE(m[1]->IsMainMinion());
    EXPECT_EQ(m[2]->UnitType, MinionUnitType::Archer);
    EXPECT_FALSE(m[2]->IsMainMinion());
}

TEST_F(MinionTest, ADeadMinionCountsDownItsTileAndRevivesThreeStagesLater) {
    MakeBattleWithStrip();
    stage->m_MinorStage = 5;
    MinionActor* w = Make(MinionUnitType::Warrior, false);
    MinionActor* main = Make(MinionUnitType::Archer, true);
    Step();
    // Tiles follow the order of creation, so the first one belongs to the warrior.
    auto* tile = strip->Children()[0]->GetComponent<MinionRegenIcon>();
    w->Kill();
    main->Kill();
    // Killed at stage 5, the warrior is due at 8. Its tile counts 3 stages with an empty bar, then
    // 2 at stage 6 with the bar at (3 - 2) / 3.
    EXPECT_EQ(w->DeadStage(), 5);
    EXPECT_EQ(tile->m_RemainStageText->text(), "3");
    EXPECT_TRUE(tile->m_RemainStageText->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(tile->m_Progress->fillAmount(), 0.f);
    EXPECT_NE(tile->m_Icon->color(), engine::Color::White());
    StepSeconds(3.2f);
    EXPECT_FALSE(w->Owner().ActiveSelf()) << "put away 3 s after its death";
    manager->ResetAllyMinionsPosition(6);
    EXPECT_EQ(tile->m_RemainStageText->text(), "2");
    EXPECT_NEAR(tile->m_Progress->fillAmount(), 1.f / 3.f, 1e-5f);
    EXPECT_FALSE(main->IsDead()) << "a main minion is back at the next stage";
    manager->ResetAllyMinionsPosition(7);
    EXPECT_TRUE(w->IsDead());
    manager->ResetAllyMinionsPosition(8);
    EXPECT_FALSE(w->IsDead());
    EXPECT_FLOAT_EQ(w->GetInfo().Health, w->GetInfo().MaxHealth);
    EXPECT_EQ(tile->m_Icon->color(), engine::Color::White());
    EXPECT_FALSE(tile->m_RemainStageText->Owner().ActiveSelf());
}

TEST_F(MinionTest, UpgradeCardsChangeTheKindRecordsAndEveryMinion) {
    MakeBattleWithStrip();
    MinionActor* w = Make(MinionUnitType::Warrior, false);
    MinionActor* mainW = Make(MinionUnitType::Warrior, true);
    MinionActor* a = Make(MinionUnitType::Archer, false);
    Step();
    // This option names no kind, so it reaches both: the warrior record shows it here, and the
    // archer made at the end starts with it.
    manager->UpgradeMinion(MinionUpgradeOption::AttackSpeed, 0.1f);
    EXPECT_FLOAT_EQ(manager->m_WarriorMinionStat.PowerUpRatio, 0.1f);
    EXPECT_FLOAT_EQ(manager->m_ArcherMinionStat.AttackSpeedRatio, 0.f) << "attack speed raises the power";
    manager->UpgradeMinion(MinionUpgradeOption::WarriorWeaponLevelUp, 0.2f);
    EXPECT_EQ(w->stat.WeaponLevel, 1);
    EXPECT_TRUE(w->m_WeaponByLevel[1]->ActiveSelf());
    EXPECT_EQ(mainW->stat.WeaponLevel, 2) << "a main minion keeps its looks";
    // The main minion's own 0.7 plus the two cards' 0.1 and 0.2. The ordinary warrior has only the
    // cards, hence the factor of 1.3 below.
    EXPECT_NEAR(mainW->stat.PowerUpRatio, 0.7f + 0.3f, 1e-5f);
    EXPECT_EQ(a->stat.WeaponLevel, 0);
    EXPECT_NEAR(w->GetInfo().Damage, w->m_OriginalInfo.Damage * 1.3f, 1e-3f);
    w->Kill();
    manager->UpgradeMinion(MinionUpgradeOption::SuperShield, 0);
    EXPECT_TRUE(w->stat.WarrirUseSuperShield) << "dead minions in the lists are upgraded too";
    // A level past the looks warns and keeps the look.
    w->UpgradeWeapon(3);
    EXPECT_TRUE(w->m_WeaponByLevel[1]->ActiveSelf());
    // A new minion starts from the kind's record.
    MinionActor* later = Make(MinionUnitType::Archer, false);
    // It is 0.1 and not 0.3, because the second card was for warriors alone.
    EXPECT_NEAR(later->stat.PowerUpRatio, 0.1f, 1e-5f);
}

TEST_F(MinionTest, DamageDodgesByChanceAndEnemyCastsHitAsRangedEnemyBlows) {
    MakeBattleWithStrip();
    MinionActor* w = Make(MinionUnitType::Warrior, false);
    Step();
    const float full = w->GetInfo().Health;
    {
        FixedDraws draws(0.05f);  // below 0.1: the default dodge
        w->Damaged(20, 0, 0, Actor::Type::ENEMY, true);
        EXPECT_FLOAT_EQ(w->GetInfo().Health, full);
    }
    {
        FixedDraws draws(0.3f);  // above 0.1, below the super shield's 0.5
        // This blow and the next one use the same draw of 0.3. It lands against a chance of 0.1
        // and is dodged against 0.5, so the shield flag alone makes the difference.
        w->Damaged(20, 0, 0, Actor::Type::ENEMY, true);
        EXPECT_LT(w->GetInfo().Health, full);
        float now = w->GetInfo().Health;
        w->stat.WarrirUseSuperShield = true;
        w->Damaged(20, 0, 0, Actor::Type::ENEMY, true);
        EXPECT_FLOAT_EQ(w->GetInfo().Health, now) << "the super shield dodges half";
        // The test set only the flag, so the blow itself raised the stored chance.
        EXPECT_FLOAT_EQ(w->stat.DodgeProbability, 0.5f);
    }
    // A cast by overlap (boss stages make minions triggers).
    auto& castObj = Scene().CreateObject("Shot");
    castObj.SetLayer(engine::Layers::NameToLayer("EnemyAttack"));
    auto* collider = castObj.AddComponent<engine::CircleCollider>();
    auto* cast = castObj.AddComponent<MagicCast>();
    cast->Damage = 30;
    w->stat.WarrirUseSuperShield = false;
    // Clearing the flag does not by itself lower the chance stored earlier, so it is set to 0 as
    // well. Together with the high draw below this rules out a dodge.
    w->stat.DodgeProbability = 0;
    float before = w->GetInfo().Health;
    {
        FixedDraws draws(0.9f);
        w->OnOverlapBegin(*collider);
    }
    EXPECT_LT(w->GetInfo().Health, before);
    // Stat points once: a second Initialize adds nothing.
    float max = w->m_OriginalInfo.MaxHealth;
    w->Initialize();
    EXPECT_FLOAT_EQ(w->m_OriginalInfo.MaxHealth, max);
}

TEST_F(MinionTest, ADodgeSlidesBackInvincibleAndReturnsToItsMode) {
    MakeBattleWithStrip();
    // Switched before the minion exists, so the new one has to take over the manager's current
    // mode when it starts.
    manager->SwitchAllMinionNonBattle(true);
    MinionActor* w = Make(MinionUnitType::Warrior, false);
    Step();
    EXPECT_EQ(w->Target(), hero) << "outside battle it follows the hero";
    // Three local units behind the minion, worked out before the broadcast because the dodge may
    // change where it stands or faces.
    glm::vec3 back = w->GetTransform().TransformPoint({0, 0, -3});
    EventManager::Instance().Broadcast("PLAYER_SKILL_DODGE_ALL");
    EXPECT_EQ(w->state(), Actor::State::DODGE);
    EXPECT_EQ(w->m_PatrolPosition, back);
    EXPECT_FLOAT_EQ(w->GetInfo().MoveSpeedRate, 3.f);
    EXPECT_TRUE(w->IsInvincible());
    ASSERT_TRUE(w->m_MoveToPostionFinishCallback);
    // Calling the arrival callback by hand stands in for the slide, so the return to normal is
    // checked without any walking.
    w->m_MoveToPostionFinishCallback();
    EXPECT_EQ(w->state(), Actor::State::IDLE);
    EXPECT_EQ(w->Target(), hero);
    EXPECT_FLOAT_EQ(w->GetInfo().MoveSpeedRate, 1.f);
}

TEST_F(MinionTest, AnEnemysOpponentsFollowMinionsComingAndGoingWithinAFrame) {
    MakeBattleWithStrip();
    EnemyActor* enemy = AddEnemy({3, 0, 0});
    Step();
    // Asks the enemy again on each call, so a change shows up as soon as the enemy's own list
    // reflects it.
    auto has = [&](Actor* a) {
        const std::vector<Actor*>& list = enemy->GetOpponents();
        return std::find(list.begin(), list.end(), a) != list.end();
    };
    EXPECT_TRUE(has(hero));
    EXPECT_EQ(enemy->GetOpponents().size(), 1u) << "the hero's own parts hold no fighters";
    // No frame runs between the changes: each shows at once.
    MinionActor* w = Make(MinionUnitType::Warrior, false);
    EXPECT_TRUE(has(w)) << "a minion one level down, under the minion root";
    w->Owner().SetActive(false);
    EXPECT_FALSE(has(w));
    w->Owner().SetActive(true);
    EXPECT_TRUE(has(w));
    // Switching off the root leaves the minion's own flag on, so the list has to respect inactive
    // parents as well as the minion itself.
    manager->m_MinionRoot->SetActive(false);
    EXPECT_FALSE(has(w));
    manager->m_MinionRoot->SetActive(true);
    // The root is active again by now, so only the destruction can explain the absence. Unlike the
    // switches above, it is given a frame to take effect.
    engine::Destroy(&w->Owner());
    Step();
    EXPECT_EQ(enemy->GetOpponents().size(), 1u) << "a destroyed minion is gone";
}

TEST_F(MinionTest, TheBorrowedSparkleGoesBackAfterItsTimeOrWhenItsMinionDiesOrGoes) {
    MakeBattleWithStrip();
    AddMinionInvincibilityPool(Scene());
    ObjectPool* pool = ObjectPool::Instance();
    ASSERT_NE(pool, nullptr);
    // The template object is the key under which the pool counts its waiting copies.
    engine::SceneObject* sparkle = &MinionInvincibilityTemplate();
    // Taken before anything is lent. Later checks are relative to it, so the pool's size can
    // change freely.
    const size_t full = pool->WaitingCount(sparkle);
    ASSERT_GT(full, 0u);
    MinionActor* w = Make(MinionUnitType::Warrior, false);
    MinionActor* a = Make(MinionUnitType::Archer, false);
    Step();
    // The dodge's heal shows the sparkle for 2 s without invincibility.
    manager->HealAllMinionByRatio(0.5f);
    EXPECT_EQ(w->BorrowedSparkleCount(), 1u);
    // One copy for each of the two minions.
    EXPECT_EQ(pool->WaitingCount(sparkle), full - 2);
    EXPECT_FALSE(w->IsInvincible());
    StepSeconds(2.2f);
    EXPECT_EQ(w->BorrowedSparkleCount(), 0u);
    EXPECT_EQ(pool->WaitingCount(sparkle), full) << "back after 2 + 0.1 s";
    // A death or a removal mid-wait stops the return's routine: the copies come back anyway.
    manager->HealAllMinionByRatio(0.5f);
    // These references can be tested after their object is destroyed, which a raw pointer cannot,
    // so the check below can tell whether the copy survived.
    std::vector<engine::Ref<engine::SceneObject>> lent;
    // A lent copy hangs under its minion, where it is recognised by the template's name.
    for (auto& child : w->Owner().Children())
        if (child->Name() == sparkle->Name()) lent.emplace_back(child.get());
    ASSERT_EQ(lent.size(), 1u);
    w->Dead(Actor::Type::ENEMY);
    EXPECT_EQ(w->BorrowedSparkleCount(), 0u);
    // The warrior died and the archer is removed outright, so both ways of cutting the wait short
    // are covered. The frame lets the removal finish.
    engine::Destroy(&a->Owner());
    Step();
    EXPECT_EQ(pool->WaitingCount(sparkle), full);
    ASSERT_TRUE(lent[0]) << "the copy outlives its minion";
    // Back under the pool and switched off, the copy is ready to be lent again and no longer
    // shares the fate of its minion.
    EXPECT_EQ(lent[0]->Parent(), &pool->Owner());
    EXPECT_FALSE(lent[0]->ActiveSelf());
    // The dodge: invincible for 3 s with two sparkles.
    MinionActor* b = Make(MinionUnitType::Archer, false);
    Step();
    EventManager::Instance().Broadcast("PLAYER_SKILL_DODGE_ALL");
    EXPECT_EQ(b->BorrowedSparkleCount(), 2u);
    EXPECT_TRUE(b->IsInvincible());
    // Slightly more than the 3 s of the dodge, so both sparkles have had time to return and the
    // count is full again.
    StepSeconds(3.2f);
    EXPECT_EQ(pool->WaitingCount(sparkle), full);
}

}  // namespace
