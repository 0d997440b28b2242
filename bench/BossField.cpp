/*
 * Sets up a crowded boss fight for benchmarks: a hero with minions against a golem, its summons
 * and thirty more enemies, inside a walled field. Build runs first and leaves the cast slots
 * empty; Refill then fills them and, on later calls, replaces just those that have become empty. A
 * fixed random seed and huge health values keep the load steady from run to run and over a long
 * measurement.
 */
#include "bench/BossField.h"

#include <glm/vec3.hpp>

#include "battle/actors/ActorManager.h"
#include "battle/actors/FighterBody.h"
#include "battle/actors/MinionTemplates.h"
#include "battle/actors/PlayerActor.h"
#include "battle/combat/CastTemplates.h"
#include "battle/combat/GroundAttacks.h"
#include "battle/combat/ProjectileMover.h"
#include "battle/enemies/BossActions.h"
#include "battle/enemies/Boss1Extension.h"
#include "battle/enemies/EnemyActor.h"
#include "battle/enemies/EnemyTemplate.h"
#include "battle/stage/LootBuild.h"
#include "engine/StandardSystems.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"

namespace bench_boss {

using namespace engine;

namespace {
// Used both as health and as a removal delay, to mean that neither runs out during a run.
constexpr float kForever = 1e9f;
}  // namespace

// The name must already be registered, because the template is dereferenced directly. The copy is
// activated last, so whatever runs on activation finds it at its final place and angle.
SceneObject& BossField::Place(const char* name, const glm::vec3& at, float yaw) {
    SceneObject* o = Instantiate(*TemplateRegistry::Instance().Get(name));
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetEulerAngles({0, yaw, 0});
    o->SetActive(true);
    return *o;
}

void BossField::Build(Engine& engine) {
    AddStandardSystems(engine);
    Tweens::SetCapacity(500, 312);
    Scene& scene = engine.ActiveScene();
    SoundManager::CreateInScene(scene);
    // Seeded before the actors are created, so their random draws repeat from run to run.
    Random::InitState(7);
    SceneObject& allyPool = scene.CreateObject("AllyPool");
    SceneObject& minionRoot = allyPool.CreateChild("MinionRoot");
    SceneObject& enemyPool = scene.CreateObject("EnemyPool");
    SceneObject& enemyRoot = enemyPool.CreateChild("EnemyRoot");
    SceneObject& heroObject = allyPool.CreateChild("Hero");
    heroObject.SetLayer(Layers::NameToLayer("Ally"));
    heroObject.AddComponent<CircleCollider>()->SetRadius(0.45f);
    heroObject.AddComponent<Animator>()->SetController("animators/hero");
    hero = heroObject.AddComponent<PlayerActor>();
    hero->m_IsPlayer = true;
    hero->m_AlliesPool = &allyPool;
    hero->m_Info.AttackRange = 7;
    hero->m_Info.MoveSpeed = 5;
    heroObject.GetTransform().SetPosition({0, 0, -6});
    manager = scene.CreateObject("ActorManager").AddComponent<ActorManager>();
    manager->m_PlayerActor = hero;
    manager->m_AllyPool = &allyPool;
    manager->m_EnemyPool = &enemyPool;
    manager->m_MinionRoot = &minionRoot;
    manager->m_EnemyRoot = &enemyRoot;
    // A ground to walk on and walls round it, so casts and charges end somewhere.
    SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    auto* floor = ground.AddComponent<BoxCollider>();
    // Centred on the origin, the floor reaches x = -7 to 7 and z = -10 to 10, which is where the
    // walls' centres stand.
    floor->SetSize({14, 1, 20});
    floor->SetTrigger(true);
    for (int side = 0; side < 4; ++side) {
        SceneObject& wall = scene.CreateObject("Wall");
        wall.SetLayer(Layers::NameToLayer("Wall"));
        auto* box = wall.AddComponent<BoxCollider>();
        // Sides 0 and 1 span the width at z = 10 and -10; sides 2 and 3 run along the length at x
        // = 7 and -7.
        const bool across = side < 2;
        box->SetSize(across ? glm::vec3(14, 1, 1) : glm::vec3(1, 1, 20));
        wall.GetTransform().SetPosition(across ? glm::vec3(0, 0, side == 0 ? 10.f : -10.f)
                                               : glm::vec3(side == 2 ? 7.f : -7.f, 0, 0));
    }

    // The battle scene's services (special attacks, hit sparks, damage numbers) and its
    // pool: sparks and drops are borrowed from it, as in the game.
    BuildFighterServices(scene);
    LootBuild::AddToScene(scene);
    NavMeshSurface* surface = scene.CreateObject("Surface").AddComponent<NavMeshSurface>();
    // Templates are registered ahead of the registry lookups below, whose results are used without
    // a check.
    EnemyTemplate::AddSharedAssets(scene);
    EnemyTemplate::RegisterPlainKinds();
    EnsureMinionTemplates();
    TemplateRegistry& registry = TemplateRegistry::Instance();
    golem = manager->InstantiateEnemy(registry.Get("BossGolem1"))->GetComponent<EnemyActor>();
    golem->GetTransform().SetPosition({0, 0, 5});
    BossActions::Summon(golem->GetComponent<Boss1Extension>()->m_EnemyPrefabs, 10, {0, 0, 4});
    // Thirty of the stage's own enemies beside the boss and its summons, three of each kind
    // that fights in its own way (archers and crossbows shoot, knights charge, wolves breathe).
    static const char* kEnemies[] = {"EnemyArcher", "EnemyClub",   "EnemyDagger",     "EnemyGoblin",
                                     "EnemyGuard",  "EnemyWolf",   "EnemyDNKnight",   "EnemyDNCrossbow",
                                     "EnemyNymph",  "EnemyEvilMushroom"};
    for (int i = 0; i < 30; ++i) {
        EnemyActor* e = manager->InstantiateEnemy(registry.Get(kEnemies[i % 10]))->GetComponent<EnemyActor>();
        // Ten columns from x = -5.5 to 5.5 and three rows at z = 1, 3.2 and 5.4. For i = 13 the
        // column is 3 and the row 1, giving x of about -1.83 and z = 3.2.
        e->GetTransform().SetPosition({-5.5f + 11.f * float(i % 10) / 9.f, 0, 1.f + 2.2f * float(i / 10)});
    }
    for (int i = 0; i < 10; ++i) {
        // Odd places get archers and even ones warriors, five of each, in a line between the hero
        // at z = -6 and the enemies.
        SceneObject* m = Instantiate(*registry.Get(i % 2 ? "Archer" : "Warrior"), &minionRoot);
        m->GetTransform().SetPosition({-4.5f + float(i), 0, -4.f});
    }
    // One frame runs before the health is set, so values the actors give themselves during that
    // frame are overwritten below.
    engine.Step(1.f / 60.f);
    surface->BuildNavMesh();
    for (SceneObject* pool : {&allyPool, &enemyPool})
        for (Actor* a : pool->GetComponentsInChildren<Actor>(true)) a->m_Info.MaxHealth = a->m_Info.Health = kForever;
    manager->PauseAll(false);

    auto& hazard = Place("GroundHazard", {-2, 0, -3}, 0);
    // The long delay lets this one hazard last through the run, as Refill does not replace it.
    hazard.GetComponent<AttackMagicGround>()->m_RemoveDelay = kForever;
    hazard.GetComponent<AttackMagicGround>()->SetDamage(1);
    Place("BossLaser", {-6, 0, -2}, 90).GetComponent<AttackMagicLaser>()->SetDamage(1);
    casts.resize(30);
}

// Meant to be called again between measured frames: a slot that still holds a cast is left alone,
// so the number in flight returns to thirty without piling up.
void BossField::Refill() {
    static const char* kinds[] = {"EnemyBolt", "EnemyFastBolt", "GolemPunch"};
    for (size_t i = 0; i < casts.size(); ++i) {
        if (casts[i]) continue;
        // The kinds alternate by slot, ten of each. Slot 14 is a GolemPunch in column 4 of row 1,
        // at x of about -0.56 and z = 4; the whole-number division i / 10 makes the rows.
        SceneObject& o = Place(kinds[i % 3], {-5.f + 10.f * float(i % 10) / 9.f, 0, 3.f + float(i / 10)}, 180);
        o.SetLayerRecursively(Layers::NameToLayer("EnemyAttack"));
        // Kinds without a mover skip this. The path runs 12 units towards negative z, so a shot
        // from z = 3 ends at -9, past the minions and the hero but short of the wall at -10.
        if (auto* m = o.GetComponent<ProjectileMover>()) {
            m->startPosition = o.GetTransform().Position();
            m->endPosition = m->startPosition + glm::vec3(0, 0, -12.f);
        }
        casts[i] = &o;
    }
    // The meteor rain has a single slot of its own, refilled by the same rule as the casts.
    if (!m_Meteor) {
        m_Meteor = &Place("MeteorRain", {2, 6, -3}, 0);
        m_Meteor->GetComponent<ParticleCollisionInstance>()->SetDamage(1);
    }
}

}  // namespace bench_boss
