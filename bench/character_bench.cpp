/*
 * Times engine frames in a walled field where 60 capsule walkers push their way around obstacles
 * through character controllers. The benchmark builds the map first and the walkers second, runs
 * 50 unmeasured frames to get them moving, then times one step per iteration. Both random sources
 * are seeded, so the obstacle layout and the walkers' draws start from the same state in every
 * run.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace {

using namespace engine;

// Walks through its controller in a direction it changes now and then.
class ControllerWalker : public ComponentT<ControllerWalker> {
public:
    glm::vec3 velocity{3, 0, 0};
    void Tick() override {
        // A 2% chance per tick gives a turn about every 50 ticks, a little under a second at this
        // step. Each axis is drawn separately, so the pace changes along with the direction.
        if (Random::Value() < 0.02f) velocity = glm::vec3(Random::Range(-3.f, 3.f), 0, Random::Range(-3.f, 3.f));
        if (auto* cc = Owner().GetComponent<CharacterController>()) cc->SimpleMove(velocity);
    }
};

// 60 walkers on an 11 x 19 map of 1 x 1.3 cells with walls round it and 40 obstacle cells:
// one frame of their moves (plus the frame's fixed step).
void BM_CharacterControllersFrame(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    Scene& scene = engine.ActiveScene();
    PhysicsSystem::Of(engine);
    auto box = [&](const char* layer, glm::vec3 pos, glm::vec3 size) {
        SceneObject& o = scene.CreateObject(layer);
        o.SetLayer(Layers::NameToLayer(layer));
        o.GetTransform().SetPosition(pos);
        o.AddComponent<BoxCollider>()->SetSize(size);
    };
    box("Ground", {0, 0, 11.7f}, {11, 1, 24.7f});
    box("Wall", {-6, 0, 12}, {1, 1, 26});
    box("Wall", {6, 0, 12}, {1, 1, 26});
    box("Wall", {0, 0, -1.3f}, {13, 1, 1});
    box("Wall", {0, 0, 25}, {13, 1, 1});
    RandomGenerator g(3);
    // Turns a grid cell into a position: a draw of 0 gives x = -5, and a draw of 2 gives z = 2.6.
    // Draws can repeat, so two boxes may share a cell.
    for (int i = 0; i < 40; ++i) box("Obstacles", {float(g.Range(0, 11) - 5), 0, 1.3f * g.Range(2, 19)}, {1, 1, 1.3f});
    Random::InitState(9);
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = scene.CreateObject("Walker");
        o.SetLayer(Layers::NameToLayer("Enemy"));
        o.GetTransform().SetPosition({Random::Range(-4.f, 4.f), 0, Random::Range(0.f, 23.f)});
        o.AddComponent<CapsuleCollider>()->SetRadius(0.4f);
        o.AddComponent<CharacterController>()->SetRadius(0.4f);
        o.AddComponent<ControllerWalker>();
    }
    for (int i = 0; i < 50; ++i) engine.Step(1.f / 60.f);
    for (auto _ : state) engine.Step(1.f / 60.f);
}
BENCHMARK(BM_CharacterControllersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
