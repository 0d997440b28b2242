/*
 * Sets up a battle in two stages: SetUp clears the state shared by the whole process and loads the
 * tables, then a test calls MakeBattle to create and wire the objects. AddEnemy depends on the
 * enemy root that MakeBattle makes, so it has to come after it. Record can be called at any point
 * in a test but sees only events sent later, and Keys gives their order. TearDown clears the
 * shared state again, so nothing is carried into the next test.
 */
#pragma once
// A small battle for the actor tests: the actor manager with its pools and roots, the hero under
// the ally pool (circle collider, the hero controller, direction marker, hit particle), and
// plain enemies under the enemy root. Bus events can be recorded in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/enemies/EnemyActor.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "foundation/Utility.h"
#include "engine/db/TableDatabase.h"
#include "playerdata/Database.h"
#include "playerdata/StageUnitDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "tables/RowFactories.h"
#include "tests/support/TestSupport.h"

namespace actor_testing {

// The time is the engine's at the moment of delivery, so a test can check the gap between two
// events as well as their order.
struct Event {
    std::string key;
    BoxedValue value;
    float time;
};

class BattleActorsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base goes first, because the lines below already use the engine and its scene.
        EngineTest::SetUp();
        // These singletons outlive a single test, so listeners and values left by an earlier one
        // have to go before anything new registers.
        EventManager::ResetForTests();
        StaticParams::ClearForTests();
        Utility::ClearTimeMap();
        engine::PhysicsSystem::Of(*engine);
        SoundManager::CreateInScene(Scene());
        // The shipped tables: the hero reads the player's stat points, enemies by key their rows.
        tables::EnsureRowFactories();
        engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
        UserInfoDatabase::ResetForTests();
        Database::ResetLoadStateForTests();
        // Set after the reset above, so that the reset cannot undo it.
        Database::isAlreadyLoaded = true;
        StageUnitDatabase::Instance().ForgetPreparationForTests();
    }
    // The shared state is dropped while the engine and scene still stand; the base, which ends
    // them, comes last.
    void TearDown() override {
        UserInfoDatabase::ResetForTests();
        engine::TableDatabase::ResetInstance();
        EventManager::ResetForTests();
        StaticParams::ClearForTests();
        EngineTest::TearDown();
    }

    // The manager, its pools and the hero; `start` runs the start hooks and wakes the hero.
    void MakeBattle(bool start = true) {
        auto& managerObject = Scene().CreateObject("ActorManager");
        auto& allyPool = Scene().CreateObject("AllyPool");
        auto& minionRoot = allyPool.CreateChild("MinionRoot");
        auto& enemyPool = Scene().CreateObject("EnemyPool");
        enemyRoot = &enemyPool.CreateChild("EnemyRoot");
        auto& heroObject = allyPool.CreateChild("Hero");
        heroObject.SetLayer(engine::Layers::NameToLayer("Ally"));
        heroObject.SetTag("Ally");
        heroObject.AddComponent<engine::CircleCollider>()->SetRadius(0.45f);
        heroObject.AddComponent<engine::Animator>()->SetController("animators/hero");
        // The marker is a root object and not the hero's child, so the hero's own movement does
        // not carry it along.
        marker = &Scene().CreateObject("DirectionPoint");
        marker->SetActive(false);
        hitParticle = heroObject.CreateChild("HitParticle").AddComponent<engine::ParticleSystem>();
        // Without this the particle could start by itself, and a test could not tell that from a
        // hit playing it.
        hitParticle->m_PlayOnAwake = false;
        // The collider, animator and particle are added before the actor, so they are present for
        // whatever it looks up.
        hero = heroObject.AddComponent<PlayerActor>();
        hero->m_IsPlayer = true;
        hero->m_AlliesPool = &allyPool;
        hero->m_DirectionPoint = marker;
        hero->m_HitParticle = hitParticle;
        hero->m_Info.AttackRange = 7;
        hero->m_Info.MoveSpeed = 5;
        manager = managerObject.AddComponent<ActorManager>();
        // All the pointers are wired before the first step, because that step runs the start
        // hooks.
        manager->m_PlayerActor = hero;
        manager->m_AllyPool = &allyPool;
        manager->m_EnemyPool = &enemyPool;
        manager->m_MinionRoot = &minionRoot;
        manager->m_EnemyRoot = enemyRoot;
        // The hero is woken only after its start hook has run. With `start` false neither happens,
        // and the test can change fields first but must then step and unpause by itself.
        if (start) {
            Step();
            hero->SetPause(false);
        }
    }

    // Health and maximum are set alike, so an enemy made with 50 starts full at 50 of 50. No step
    // is run here; its start hook waits for the test's next one.
    EnemyActor* AddEnemy(const glm::vec3& at, float health = 100) {
        auto& o = enemyRoot->CreateChild("Enemy");
        o.SetLayer(engine::Layers::NameToLayer("Enemy"));
        o.SetTag("Enemy");
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::CircleCollider>()->SetRadius(0.45f);
        auto* d = o.AddComponent<EnemyActor>();
        d->m_ActorType = Actor::Type::ENEMY;
        d->m_Info.Health = d->m_Info.MaxHealth = health;
        return d;
    }

    void Record(const std::vector<std::string>& keys) {
        // One listener object serves all calls and is made on first use.
        if (!m_Listener) m_Listener = &Scene().CreateObject("listener");
        for (const std::string& key : keys)
            EventManager::Instance().Listen(key, m_Listener, [this](const std::string& k, const engine::AnyRef&, const BoxedValue& v) {
                // All keys go into one list, so the order between different keys is kept. The
                // callback holds the fixture's pointer and must not be called once the fixture is
                // gone.
                events.push_back({k, v, engine::Time::time()});
            });
    }
    // Repeats are kept: A, B, A gives three entries.
    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.key);
        return out;
    }

    // These stay null until MakeBattle has run. The scene owns the objects, so a test must not
    // delete them.
    ActorManager* manager = nullptr;
    PlayerActor* hero = nullptr;
    engine::SceneObject* enemyRoot = nullptr;
    engine::SceneObject* marker = nullptr;
    engine::ParticleSystem* hitParticle = nullptr;
    std::vector<Event> events;

private:
    engine::SceneObject* m_Listener = nullptr;
};

}  // namespace actor_testing
