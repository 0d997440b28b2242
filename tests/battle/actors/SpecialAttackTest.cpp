// The special attacks: the rate-limited try, the factory's kinds, the sprint's marker, stop and
// run through the sprint controller, and the volley's wider fan and its return.
#include <gtest/gtest.h>

#include "battle/actors/AIActor.h"
#include "battle/actors/ActorStateBehaviours.h"
#include "battle/actors/MultipleShot.h"
#include "battle/actors/SpecialAttackFactory.h"
#include "battle/actors/SprintAttack.h"
#include "battle/combat/CastBuilder.h"
#include "battle/enemies/EnemyTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/LuDebugLog.h"
#include "foundation/ResourceManager.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;
using Type = SpecialAttackFactory::Type;

namespace {

// Lets a test decide whom the fighter sees. Both getters return references to the public lists,
// which stay empty unless a test fills them.
class SaAI : public engine::ComponentT<SaAI, AIActor> {
public:
    std::vector<Actor*> opponents, allies;
    const std::vector<Actor*>& GetOpponents() override { return opponents; }
    const std::vector<Actor*>& GetAllies() override { return allies; }
};

// Provides what a special attack needs before its owner exists: tweens, the state behaviours, the
// shared enemy assets and the factory. A test builds an owner with MakeAI, pauses it so that it
// does not act by itself, steps once for its start-up, and only then asks for SpecialAttack().
class SpecialAttackTest : public ActorTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the engine and scene used by the following lines
        // come from it.
        ActorTest::SetUp();
        engine::TweenSystem::Ensure(*engine);
        RegisterActorStateBehaviours();
        EnemyTemplate::AddSharedAssets(Scene());
        factory = Scene().CreateObject("SpecialAttackFactory").AddComponent<SpecialAttackFactory>();
    }
    void TearDown() override {
        ActorTest::TearDown();
        // The registry is a singleton and would carry the shared templates into the next test.
        engine::TemplateRegistry::Instance().Clear();
    }
    // An AI fighter at the origin facing +z with the given controller and special attack.
    SaAI& MakeAI(const char* controller, Type kind) {
        engine::SceneObject& o = Scene().CreateObject("Charger");
        o.SetLayer(engine::Layers::NameToLayer("Enemy"));
        o.AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
        o.CreateChild("Numbers").AddComponent<DamageTextGenerator>();
        auto* ai = o.AddComponent<SaAI>();
        ai->m_ActorType = Actor::Type::ENEMY;
        // The kind is set here, before the caller's first Step, so that start-up finds it.
        ai->m_SAType = kind;
        auto* anim = o.AddComponent<engine::Animator>();
        anim->SetController(controller);
        ai->m_Animator.Reset(anim);
        return *ai;
    }
    engine::SceneObject& Wall(float z) {
        engine::SceneObject& w = Scene().CreateObject("Wall");
        w.SetLayer(engine::Layers::NameToLayer("Wall"));
        w.GetTransform().SetPosition({0, 0, z});
        // The box is one unit deep and centred on z, so the face towards the origin is at z - 0.5:
        // a wall at 6.5 stops things at 6.
        w.AddComponent<engine::BoxCollider>()->SetSize({20, 1, 1});
        return w;
    }
    // Finds markers among the scene's roots, since a marker is left without a parent. Names are
    // matched by prefix, which also counts the volley's markers, and objects already being
    // destroyed are skipped. The pointers do not follow an object's life, so a test that steps on
    // wraps them in a Ref.
    std::vector<engine::SceneObject*> Markers() {
        std::vector<engine::SceneObject*> out;
        for (auto& root : Scene().Roots())
            if (root->Name().rfind("SprintArea", 0) == 0 && !root->IsDestroying()) out.push_back(root.get());
        return out;
    }
    SpecialAttackFactory* factory = nullptr;
};

TEST_F(SpecialAttackTest, ATryIsRecordedOnlyStrictlyPastTheIntervalAndNeedsATarget) {
    TestActor& foe = Make("Foe", true, {0, 0, 3});
    struct Case {
        float lastTry, now;
        bool withTarget;
        float draw;
        bool goes, recorded;
    } cases[] = {
        {0.f, 0.5f, true, 0.1f, false, false},   // exactly the interval: no try
        {0.f, 0.6f, true, 0.1f, true, true},     // past it, the roll wins
        {0.f, 0.6f, true, 0.9f, false, true},    // past it, the roll loses but counts
        {0.f, 0.6f, false, 0.1f, false, true},   // no target: the roll is spent anyway
    };
    for (const Case& c : cases) {
        for (auto kind : {Type::SPRINT, Type::MULTIPLE_SHOT}) {
            std::unique_ptr<AISpecialAttack> sa = factory->GetSpecialAttack(kind);
            ASSERT_NE(sa, nullptr);
            sa->SetProbability(0.33f);
            // Moves the last try back so that now - lastTry seconds have passed. The clock itself
            // stays put, which lets the first row sit exactly on the 0.5 s interval.
            sa->m_LastTryTime = engine::Time::time() - c.now + c.lastTry;
            const float before = sa->m_LastTryTime;
            ScriptedDraws draws;
            draws.values.push_back(c.draw);
            // The roll wins when the draw is below the probability: 0.1 passes 0.33 and 0.9 does
            // not.
            EXPECT_EQ(sa->IsAvailable(c.withTarget ? &foe : nullptr), c.goes) << c.now << " " << c.draw;
            EXPECT_EQ(sa->m_LastTryTime != before, c.recorded) << c.now;
            // A try refused by the interval must not take a draw, while one past it takes exactly
            // one, even without a target.
            EXPECT_EQ(draws.drawn, c.recorded ? 1 : 0);
        }
    }
}

TEST_F(SpecialAttackTest, TheFactoryHandsOutClonesOfItsTwoKindsAndNamesAnUnknownOne) {
    EXPECT_EQ(factory->GetSpecialAttack(Type::NONE), nullptr);
    // NONE is an ordinary answer and logs nothing. Only a value outside the known kinds is
    // reported, by its number.
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "SpeicalSkill"));
    EXPECT_EQ(factory->GetSpecialAttack(static_cast<Type>(7)), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "7에 해당하는 SpeicalSkill이 없음"));

    ASSERT_EQ(factory->m_SpecialAttackDic.size(), 2u);
    AISpecialAttack& proto = *factory->m_SpecialAttackDic.at(Type::SPRINT);
    EXPECT_FLOAT_EQ(proto.m_ActivationRange, 5.f);
    EXPECT_FLOAT_EQ(proto.Probability(), 0.3f);
    EXPECT_FLOAT_EQ(proto.RetryInterval(), 0.5f);
    // The prototype is changed before cloning, so the values found on the clone can only have been
    // copied. The time of the last try is copied too, so a clone starts with the prototype's wait
    // and not a fresh one.
    proto.m_ActivationRange = 7;
    proto.SetProbability(0.6f);
    proto.SetRetryInterval(0.1f);
    proto.m_LastTryTime = 4;
    std::unique_ptr<AISpecialAttack> a = factory->GetSpecialAttack(Type::SPRINT);
    std::unique_ptr<AISpecialAttack> b = factory->GetSpecialAttack(Type::SPRINT);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(dynamic_cast<SprintAttack*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<MultipleShot*>(factory->GetSpecialAttack(Type::MULTIPLE_SHOT).get()), nullptr);
    EXPECT_FLOAT_EQ(a->m_ActivationRange, 7.f);
    EXPECT_FLOAT_EQ(a->Probability(), 0.6f);
    EXPECT_FLOAT_EQ(a->RetryInterval(), 0.1f);
    EXPECT_FLOAT_EQ(a->m_LastTryTime, 4.f);
}

TEST_F(SpecialAttackTest, TheSprintMarkerReachesTheFirstWallStaysAndIsGoneAtOneAndAHalfSeconds) {
    // The second pass has no wall in its path, and the marker then has a length of zero.
    for (bool withWall : {true, false}) {
        SaAI& ai = MakeAI("animators/enemy_sprint", Type::SPRINT);
        engine::SceneObject* wall = withWall ? &Wall(6.5f) : nullptr;
        ai.SetPause(true);
        Step();
        auto* sprint = dynamic_cast<SprintAttack*>(ai.SpecialAttack());
        ASSERT_NE(sprint, nullptr);
        // The owner's copy has 0.33 where the prototype starts at 0.3, so start-up sets the
        // probability after cloning.
        EXPECT_FLOAT_EQ(sprint->Probability(), 0.33f);
        EXPECT_FLOAT_EQ(ai.m_Animator->GetFloat("SAMultiplier"), 2.f);
        sprint->ShowAttackRange();
        std::vector<engine::SceneObject*> shown = Markers();
        ASSERT_EQ(shown.size(), 1u);
        engine::Ref<engine::SceneObject> marker(shown[0]);
        const engine::Transform& t = marker->GetTransform();
        EXPECT_EQ(marker->Parent(), nullptr) << "left where it was shown";
        EXPECT_FLOAT_EQ(t.LocalScale().x, 0.9f);
        EXPECT_NEAR(t.LocalScale().z, withWall ? 6.f : 0.f, 0.05f) << "to the wall's face";
        // Adding a full turn before the remainder makes -180 and 180 compare as the same angle.
        EXPECT_NEAR(std::fmod(t.EulerAngles().y + 360.f, 360.f), 180.f, 0.01f);
        EXPECT_NEAR(t.Position().y, 0.1f, 1e-4f);
        // Its far end lies on the wall: the strip runs along local -z.
        const glm::vec3 farEnd = t.Position() + t.Rotation() * glm::vec3(0, 0, -t.LocalScale().z);
        if (withWall) {
            EXPECT_NEAR(farEnd.z, 6.f, 0.05f);
        }
        // Moving the owner sideways would drag along a marker that was still attached to it.
        ai.GetTransform().SetPosition({3, 0, 0});
        StepSeconds(1.4f);
        ASSERT_TRUE(marker);
        EXPECT_NEAR(marker->GetTransform().Position().x, 0.f, 1e-4f) << "the owner's walk leaves it";
        // Now 1.55 s after the marker was shown, just past its 1.5 s life. The Ref reads as false
        // once the object is gone.
        StepSeconds(0.15f);
        EXPECT_FALSE(marker);
        engine::Destroy(&ai.Owner());
        if (wall) engine::Destroy(wall);
        // The step lets the removals take effect. A wall left from the first pass would stop the
        // marker of the second.
        Step();
    }
}

TEST_F(SpecialAttackTest, AnOwnerRemovedWhileItsMarkerShowsLeavesNothingBehind) {
    SaAI& ai = MakeAI("animators/enemy_sprint", Type::SPRINT);
    Wall(5);
    ai.SetPause(true);
    Step();
    ai.SpecialAttack()->ShowAttackRange();
    engine::Ref<engine::SceneObject> marker(Markers().at(0));
    engine::Destroy(&ai.Owner());
    // The wait is longer than a marker's life, so its removal must work without the owner that
    // showed it.
    StepSeconds(1.6f);
    EXPECT_FALSE(marker);
}

TEST_F(SpecialAttackTest, StopWithSoundCrashesWithoutItIsSilentAndNeitherEndsThePlay) {
    struct Case {
        bool withSound;
        int crashes;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        SaAI& ai = MakeAI("animators/enemy_sprint", Type::SPRINT);
        ai.SetPause(true);
        Step();
        auto* sprint = dynamic_cast<SprintAttack*>(ai.SpecialAttack());
        int starts = 0, ends = 0;
        sprint->attackStartCallback = [&] { ++starts; };
        sprint->attackEndCallback = [&] { ++ends; };
        sprint->WillStart();
        // Plays are counted as a difference because the manager's count carries on from one row to
        // the next.
        const int before = SoundManager::Instance()->SoundPlayCount("big_crash");
        sprint->Stop(c.withSound);
        EXPECT_EQ(SoundManager::Instance()->SoundPlayCount("big_crash") - before, c.crashes);
        // Stop calls the end callback once but leaves isPlaying set. WillStart by itself does not
        // call the start callback, which is why that count stays at zero.
        EXPECT_TRUE(sprint->isPlaying) << "the finish state ends it";
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(starts, 0);
        engine::Destroy(&ai.Owner());
        StepSeconds(1.f);
    }
}

TEST_F(SpecialAttackTest, ASprintRunsItsAnimationUntilAWallStopsItThenTheAgentIsBack) {
    SaAI& ai = MakeAI("animators/enemy_sprint", Type::SPRINT);
    auto* agent = ai.Owner().AddComponent<engine::NavAgent>();
    ai.m_Agent.Reset(agent);
    TestActor& foe = Make("Foe", true, {0, 0, 30});
    ai.opponents = {&foe};
    Wall(8);
    ai.SetPause(true);
    Step();
    AISpecialAttack* sprint = ai.SpecialAttack();
    // A probability of 1 takes chance out of the single try made below.
    sprint->SetProbability(1.f);
    int ends = 0;
    dynamic_cast<SprintAttack*>(sprint)->attackEndCallback = [&] { ++ends; };
    ai.m_Target = &foe;
    ai.SetState(Actor::State::IDLE);
    // Steps past the 0.5 s retry interval, since a try made sooner could be refused.
    StepSeconds(0.6f);
    ai.TrySpeicalAttack();
    EXPECT_EQ(ai.state(), Actor::State::SKILL);
    // An enabled agent would steer the fighter while the animation is carrying it forward.
    EXPECT_FALSE(agent->Enabled()) << "the animation moves it";
    EXPECT_EQ(Markers().size(), 1u);
    // It runs on (no time-out) until the wall's contact stops it.
    float z = ai.GetTransform().Position().z;
    StepSeconds(0.5f);
    EXPECT_GT(ai.GetTransform().Position().z, z);
    StepSeconds(1.5f);
    EXPECT_EQ(ends, 1);
    // The wall's near face is at 7.5, so a fighter beyond 8 would have run into the wall instead
    // of being stopped by it.
    EXPECT_LT(ai.GetTransform().Position().z, 8.f);
    EXPECT_TRUE(agent->Enabled());
    // Stopping and finishing are separate: the end callback has run and the agent is back by now,
    // but the finish state needs this further second to clear isPlaying.
    StepSeconds(1.f);
    EXPECT_FALSE(sprint->isPlaying);
    EXPECT_NE(ai.state(), Actor::State::SKILL) << "back to walking, then idle";
}

// Runs the same volley twice, ended once by its finish and once by death, because both ways out
// must give back the fan.
TEST_F(SpecialAttackTest, TheVolleyWidensTheFanForItsAnimationAndDeathMidVolleyRestoresIt) {
    for (bool dies : {false, true}) {
        SaAI& ai = MakeAI("animators/enemy_multishot", Type::MULTIPLE_SHOT);
        auto* builder = ai.Owner().AddComponent<CastBuilder>();
        ai.m_CastBuilder.Reset(builder);
        ai.m_FirePoint.Reset(&ai.Owner().CreateChild("FirePoint"));
        builder->SetSpawnTransform(ai.m_FirePoint.Get());
        ai.m_Info.ProjectileCount = 3;
        ai.m_Info.ProjectileDegree = 20;
        Wall(5);
        ai.SetPause(true);
        Step();
        auto* volley = dynamic_cast<MultipleShot*>(ai.SpecialAttack());
        ASSERT_NE(volley, nullptr);
        EXPECT_FLOAT_EQ(volley->Probability(), 0.33f);
        volley->Attack(nullptr);
        StepFrames(2);
        // Two shots are added and the angle is doubled: 3 becomes 5 and 20 becomes 40. The builder
        // holds its own count and angle, so those are checked as well.
        EXPECT_EQ(ai.m_Info.ProjectileCount, 5);
        EXPECT_EQ(ai.m_Info.ProjectileDegree, 40);
        EXPECT_EQ(builder->m_MultipleCount, 5) << "as the builder sees it";
        EXPECT_FLOAT_EQ(builder->m_Deg, 40.f);
        EXPECT_FALSE(volley->isPlaying);
        // The volley shows one marker for each fire point, counted after the fan was widened.
        EXPECT_EQ(Markers().size(), builder->GetAllFirePoints().size());
        if (dies) ai.m_Animator->SetTrigger("Dead1Trigger");
        // The death pass waits only 0.1 s, well short of the 1.1 s given to a normal finish, so
        // the return to 3 and 20 must come from the death itself.
        StepSeconds(dies ? 0.1f : 1.1f);
        EXPECT_EQ(ai.m_Info.ProjectileCount, 3) << (dies ? "death" : "finish");
        EXPECT_EQ(ai.m_Info.ProjectileDegree, 20);
        engine::Destroy(&ai.Owner());
        // Markers() counts the whole scene, so this pass's markers need time to go before the next
        // pass counts its own.
        StepSeconds(2.f);
    }
}

TEST_F(SpecialAttackTest, AVolleyWhoseFinishIsMissedWidensAgainFromTheWidenedFan) {
    SaAI& ai = MakeAI("animators/enemy_multishot", Type::MULTIPLE_SHOT);
    ai.m_Info.ProjectileCount = 3;
    ai.m_Info.ProjectileDegree = 20;
    ai.SetPause(true);
    Step();
    AISpecialAttack* volley = ai.SpecialAttack();
    volley->WillStart();
    // Each start saves the present fan and then widens it: 3 to 5 to 7 shots, 20 to 40 to 80
    // degrees. The second start overwrites the first save, so one DidFinish returns to 5 and not
    // to 3. Every WillStart therefore needs its own DidFinish before the next.
    volley->WillStart();
    EXPECT_EQ(ai.m_Info.ProjectileCount, 7);
    EXPECT_EQ(ai.m_Info.ProjectileDegree, 80);
    volley->DidFinish();
    EXPECT_EQ(ai.m_Info.ProjectileCount, 5) << "back to the values the second start saw";
}

}  // namespace
