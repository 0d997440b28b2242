// The particles' view of the physics: the ground is a floor met only at height 0 or below,
// normal up, and whatever stands on it is met first.
#include "engine/core/Scene.h"
#include "engine/fx/PhysicsParticleWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class ParticleFloorTest : public testing_support::EngineTest {};

TEST_F(ParticleFloorTest, GroundIsAFloorAndStandersComeFirst) {
    PhysicsSystem& physics = PhysicsSystem::Of(*engine);
    SceneObject& ground = Scene().CreateObject("Ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    auto* g = ground.AddComponent<BoxCollider>();
    g->SetSize({10, 1, 10});
    // The ground is a trigger here, and the sweeps below still have to meet it as a floor.
    g->SetTrigger(true);
    SceneObject& ally = Scene().CreateObject("Ally");
    ally.SetLayer(Layers::NameToLayer("Ally"));
    ally.GetTransform().SetPosition({2, 0, 0});
    ally.AddComponent<CircleCollider>()->SetRadius(0.5f);
    Step(0.02f);
    PhysicsParticleWorld world(physics);
    const uint32_t mask = Layers::GetMask({"Ground", "Ally"});
    glm::vec3 point, normal;
    // The ground box spans y -0.5 to 0.5, so this sweep ends level with its top. It meets nothing
    // because the floor counts as height 0, not the top of the box.
    EXPECT_EQ(world.SweepParticle({-2, 1.f, 0}, {-2, 0.5f, 0}, 0.1f, mask, point, normal), nullptr) << "above the floor";
    EXPECT_EQ(world.SweepParticle({-2, 0.5f, 0}, {-2, -0.1f, 0}, 0.1f, mask, point, normal), &ground);
    EXPECT_EQ(normal, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(point.y, 0.f);
    // This path crosses height 0 as well, so ground and ally are both candidates and the order
    // decides.
    EXPECT_EQ(world.SweepParticle({2, 0.5f, 0}, {2, -0.1f, 0}, 0.1f, mask, point, normal), &ally) << "the one standing on it first";
    // The heights are those of the first sweep, which found nothing at x -2. Only the ally
    // standing at x 2 makes the difference.
    EXPECT_EQ(world.SweepParticle({2, 1.f, 0}, {2, 0.5f, 0}, 0.1f, mask, point, normal), &ally) << "an ally is met at its height";
}

}  // namespace
