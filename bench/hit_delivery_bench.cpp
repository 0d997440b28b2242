// The frame cost hit delivery adds, headless: 100 live casts of mixed flight (straight,
// accelerating, homing, lobbing) refreshed as they expire, 3 armed hazards with 10 allies
// inside, a laser, 2 meteor rains and 20 burning or slowed enemies; measured against the same
// field without any of it. Allocations per frame are reported (STAGEWALKER_ALLOC_TRACE=1 shows
// where they come from).
//
// Measured (Release, a shared 15-core machine): before, 40.5 allocations a frame (hit sparks
// copied per hit, the health bars' tweens and sequences, particle buffers of fresh copies, the
// collider switch-off list, sound release timers) and about 0.09 ms added; after pooling the
// sparks, keeping the tweens' room and reusing the short lists, 0.03 a frame (only while the
// damage-number pool grows to the load) and 0.08-0.10 ms added under the same load.
#include <benchmark/benchmark.h>

#include "battle/combat/CastTemplates.h"
#include "battle/combat/ExEffect.h"
#include "battle/combat/GroundAttacks.h"
#include "battle/combat/ProjectileMover.h"
#include "bench/AllocCounter.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "foundation/SoundManager.h"
#include "tests/battle/actors/FighterArena.h"

namespace {

struct Field {
    engine::Engine eng;
    fighter_arena::Arena arena;
    std::vector<engine::Ref<engine::SceneObject>> casts;
    std::vector<std::shared_ptr<ExEffect>> effects;
    bool withHits = true;

    explicit Field(bool hits) : withHits(hits) {
        engine::Log::SetConsole(false);
        engine::PhysicsSystem::Of(eng);
        engine::NavigationSystem::Of(eng);
        engine::Tweens::SetCapacity(500, 312);
        engine::Random::InitState(11);
        SoundManager::CreateInScene(eng.ActiveScene());
        fighter_arena::Build(eng.ActiveScene(), arena, 20);
        eng.Step(0.02f);
        fighter_arena::BakeNavMesh(arena);
        for (auto* f : arena.all) {
            f->m_Info.MaxHealth = f->m_Info.Health = 1e9f;
            f->SetPause(true);  // the fighters stand; the casts are what is measured
        }
        if (!hits) return;
        EnsureCastTemplates();
        auto& reg = engine::TemplateRegistry::Instance();
        auto place = [&](const char* name, glm::vec3 pos, float yaw, const char* layer) -> engine::SceneObject& {
            engine::SceneObject* o = engine::Instantiate(*reg.Get(name));
            o->SetLayerRecursively(engine::Layers::NameToLayer(layer));
            o->GetTransform().SetPosition(pos);
            o->GetTransform().SetEulerAngles({0, yaw, 0});
            return *o;
        };
        // 3 hazards over the allies' rows, a laser across them, 2 meteor rains.
        for (int i = 0; i < 3; ++i) {
            auto& h = place("GroundHazard", {-2.f + 2.f * float(i), 0, -4.f}, 0, "EnemyAttackArea");
            h.GetComponent<AttackMagicGround>()->m_RemoveDelay = 1e6f;
            h.GetComponent<AttackMagicGround>()->m_TriggerActivationDelay = 0;
            h.GetComponent<AttackMagicGround>()->SetDamage(1);
        }
        place("BossLaser", {-4.f, 0, -5.5f}, 90, "EnemyAttackArea").GetComponent<AttackMagicLaser>()->SetDamage(1);
        for (int i = 0; i < 2; ++i) place("MeteorRain", {-1.f + 2.f * float(i), 0, -3.f}, 0, "EnemyAttackNoCollision");
        for (int i = 0; i < 20; ++i) {
            auto e = i % 2 ? std::shared_ptr<ExEffect>(std::make_shared<ExEffectFire>(1.f, 1e6f, nullptr))
                           : std::shared_ptr<ExEffect>(std::make_shared<ExEffectSlow>(0.6f, 1e6f, nullptr, nullptr));
            e->Activate(arena.enemies.actors[size_t(i)]);
            effects.push_back(e);
        }
        casts.resize(100);
    }
    // Keeps 100 casts flying between the walls.
    void Refill() {
        if (!withHits) return;
        static const char* kinds[] = {"Arrow1", "EnemyBolt", "EnemyFastBolt", "EnemyGuidedBolt", "EnemyLob"};
        auto& reg = engine::TemplateRegistry::Instance();
        for (size_t i = 0; i < casts.size(); ++i) {
            if (casts[i]) continue;
            const char* kind = kinds[i % 5];
            bool ally = i % 5 == 0;
            engine::SceneObject* o = engine::Instantiate(*reg.Get(kind));
            o->SetLayerRecursively(engine::Layers::NameToLayer(ally ? "AllyAttack" : "EnemyAttackNoCollision"));
            float x = -3.5f + 7.f * float(i % 10) / 9.f;
            o->GetTransform().SetPosition({x, 0, ally ? -2.f : 2.f});
            o->GetTransform().SetEulerAngles({0, ally ? 0.f : 180.f, 0});
            if (auto* m = o->GetComponent<ProjectileMover>()) {
                m->startPosition = o->GetTransform().Position();
                m->endPosition = m->startPosition + glm::vec3(0, 0, ally ? 6.f : -6.f);
                m->m_Target = arena.allies.actors[i % arena.allies.actors.size()];
            }
            casts[i] = o;
        }
    }
};

void Run(benchmark::State& state, bool hits) {
    Field f(hits);
    for (int i = 0; i < 120; ++i) {
        f.Refill();
        f.eng.Step(1.f / 60.f);
    }
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.Refill();  // new casts are the casters' cost, not the flight's
        state.ResumeTiming();
        bench_alloc::Scope scope;
        f.eng.Step(1.f / 60.f);
        allocs += bench_alloc::count;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    engine::TemplateRegistry::Instance().Clear();
}

void BM_HitDeliveryField(benchmark::State& state) { Run(state, false); }
void BM_HitDeliveryFrame(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_HitDeliveryField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitDeliveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
