// Every enemy kind and boss the stage rows name has its own template: one fighter, the stage-1
// row's numbers, a look no other kind shares, and a shot for the ranged ones.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "battle/actors/FighterBody.h"
#include "battle/actors/HeroTemplates.h"
#include "battle/combat/CastBuilder.h"
#include "battle/enemies/EnemyActor.h"
#include "battle/enemies/EnemyBatActor.h"
#include "battle/enemies/EnemyDNKnightActor.h"
#include "battle/enemies/EnemyDaggerActor.h"
#include "battle/enemies/EnemyGhostActor.h"
#include "battle/enemies/EnemyGoblinActor.h"
#include "battle/enemies/EnemyGuardActor.h"
#include "battle/enemies/EnemyPlainKinds.h"
#include "battle/enemies/EnemyWolfActor.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "battle/enemies/EnemyTemplate.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Assets.h"
#include <nlohmann/json.hpp>
#include "engine/nav/NavAgent.h"
#include "engine/render/SpriteRenderer.h"
#include "playerdata/StageUnitDatabase.h"
#include "tables/E_AllStageActorData.h"
#include "tables/E_EnemyInfo.h"
#include "tables/E_StageActorData.h"

using namespace engine;

namespace {

// Reads the enemy rows of the first stage from the StageActorData table. The vector is returned by
// value, but its elements still point at the table's own row objects, so they are to be read and
// not freed. The lookup expects the table, its row and at least one stage to be there, because
// front() on an empty list is undefined.
std::vector<E_EnemyInfo*> StageOneRows() {
    DbTable* table = TableDatabase::Instance().TableByName("StageActorData");
    auto* data = EntityCast<E_StageActorData>(table->RowById(EntityId::FromText(StageUnitDatabase::kStageActorDataId)));
    return *(*data->f_AllStageActorData()).front()->f_EnemyInfo();
}

TEST(EnemyKinds, EveryRowKindHasItsOwnTemplateWithTheRowsNumbers) {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    // The registry is one instance shared by every test in the process. A failed ASSERT returns at
    // once and skips the Clear at the end, so each test also clears at its start rather than rely
    // on the one before it.
    registry.Clear();
    EnemyTemplate::RegisterPlainKinds();
    const std::vector<E_EnemyInfo*> rows = StageOneRows();
    // Without a minimum count, an empty or shortened table would let the loop below pass having
    // checked little or nothing.
    ASSERT_GE(rows.size(), 24u);
    std::set<std::tuple<std::string, std::string, std::string>> looks;
    for (E_EnemyInfo* row : rows) {
        const std::string kind = row->f_prefab().name;
        SCOPED_TRACE(kind);
        // This has to be an ASSERT, since the next step dereferences the result of Get.
        ASSERT_TRUE(registry.Has(kind));
        SceneObject& tpl = *registry.Get(kind);
        ASSERT_EQ(tpl.GetComponentsInChildren<EnemyActor>(true).size(), 1u);
        EnemyActor& enemy = *tpl.GetComponent<EnemyActor>();
        EXPECT_EQ(enemy.m_ActorType, Actor::Type::ENEMY);
        EXPECT_EQ(tpl.Tag(), "Enemy");
        // The stage-1 numbers must match to within float rounding: a template tuned by hand away
        // from its row fails here.
        EXPECT_FLOAT_EQ(enemy.m_Info.MaxHealth, row->f_health());
        EXPECT_FLOAT_EQ(enemy.m_Info.Damage, row->f_damage());
        EXPECT_FLOAT_EQ(enemy.m_Info.AttackRange, row->f_attackRange());
        // The stage's share of its stage-1 totals (550 health, 55 damage) gives the row back.
        EXPECT_NEAR(enemy.m_HealthWeight * 550.f, row->f_health(), 1e-3f);
        // For example, a damage weight of 0.1 stands for a row damage of 5.5. The tolerance is
        // absolute because a stored share may not multiply back to exactly the row's number.
        EXPECT_NEAR(enemy.m_DamageWeight * 55.f, row->f_damage(), 1e-3f);
        // rfind with position 0 matches only at the very start, so this is a prefix test:
        // "BossGolem1" counts as a boss, while a name such as "EnemyDNKnightBoss" would not.
        EXPECT_EQ(enemy.m_IsBoss, kind.rfind("Boss", 0) == 0);
        // Ranged kinds shoot through a builder; melee kinds strike by contact.
        const bool shoots = enemy.m_MagicCastPrefab.Get() != nullptr;
        if (enemy.m_IsBoss) {
            // Bosses throw casts of their own (punches, meteors) beside or instead of a shot.
            if (shoots) {
                EXPECT_NE(tpl.GetComponent<CastBuilder>(), nullptr);
            }
        } else {
            // The equality works in both directions: an ordinary kind with a shot needs a builder,
            // and one without a shot must not carry a builder. Bosses are held only to the first
            // half.
            EXPECT_EQ(shoots, tpl.GetComponent<CastBuilder>() != nullptr);
            // The practice target hurts nobody at all.
            EXPECT_EQ(enemy.m_AttackByCollision, !shoots && kind != "EnemyTarget");
        }
        // The comparison is strict, so a kind with a range of exactly 5 may still be melee.
        if (!enemy.m_IsBoss && row->f_attackRange() > 5.f) {
            EXPECT_TRUE(shoots);
        }
        // Fliers go without an agent; walkers walk at the row's speed.
        if (!enemy.m_IsFlyingUnit && row->f_moveSpeed() > 0) {
            auto* agent = tpl.GetComponent<NavAgent>();
            ASSERT_NE(agent, nullptr);
            EXPECT_FLOAT_EQ(agent->speed(), row->f_moveSpeed());
        }
        FighterLook* look = tpl.GetComponent<FighterLook>();
        ASSERT_NE(look, nullptr);
        SpriteRenderer* body = look->m_Body.Get();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->m_Label.size(), 2u);
        // insert reports false in second when the same triple is already in the set. Two kinds may
        // share a sprite and a pattern as long as their letters differ. A kind listed twice in the
        // rows would also fail here, as it would meet its own look.
        EXPECT_TRUE(looks.insert({body->m_Sprite, body->m_Pattern, body->m_Label}).second) << "look shared";
        // Two letters about 13 pixels high or more on a 540 x 960 window (46 pixels a unit), so even
        // the small kinds read apart.
        EXPECT_GE(body->m_LabelSize * 46.f, 12.5f) << "letters too small to read";
        // Only the width is compared. Bosses start at 2 units and other kinds end at 1.3, which
        // leaves a gap that keeps the two groups apart at a glance.
        const float size = body->m_Size.x;
        if (enemy.m_IsBoss) {
            EXPECT_GE(size, 2.f);
        } else {
            EXPECT_LE(size, 1.3f);
        }
    }
    // These three get a shorter check: registered, carrying an actor, and legible. Their looks are
    // not put in the set, so they may resemble another kind. On the legibility limit, a label size
    // of 0.28 gives 12.88 pixels and passes, while 0.27 gives 12.42 and fails.
    for (const char* extra : {"EnemyBatChild", "EnemyGhostChild", "EnemyDNKnightBoss"}) {
        SCOPED_TRACE(extra);
        ASSERT_TRUE(registry.Has(extra));
        EXPECT_NE(registry.Get(extra)->GetComponent<EnemyActor>(), nullptr);
        FighterLook* look = registry.Get(extra)->GetComponent<FighterLook>();
        ASSERT_TRUE(look && look->m_Body.Get());
        EXPECT_GE(look->m_Body.Get()->m_LabelSize * 46.f, 12.5f) << "letters too small to read";
    }
    registry.Clear();
}

// Boss stages are not rescaled: every template a boss loader names is made on demand with the
// numbers of its own major stage's row.
TEST(EnemyKinds, EveryLoaderNamesAKindWithItsMajorStagesNumbers) {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    registry.Clear();
    EnemyTemplate::RegisterPlainKinds();
    auto text = Assets::LoadText("data/stage_tuning.json");
    ASSERT_TRUE(text);
    nlohmann::json doc = nlohmann::json::parse(*text);
    DbTable* table = TableDatabase::Instance().TableByName("StageActorData");
    auto* data = EntityCast<E_StageActorData>(table->RowById(EntityId::FromText(StageUnitDatabase::kStageActorDataId)));
    const std::vector<E_AllStageActorData*>& stages = *data->f_AllStageActorData();
    int named = 0;
    // Both modes read the same stage table by major number. Majors count from 1 while the arrays
    // count from 0, hence the major - 1 in both lookups.
    for (const char* mode : {"normal", "legend"})
        for (size_t major = 1; major <= doc[mode].size(); ++major)
            for (const nlohmann::json& loader : doc[mode][major - 1]["m_BossLoader"])
                for (const char* field : {"m_StageEnemy", "m_StageEnemy1", "m_StageEnemy2"}) {
                    // A loader may name fewer than three enemies, so an absent field is skipped
                    // and not counted.
                    if (!loader.contains(field)) continue;
                    const std::string name = loader[field].get<std::string>();
                    SCOPED_TRACE(name);
                    SceneObject* tpl = EnemyTemplate::MakeNamedVariant(name);
                    ASSERT_NE(tpl, nullptr);
                    // A second request must hand back the same object, not build another copy
                    // under the same name.
                    EXPECT_EQ(EnemyTemplate::MakeNamedVariant(name), tpl) << "made once";
                    ASSERT_EQ(tpl->GetComponentsInChildren<EnemyActor>(true).size(), 1u);
                    // Cuts the stage suffix to get the row's kind: "BossGolem1_Major2" becomes
                    // "BossGolem1".
                    const std::string kind = name.substr(0, name.rfind("_Major"));
                    // The value -1 marks "no row found". If the major's stage has no row for this
                    // kind, it stays and the health comparison below fails instead of passing by
                    // accident.
                    float health = -1;
                    for (E_EnemyInfo* row : *stages[major - 1]->f_EnemyInfo())
                        if (row->f_prefab().name == kind) health = row->f_health();
                    EXPECT_FLOAT_EQ(tpl->GetComponent<EnemyActor>()->m_Info.MaxHealth, health);
                    ++named;
                }
    // Guards against loops that never ran. Indexing a non-const json object with a missing key
    // yields null, which has size 0 and iterates zero times, so a renamed key would otherwise go
    // unnoticed.
    EXPECT_GE(named, 60);
    // Three names that must be refused: one with no suffix, one whose suffix lacks a number, and
    // one whose kind does not exist.
    EXPECT_EQ(EnemyTemplate::MakeNamedVariant("BossGolem1"), nullptr);
    EXPECT_EQ(EnemyTemplate::MakeNamedVariant("BossGolem1_Major"), nullptr);
    EXPECT_EQ(EnemyTemplate::MakeNamedVariant("Nobody_Major2"), nullptr);
    registry.Clear();
}

// What a kind's code needs of its controller: a state that carries a behaviour (or an event),
// and the parameters it sets.
struct Need {
    const char* state;
    // An empty string asks only that the state exist.
    const char* behaviourOrEvent;
};
struct KindCheck {
    const char* kind;
    // A reference is enough, as type_info objects live until the program ends.
    const std::type_info& type;
    const char* controller;
    std::vector<Need> needs;
    std::vector<const char*> parameters;
};

// Looks through the state's behaviours first, then the events of its clip, if it has one. The
// match is on the exact name, and the result does not tell which of the two lists held it.
bool StateHas(const AnimatorState& state, const std::string& what) {
    for (const std::string& b : state.behaviours)
        if (b == what) return true;
    if (state.clip)
        for (const AnimationEvent& e : state.clip->events)
            if (e.name == what) return true;
    return false;
}

TEST(EnemyKinds, EachTemplateCarriesItsKindAndItsControllerHasWhatTheKindUses) {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    registry.Clear();
    EnemyTemplate::RegisterPlainKinds();
    // The melee and ranged lists differ only in the event on the attack clip: Hit for a blow, Cast
    // for a shot.
    const std::vector<Need> melee = {{"Attack", "AttackSMB"}, {"Attack", "Hit"}, {"Idle", "IdleSMB"}};
    const std::vector<Need> ranged = {{"Attack", "AttackSMB"}, {"Attack", "Cast"}, {"Idle", "IdleSMB"}};
    const std::vector<Need> appear = {{"Hidden", ""}, {"Appear", "AppearSMB"}, {"Attack", "Hit"}};
    const std::vector<Need> sprint = {{"SAStart", "SpecialAttackStartSMB"}, {"SARun", ""},
                                      {"SAFinish", "SpecialAttackFinishSMB"}, {"Attack", "Hit"}};
    const KindCheck checks[] = {
        {"EnemyArcher", typeid(EnemyArcherActor), "EnemyRanged", ranged, {}},
        {"EnemyBat", typeid(EnemyBatActor), "EnemyMelee", melee, {}},
        {"EnemyBatChild", typeid(EnemyBatActor), "EnemyMelee", melee, {}},
        {"EnemyClub", typeid(EnemyClubActor), "EnemyMelee", melee, {}},
        {"EnemyDagger", typeid(EnemyDaggerActor), "EnemyRanged", ranged, {}},
        {"EnemyDNCatapult", typeid(EnemyDNCatapultActor), "EnemyRanged", ranged, {}},
        {"EnemyDNCrossbow", typeid(EnemyDNCrossbowActor), "EnemyMultiShot",
         {{"SAShot", "SpecialAttackSMB"}, {"SAShot", "Cast"}, {"Attack", "Cast"}}, {"SAStartTrigger"}},
        {"EnemyDNKnight", typeid(EnemyDNKnightActor), "EnemySprint", sprint, {"SAStartTrigger", "SAStopTrigger", "SAMultiplier"}},
        {"EnemyDNKnightBoss", typeid(EnemyDNKnightActor), "EnemySprint", sprint, {"SAStartTrigger", "SAStopTrigger", "SAMultiplier"}},
        {"EnemyDNSorcerer", typeid(EnemyDNSorcererActor), "EnemyRanged", ranged, {}},
        {"EnemyEvilMushroom", typeid(EnemyEvilMushroomActor), "EnemyMelee", melee, {}},
        {"EnemyGhost", typeid(EnemyGhostActor), "EnemyAppear", appear, {"Appear"}},
        {"EnemyGhostChild", typeid(EnemyGhostActor), "EnemyAppear", appear, {"Appear"}},
        {"EnemyGoblin", typeid(EnemyGoblinActor), "EnemyAppear", appear, {"Appear"}},
        {"EnemyGuard", typeid(EnemyGuardActor), "EnemyRanged", ranged, {}},
        {"EnemyNymph", typeid(EnemyNymphActor), "EnemyRanged", ranged, {}},
        {"EnemyShade", typeid(EnemyShadeActor), "EnemyMelee", melee, {}},
        {"EnemyTarget", typeid(EnemyTargetActor), "EnemyMelee", melee, {}},
        {"EnemyWolf", typeid(EnemyWolfActor), "EnemyBreath", {{"Attack", "AttackSMB"}, {"Idle", "IdleSMB"}}, {}},
    };
    for (const KindCheck& c : checks) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(registry.Has(c.kind));
        SceneObject& tpl = *registry.Get(c.kind);
        std::vector<EnemyActor*> fighters = tpl.GetComponentsInChildren<EnemyActor>(true);
        ASSERT_EQ(fighters.size(), 1u);
        const EnemyActor& fighter = *fighters[0];
        // typeid on a reference to a polymorphic object gives its dynamic type, and the match is
        // exact: a template carrying a base class or a further subclass fails.
        EXPECT_TRUE(typeid(fighter) == c.type);
        auto* animator = tpl.GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        const AnimatorController* controller = animator->Controller();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->name, c.controller);
        // Only the first layer is examined. at() throws if the controller has no layers.
        const AnimatorLayer& layer = controller->layers.at(0);
        for (const Need& n : c.needs) {
            const int at = layer.FindState(n.state);
            // A missing state gives a negative index, so the test must stop before using it on
            // layer.states.
            ASSERT_GE(at, 0) << n.state;
            if (n.behaviourOrEvent[0]) {
                EXPECT_TRUE(StateHas(layer.states[size_t(at)], n.behaviourOrEvent)) << n.state << " " << n.behaviourOrEvent;
            }
        }
        for (const char* p : c.parameters) EXPECT_GE(controller->FindParameter(p), 0) << p;
        // The breath is the wolf's blow: its attack strikes by no Hit of its own.
        if (c.type == typeid(EnemyWolfActor)) {
            // Indexing without a check works here because the wolf's needs include Attack, so the
            // loop above has already asserted that the state exists.
            EXPECT_FALSE(StateHas(layer.states[size_t(layer.FindState("Attack"))], "Hit"));
        }
        // The stage's share sets the damage: no enemy clip derives one.
        for (const AnimatorState& state : layer.states)
            EXPECT_FALSE(StateHas(state, "AssignDamageIfNotAssigned")) << state.name;
    }
    registry.Clear();
}

TEST(EnemyKinds, TheHeroShootsThroughABuilder) {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    registry.Clear();
    // Only the presence of the builder on the hero's template is checked; nothing is cast.
    EXPECT_NE(HeroTemplate().GetComponent<CastBuilder>(), nullptr);
    registry.Clear();
}

}  // namespace
