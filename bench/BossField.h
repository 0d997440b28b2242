#pragma once
// The boss fight the frame benchmark measures and the steady-frame test steps: the first golem
// with ten of its summons and 30 enemies of ten kinds, the hero and ten minions fighting them,
// 30 enemy casts in flight
// between the walls, a ground hazard, a beam and a meteor. Everyone is made unkillable so the
// crowd stays the same.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
class ActorManager;
class PlayerActor;
class EnemyActor;

namespace bench_boss {

// Frames stepped after the build before a frame counts as steady: every kind of cast, hit and
// state has happened once by then.
constexpr int kWarmUpFrames = 180;

struct BossField {
    ActorManager* manager = nullptr;
    PlayerActor* hero = nullptr;
    EnemyActor* golem = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> casts;

    // Builds the fight in the engine's active scene (the standard systems are added).
    void Build(engine::Engine& engine);
    // Keeps 30 enemy shots flying at the allies; the meteor falls again when it is gone.
    // Spawning is the casts' cost, so the benchmark refills outside its timed step.
    void Refill();

private:
    engine::SceneObject& Place(const char* name, const glm::vec3& at, float yaw);
    engine::Ref<engine::SceneObject> m_Meteor;
};

}  // namespace bench_boss
