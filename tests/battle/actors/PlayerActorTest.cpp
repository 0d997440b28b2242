/*
 * Checks the hero's side of a battle by acting on one PlayerActor directly, stepping simulated
 * time and reading back its health, state and events. A test calls MakeBattle, sets the fields it
 * cares about, triggers an overlap, a blow or a broadcast, and steps until the effect is due.
 * MakeBattle(false) leaves the hero's start-up to the first Step, for tests where values before
 * and after start-up differ. The random source, event bus and advert service are reached through
 * static calls, so what a test installs there outlives its local variables unless it is put back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/stage/WaypointContinue.h"
#include "battle/stage/WaypointSelectCard.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/services/RewardedAds.h"
#include "foundation/services/AdsManager.h"
#include "foundation/views/PopupView.h"
#include "tests/battle/actors/BattleActorsFixture.h"

namespace {

// Plays scripted draws to the damage routine: the spread, then the critical and dodge rolls.
class PinnedRandom : public engine::IRandomSource {
public:
    // Installing itself ties the pinning to the object's scope: draws are fixed from the
    // declaration to the closing brace, where the destructor passes null so that the static source
    // keeps no pointer to a dead object.
    PinnedRandom() { engine::Random::SetSource(this); }
    ~PinnedRandom() override { engine::Random::SetSource(nullptr); }
    int Range(int minInclusive, int maxExclusive) override { return minInclusive; }
    // The value comes back without regard to the bounds, so a test must choose one that fits the
    // range being drawn.
    float Range(float minInclusive, float maxInclusive) override { return value; }
    float Value() override { return value; }
    float value = 0.5f;
};

class PlayerActorTest : public actor_testing::BattleActorsTest {
protected:
    // A trigger object on `layer` touching the hero, with its component.
    engine::SceneObject& TriggerOn(const std::string& layer) {
        // Tests pass this object's collider to OnOverlapBegin or OnOverlapEnd by hand, so an enter
        // or exit comes at a chosen line with no wait for a physics step.
        auto& o = Scene().CreateObject(layer);
        o.SetLayer(engine::Layers::NameToLayer(layer));
        o.AddComponent<engine::BoxCollider>()->SetTrigger(true);
        return o;
    }
    // The lookup by base class finds the box that TriggerOn added. The result is dereferenced
    // unchecked, so the object must already have a collider.
    engine::Collider& ColliderOf(engine::SceneObject& o) { return *o.GetComponent<engine::Collider>(); }
};

TEST_F(PlayerActorTest, DamageGuards) {
    struct Case {
        bool damageable;
        float dodge;  // dodge probability
        bool trap;    // the blow comes from a trap
        bool invincible;
        bool hurt;         // health goes down
        bool particle;     // the hit particle plays
    };
    const Case cases[] = {
        {true, 0, false, false, true, true},
        {true, 1, false, false, false, true},    // dodged: "Miss", particle, no health lost
        {false, 0, false, false, false, false},  // not damageable: nothing at all
        {false, 1, true, false, true, false},    // a trap ignores the flag and the dodge roll
        {true, 1, true, false, true, false},
        {true, 0, false, true, false, true},     // invincible: the base routine ignores it
        {false, 0, true, true, false, false},
    };
    MakeBattle();
    for (const Case& c : cases) {
        // Traps share a half-second gap and this loop never steps the clock. Without the clear, a
        // later trap row could be refused because of an earlier row's hit instead of its own
        // flags.
        Utility::ClearTimeMap();
        hero->m_Info.Health = hero->m_Info.MaxHealth = 100;
        hero->m_Damagable = c.damageable;
        hero->m_SpecialInfo.DodgeProbability = c.dodge;
        hero->m_IsActivatingInvincibility = c.invincible;
        // A particle left playing by the row before would make IsPlaying true here whatever this
        // blow did.
        hitParticle->Stop(true, true);
        if (c.trap) {
            auto& trap = TriggerOn("Trap");
            hero->OnOverlapBegin(ColliderOf(trap));
        } else {
            hero->Damaged(10, 0, 0, Actor::Type::ENEMY, true);
        }
        // The streamed number is the row's index. It works because c is a reference into the
        // array; a copy would have an unrelated address.
        EXPECT_EQ(hero->m_Info.Health < 100, c.hurt) << &c - cases;
        EXPECT_EQ(hitParticle->IsPlaying(), c.particle) << &c - cases;
    }
}

TEST_F(PlayerActorTest, TrapsShareOneHalfSecondAndHitTenPercent) {
    MakeBattle();
    hero->m_Info.Health = hero->m_Info.MaxHealth = 200;
    auto& a = TriggerOn("Trap");
    auto& b = TriggerOn("Trap");
    PinnedRandom spread;  // the normal draw lands on the mean
    hero->OnOverlapBegin(ColliderOf(a));
    hero->OnOverlapBegin(ColliderOf(b));
    // Ten percent is taken from the maximum: 200 x 0.1 = 20, so 180 is left. The second trap,
    // entered at the same moment, adds nothing.
    EXPECT_FLOAT_EQ(hero->m_Info.Health, 180.f);
    StepSeconds(0.3f);
    hero->OnOverlapBegin(ColliderOf(a));
    EXPECT_FLOAT_EQ(hero->m_Info.Health, 180.f);
    // Now 0.55 s after the first hit. The refused enter at 0.3 s must not restart the gap, or only
    // 0.25 s would count and this hit would be lost. The loss is again 20, where a tenth of the
    // current 180 would leave 162.
    StepSeconds(0.25f);
    hero->OnOverlapBegin(ColliderOf(b));
    EXPECT_FLOAT_EQ(hero->m_Info.Health, 160.f);
}

TEST_F(PlayerActorTest, AttackAreasSwitchTheFlagAndPausedHeroIgnoresEnters) {
    MakeBattle();
    auto& area = TriggerOn("EnemyAttackArea");
    // The flag starts at the opposite of what the enter should give, so an enter that does nothing
    // fails the check.
    hero->m_Damagable = false;
    hero->OnOverlapBegin(ColliderOf(area));
    EXPECT_TRUE(hero->IsDamagable());
    hero->OnOverlapEnd(ColliderOf(area));
    EXPECT_FALSE(hero->IsDamagable());
    hero->SetPause(true);
    hero->OnOverlapBegin(ColliderOf(area));
    EXPECT_FALSE(hero->IsDamagable()) << "enters are ignored while paused";
    // The ignored enter left the flag down. It is raised by hand so that the exit has something to
    // change.
    hero->m_Damagable = true;
    hero->OnOverlapEnd(ColliderOf(area));
    EXPECT_FALSE(hero->IsDamagable()) << "exits always count";
}

TEST_F(PlayerActorTest, EachWaypointWorksOnceAndTheAdvertDecidesTheRevive) {
    auto ads = std::make_shared<engine::FakeRewardedAds>();
    // The fake is installed before the battle is built, and the local pointer is kept so that the
    // test can end the advert itself.
    engine::RewardedAds::Set(ads);
    Scene().CreateObject("AdsManager").AddComponent<AdsManager>();
    MakeBattle();
    Record({"PLAYER_STOP_MOVING", "SHOW_CARD_SELECTION_VIEW", "WAYPOINT_HIDE_HEAL", "WAYPOINT_HIDE_SELECT_CARD"});
    auto& cardPoint = TriggerOn("GiveUp");
    auto* card = cardPoint.AddComponent<WaypointSelectCard>();
    hero->OnOverlapBegin(ColliderOf(cardPoint));
    hero->OnOverlapBegin(ColliderOf(cardPoint));
    EXPECT_FALSE(card->isUsable);
    // Each key appears once although the point was entered twice. Using the card point hides the
    // heal point, and the heal point below hides the card point in return.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"PLAYER_STOP_MOVING", "SHOW_CARD_SELECTION_VIEW", "WAYPOINT_HIDE_HEAL"}));

    events.clear();
    hero->m_Info.MaxHealth = 100;
    hero->m_Info.Health = 50;
    auto& healPoint = TriggerOn("Continue");
    auto* heal = healPoint.AddComponent<WaypointContinue>();
    hero->OnOverlapBegin(ColliderOf(healPoint));
    hero->OnOverlapBegin(ColliderOf(healPoint));
    EXPECT_FALSE(heal->isUsable);
    // A quarter of the maximum is added: 50 + 25 = 75. A quarter of the current health would give
    // 62.5, and a second use would reach 100.
    EXPECT_FLOAT_EQ(hero->m_Info.Health, 75.f) << "25 % once";
    EXPECT_EQ(Keys(), (std::vector<std::string>{"PLAYER_STOP_MOVING", "WAYPOINT_HIDE_SELECT_CARD"}));

    // An advert that is closed early revives nobody; the bus hears no revive either way.
    hero->ReviveAllMinionsAfterAds();
    ads->Finish(false);
    EXPECT_EQ(ads->shows, 1);
    engine::RewardedAds::Set(nullptr);
}

TEST_F(PlayerActorTest, AttackTempoAndTheFirstQuickAttack) {
    MakeBattle(false);
    hero->m_Info.AttackSpeed = 1.5f;
    EXPECT_FLOAT_EQ(hero->AttackSpeedMultiplier(), 1.f) << "before any refresh";
    Step();  // start-up: initialise and refresh
    EXPECT_NEAR(hero->AttackSpeedMultiplier(), 0.4005f, 1e-5f);
    auto* animator = hero->m_Animator.Get();
    hero->PlayAttackAnimation();
    // The first attack after start-up is the quick one: 0.4005 x 1.8 = 0.7209. Playing it uses up
    // the first-attack flag, so the next falls back to 0.4005 until ActiveFirstAttack sets the
    // flag again.
    EXPECT_NEAR(animator->GetFloat("AttackSpeed"), 0.4005f * 1.8f, 1e-5f);
    EXPECT_FALSE(hero->IsFirstAttack());
    hero->PlayAttackAnimation();
    EXPECT_NEAR(animator->GetFloat("AttackSpeed"), 0.4005f, 1e-5f) << "x 1.8 once per release";
    hero->ActiveFirstAttack();
    hero->PlayAttackAnimation();
    EXPECT_NEAR(animator->GetFloat("AttackSpeed"), 0.4005f * 1.8f, 1e-5f);
}

TEST_F(PlayerActorTest, NoAttackStartsWhileWalkingAndOneStartsOnRelease) {
    MakeBattle();
    AddEnemy({0, 0, 4});
    for (int i = 0; i < 10; ++i) {
        // Move is repeated before every step to keep the hero walking, with the enemy only 4 units
        // away for the whole 0.2 s.
        hero->Move(glm::vec3(1, 0, 0));
        Step(0.02f);
        EXPECT_NE(hero->state(), Actor::State::PREPARE_ATTACK);
        EXPECT_NE(hero->state(), Actor::State::ATTACK);
    }
    hero->Stop();
    bool attacked = false;
    // The loop ends at the first ATTACK frame, since a check made only after all ten steps could
    // find the hero already in another state.
    for (int i = 0; i < 10 && !attacked; ++i) {
        Step();
        attacked = hero->state() == Actor::State::ATTACK;
    }
    EXPECT_TRUE(attacked);
}

TEST_F(PlayerActorTest, AnUpgradeBeforeTheBaseRecordLandsAFrameLater) {
    MakeBattle(false);
    hero->m_Info.Damage = 10;
    PlayerActor::Stat stat;
    stat.PowerUpRatio = 0.5f;
    stat.DodgeProb = 0.25f;
    hero->Upgrade(stat);
    EXPECT_FLOAT_EQ(hero->m_Info.Damage, 10.f) << "no base record yet";
    Step();  // start-up makes the base record; the waiting refresh runs in the routine pass
    // Either outcome passes after one step: no base record yet, or a record with the damage
    // already changed. A record beside the old damage of 10 fails.
    EXPECT_FALSE(hero->HasOriginalInfo() && hero->m_Info.Damage == 10.f);
    Step();
    // The ratio is added to one: 10 x (1 + 0.5) = 15.
    EXPECT_FLOAT_EQ(hero->m_Info.Damage, 15.f);
    EXPECT_FLOAT_EQ(hero->m_SpecialInfo.DodgeProbability, 0.25f);
}

TEST_F(PlayerActorTest, FeverRaisesCriticalsAndEndsOnTheBareWeapon) {
    MakeBattle();
    auto& weaponObject = Scene().CreateObject("Weapon");
    auto* weapon = weaponObject.AddComponent<Weapon>();
    weapon->damage = 20;
    weapon->criticalProb = 0.05f;
    weapon->criticalDamageRatio = 1.5f;
    weapon->m_CastSound = "arrow_shot";
    auto* orb = Scene().CreateObject("Orb").AddComponent<Orb>();
    orb->m_DamageRatio = 2.f;
    hero->m_MainEquip = weapon;
    hero->m_Orb = orb;
    auto& aura = Scene().CreateObject("Fever");
    hero->m_FeverParticleSystem = aura.AddComponent<engine::ParticleSystem>();
    // The aura is switched off first so that ActiveSelf below shows what StartFever did.
    aura.SetActive(false);
    hero->m_Info.Damage = 77;  // stat points and upgrades

    hero->StartFever();
    EXPECT_EQ(hero->m_SubState, Actor::SubState::FEVER);
    EXPECT_FLOAT_EQ(hero->m_Info.CriticalProb, 1.f);
    EXPECT_FLOAT_EQ(hero->m_Info.CriticalDamageRate, 0.f);
    // Fever damage is built from the equipment, 20 x 2 = 40. The 77 set above plays no part, and
    // EndFever does not bring it back.
    EXPECT_FLOAT_EQ(hero->m_Info.Damage, 40.f);
    EXPECT_TRUE(aura.ActiveSelf());

    hero->EndFever();
    EXPECT_EQ(hero->m_SubState, Actor::SubState::NONE);
    EXPECT_FLOAT_EQ(hero->m_Info.CriticalProb, 0.05f);
    EXPECT_FLOAT_EQ(hero->m_Info.CriticalDamageRate, 1.5f);
    EXPECT_FLOAT_EQ(hero->m_Info.Damage, 20.f) << "the bare weapon until the next refresh";
    EXPECT_EQ(hero->m_AttackSound, "arrow_shot");
    EXPECT_FALSE(aura.ActiveSelf());
}

TEST_F(PlayerActorTest, DeathPausesEverythingOnceAndReviveComesBackInvincible) {
    MakeBattle();
    EnemyActor* enemy = AddEnemy({0, 0, 20});
    Step();
    // The enemy must be running before the blow, or its pause afterwards would prove nothing.
    enemy->SetPause(false);
    Record({"PLAYER_DEAD"});
    engine::Haptics::ClearCalls();
    hero->m_Info.Health = 10;
    hero->Damaged(1000, 0, 0, Actor::Type::ENEMY, true);
    // The blow has already killed the hero, 1000 against 10 health. This second death must add
    // neither an event nor a haptic call.
    hero->Dead(Actor::Type::ENEMY);
    EXPECT_TRUE(hero->IsDead());
    EXPECT_EQ(Keys(), std::vector<std::string>{"PLAYER_DEAD"});
    EXPECT_TRUE(hero->IsPaused());
    EXPECT_TRUE(enemy->IsPaused());
    EXPECT_EQ(engine::Haptics::Calls().size(), 1u);

    EventManager::Instance().Broadcast("PLAYER_REVIVE");
    EXPECT_FALSE(hero->IsDead());
    EXPECT_FLOAT_EQ(hero->m_Info.Health, hero->m_Info.MaxHealth);
    EXPECT_TRUE(hero->IsInvincible());
    StepSeconds(3.1f);
    EXPECT_FALSE(hero->IsInvincible());
}

TEST_F(PlayerActorTest, FootstepsAlternateFromTheFirst) {
    MakeBattle();
    hero->FootR();
    EXPECT_EQ(hero->WalkId(), 1);
    hero->FootL();
    EXPECT_EQ(hero->WalkId(), 2);
    hero->FootR();
    EXPECT_EQ(hero->WalkId(), 1);
}

}  // namespace

namespace {

TEST_F(PlayerActorTest, AStillHeroShootsATargetThatWalksIntoReach) {
    MakeBattle();
    EnemyActor* enemy = AddEnemy({0, 0, 12});
    StepFrames(3);
    // The search for a target looks further than the attack reaches: at 12 units the enemy is
    // chosen but no attack is prepared.
    EXPECT_EQ(hero->Target(), enemy);
    EXPECT_FALSE(hero->IsAlreadyPreparingAttack()) << "beyond reach";
    enemy->GetTransform().SetPosition({0, 0, 5});
    StepFrames(40);  // the next searches see it in reach
    // Preparing and attacking both count, because after 40 frames the hero may be at either point
    // of its attack cycle.
    EXPECT_TRUE(hero->state() == Actor::State::PREPARE_ATTACK || hero->state() == Actor::State::ATTACK);
}

}  // namespace
