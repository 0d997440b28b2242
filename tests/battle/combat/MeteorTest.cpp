// Particle meteors: an ally they touch is hurt and nothing is spawned; the ground they reach
// gets one impact per effect template and collision event.
#include "battle/combat/CastTemplates.h"
#include "battle/combat/ProjectileMover.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/FxSystem.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;

namespace {

// Drops a particle rain from the registered template onto a ground trigger and watches what its
// collisions leave behind. The setup needs the effect system and the cast templates first, because
// Rain copies its object out of the registry. An ally in the way should show damage and stop the
// rocks, while the bare ground should gain impact objects, which Impacts counts among the scene's
// roots. Both tests step the clock for 1.5 s so that the rocks have time to fall.
class MeteorTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        engine::FxSystem::Ensure(*engine);
        EnsureCastTemplates();
        engine::SceneObject& ground = Scene().CreateObject("Ground");
        ground.SetLayer(engine::Layers::NameToLayer("Ground"));
        auto* g = ground.AddComponent<engine::BoxCollider>();
        g->SetSize({20, 1, 20});
        g->SetTrigger(true);
    }
    void TearDown() override {
        engine::TemplateRegistry::Instance().Clear();
        ActorTest::TearDown();
    }
    ParticleCollisionInstance& Rain(glm::vec3 at) {
        engine::SceneObject* o = engine::Instantiate(*engine::TemplateRegistry::Instance().Get("MeteorRain"));
        // The rain starts six units above the point it is aimed at.
        o->GetTransform().SetPosition(at + glm::vec3(0, 6, 0));
        auto* m = o->GetComponent<ParticleCollisionInstance>();
        m->SetDamage(7);
        return *m;
    }
    int Impacts() {
        int n = 0;
        // Impacts already marked for destruction do not count, so the number is of those still
        // standing.
        for (auto& r : Scene().Roots()) n += (r->Name().find("MeteorImpact") != std::string::npos && !r->IsDestroying()) ? 1 : 0;
        return n;
    }
};

TEST_F(MeteorTest, AnAllyHitIsHurtAndGetsNoImpact) {
    TestActor& a = Make("Ally", true, {0, 0, 0});
    engine::Physics::System();
    auto* hit = a.Owner().Find("Collider")->GetComponent<engine::CircleCollider>();
    // Wide enough to catch the rocks; one that slipped past would reach the ground and leave an
    // impact.
    hit->SetRadius(1.2f);  // under the whole rain
    StepFrames(2, 0.02f);
    Rain({0, 0, 0});
    StepSeconds(1.5f, 0.02f);
    EXPECT_GE(a.m_DamageTextGenerator->LastShown().count, 1);
    EXPECT_EQ(a.m_DamageTextGenerator->LastShown().type, DamageText::Type::PLAYER_DAMAGED);
    EXPECT_EQ(Impacts(), 0);
}

TEST_F(MeteorTest, TheGroundGetsOneImpactPerTemplateAndEvent) {
    StepFrames(2, 0.02f);
    ParticleCollisionInstance& rain = Rain({4, 0, 4});
    // Holds the rain weakly, since it removes itself before the last check, 4 s after it was made.
    engine::Ref<engine::SceneObject> ref(&rain.Owner());
    StepSeconds(1.5f, 0.02f);
    int impacts = Impacts();
    EXPECT_GE(impacts, 1);
    EXPECT_LE(impacts, 5) << "one per rock at most: five rocks, one template";
    StepSeconds(2.5f, 0.02f);
    EXPECT_FALSE(ref) << "the rain goes after its delay";
}

}  // namespace
