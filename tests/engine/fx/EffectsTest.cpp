/*
 * Tests particle emission and collision, material shading and line drawing values. Most collision
 * tests sweep against a simple hand-written wall, so hit positions can be worked out on paper; the
 * last test uses real physics colliders. A hit goes from the sweep to the particle system, which
 * calls OnParticleHit on its own object, and the hook reads the details back through
 * GetCollisionEvents. The tests advance time with Step and StepSeconds, so the expected positions
 * are speed times stepped time.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/Material.h"
#include "engine/fx/PhysicsParticleWorld.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// A wall filling x >= 2 on layer 3: a particle crossing x = 2 hits it there.
class WallWorld : public IParticleCollisionWorld {
public:
    SceneObject* wall = nullptr;
    int sweeps = 0;
    // A miss returns null and leaves point and normal untouched, so they mean something only after
    // a hit.
    SceneObject* SweepParticle(const glm::vec3& from, const glm::vec3& to, float radius, uint32_t mask, glm::vec3& point,
                               glm::vec3& normal) override {
        ++sweeps;
        if (!wall || !(mask & (1u << wall->Layer()))) return nullptr;
        if (to.x + radius < 2.f) return nullptr;
        // Fraction of the step at which the particle's front edge meets x = 2. With radius 0.1 and
        // a step from 1.8 to 2.0, t is (2 - 0.1 - 1.8) / 0.2 = 0.5, so the centre stops at 1.9. A
        // step that does not advance along +x uses 0, which also avoids a division by zero; the
        // clamp covers a start already past the contact point.
        float t = from.x >= to.x ? 0.f : std::clamp((2.f - radius - from.x) / (to.x - from.x), 0.f, 1.f);
        point = from + (to - from) * t;
        normal = {-1, 0, 0};
        return wall;
    }
};

// Has to sit on the same object as the ParticleSystem, which the hook looks up without a null
// check.
class HitCounter : public ComponentT<HitCounter> {
public:
    void OnParticleHit(SceneObject& other) override {
        ++calls;
        lastOther = &other;
        std::vector<ParticleCollisionEvent> events;
        // One call can stand for several hits in a frame, so eventsSeen may grow faster than
        // calls.
        eventsSeen += GetComponent<ParticleSystem>()->GetCollisionEvents(other, events);
        if (!events.empty()) lastPoint = events.back().intersection;
    }
    int calls = 0;
    size_t eventsSeen = 0;
    SceneObject* lastOther = nullptr;
    glm::vec3 lastPoint{0.f};
};

class EffectsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FxSystem::Ensure(*engine);
        wall = &Scene().CreateObject("Wall");
        wall->SetLayer(3);
        world.wall = wall;
        ParticleSystem::SetCollisionWorld(&world);
    }
    void TearDown() override {
        // The collision world is set through a static call and points at a member of this fixture,
        // so it is taken out before that member is destroyed.
        ParticleSystem::SetCollisionWorld(nullptr);
        EngineTest::TearDown();
    }
    // A stream of particles flying along +x from the origin.
    ParticleSystem* MakeJet(uint32_t mask) {
        auto& o = Scene().CreateObject("Jet");
        // Particles leave along the object's +z; a yaw of 90 degrees turns that to +x.
        o.GetTransform().SetLocalEulerAngles({0, 90, 0});
        counter = o.AddComponent<HitCounter>();
        auto* ps = o.AddComponent<ParticleSystem>();
        ps->m_Shape = ParticleSystem::EmitShape::Point;
        // At speed 5 a particle reaches the wall after about 0.4 s, and its 2 s lifetime would
        // carry it to x = 10. The waits in the tests rest on these numbers.
        ps->m_StartSpeed = 5;
        ps->m_StartLifetime = 2;
        ps->m_RateOverTime = 30;
        ps->m_Loop = true;
        ps->m_Collision = true;
        ps->m_CollidesWith = mask;
        return ps;
    }
    WallWorld world;
    SceneObject* wall = nullptr;
    HitCounter* counter = nullptr;
};

TEST_F(EffectsTest, ParticlesHittingAColliderRaiseTheHook) {
    ParticleSystem* ps = MakeJet(1u << 3);
    EXPECT_TRUE(ps->IsPlaying()) << "plays on create";
    // 0.3 s at speed 5 is 1.5 units, short of the wall. After 0.8 s in total the oldest particles
    // would be at x = 4.
    StepSeconds(0.3f);
    EXPECT_EQ(counter->calls, 0) << "nothing reached x = 2 yet";
    StepSeconds(0.5f);
    ASSERT_GT(counter->calls, 0);
    EXPECT_EQ(counter->lastOther, wall);
    EXPECT_GE(counter->eventsSeen, size_t(counter->calls)) << "each call can read its frame's hits";
    // The wall reports the particle's centre at contact, which lies one collision radius in front
    // of its face.
    EXPECT_NEAR(counter->lastPoint.x, 2.f - ps->m_StartSize * ps->m_CollisionRadiusScale, 0.05f);
    // Particles die at the wall instead of flying through it.
    for (const Particle& p : ps->Particles()) EXPECT_LT(p.position.x, 2.f);
    // At most one call per touched object per frame.
    int before = counter->calls;
    Step();
    EXPECT_LE(counter->calls - before, 1);
}

TEST_F(EffectsTest, LayersOutsideTheMaskAreNotHit) {
    // The mask names layer 4 while the wall is on layer 3, so after 1 s the first particles should
    // be near x = 5.
    ParticleSystem* ps = MakeJet(1u << 4);
    StepSeconds(1.f);
    EXPECT_EQ(counter->calls, 0);
    bool passed = false;
    for (const Particle& p : ps->Particles()) passed |= p.position.x > 2.f;
    EXPECT_TRUE(passed);
}

TEST_F(EffectsTest, DurationStopAndClear) {
    // Set up while inactive: play-on-create happens when the object becomes active.
    auto& o = Scene().CreateObject("Burst");
    o.SetActive(false);
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->m_PlayOnAwake = false;
    ps->m_Duration = 0.5f;
    ps->m_StartLifetime = 0.4f;
    ps->m_RateOverTime = 20;
    ps->m_BurstCount = 5;
    o.SetActive(true);
    Step();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0u);

    ps->Play();
    Step();
    EXPECT_GE(ps->ParticleCount(), 5u);
    // Emission ends 0.5 s after Play, but a particle born just before that lives until about 0.9
    // s. The following 0.5 s wait goes past that point.
    StepSeconds(0.6f);
    EXPECT_FALSE(ps->IsEmitting()) << "a cycle that does not loop ends after its duration";
    EXPECT_TRUE(ps->IsPlaying()) << "its last particles still live";
    StepSeconds(0.5f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0u);

    ps->m_Loop = true;
    ps->Play();
    // This spans more than two cycles of 0.5 s, so emission here shows that looping starts a new
    // cycle.
    StepSeconds(1.2f);
    EXPECT_TRUE(ps->IsEmitting());
    // Plain Stop ends emission and leaves live particles to finish; the call with two arguments
    // below also removes them at once.
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_GT(ps->ParticleCount(), 0u);
    ps->Stop(true, true);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(EffectsTest, FrozenAtTimeScaleZero) {
    ParticleSystem* ps = MakeJet(0);
    StepSeconds(0.2f);
    size_t count = ps->ParticleCount();
    // 0.2 s at 30 a second gives about six particles, so there is a first one. It is far from its
    // 2 s lifetime, so it is still the same particle after the freeze.
    glm::vec3 first = ps->Particles().front().position;
    Time::SetTimeScale(0);
    StepSeconds(1.f);
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_EQ(ps->Particles().front().position, first);
    Time::SetTimeScale(1);
    Step();
    EXPECT_NE(ps->Particles().front().position, first);
}

TEST_F(EffectsTest, CopiesStartWithoutParticles) {
    ParticleSystem* ps = MakeJet(0);
    ps->m_StartColor = Color(1, 0, 0, 1);
    // Gives the source live particles; without them an empty copy would prove nothing.
    StepSeconds(0.2f);
    SceneObject* copy = engine->Instantiate(ps->Owner());
    auto* cps = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(cps->startColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(cps->ParticleCount(), 0u);
    EXPECT_TRUE(cps->IsPlaying()) << "the copy plays on create itself";
}

TEST(MaterialTest, PropertiesInstancesAndShading) {
    auto shared = std::make_shared<Material>("Enemy");
    EXPECT_EQ(shared->GetColor("_TintColor"), Color::White());
    EXPECT_FLOAT_EQ(shared->GetFloat("_Mix"), 0.f);
    EXPECT_EQ(shared->GetTextureScale("_MainTex"), glm::vec2(1.f));
    shared->SetColor("_TintColor", Color(0.4f, 0.4f, 0.4f, 1));
    EXPECT_EQ(shared->GetColor(Material::TintColorId()), Color(0.4f, 0.4f, 0.4f, 1));
    // The tint multiplies channel by channel: green is 0.5 * 0.4 = 0.2.
    EXPECT_EQ(shared->Apply(Color(1, 0.5f, 1, 1)), Color(0.4f, 0.2f, 0.4f, 1));
    shared->SetFloat("_Mix", 1.f);
    EXPECT_EQ(shared->Apply(Color(0.2f, 0.2f, 0.2f, 0.5f)), Color(1, 1, 1, 0.5f)) << "_Mix 1 shows white, alpha kept";
}

TEST_F(EffectsTest, RendererMaterialInstanceAndRestore) {
    auto shared = std::make_shared<Material>("Shared");
    auto& o = Scene().CreateObject("Line");
    auto* line = o.AddComponent<LineRenderer>();
    line->SetSharedMaterial(shared);
    line->GetMaterial().SetColor("_TintColor", Color(1, 0, 0, 1));
    EXPECT_EQ(shared->GetColor("_TintColor"), Color::White()) << "the instance leaves the shared material alone";
    EXPECT_EQ(line->Shade(Color::White()), Color(1, 0, 0, 1));
    // Drops the renderer's own copy with its red tint, so shading falls back to the shared
    // material's white.
    line->RestoreSharedMaterial();
    EXPECT_FALSE(line->HasInstanceMaterial());
    EXPECT_EQ(line->Shade(Color::White()), Color::White());
}

TEST_F(EffectsTest, LineLengthAndTextureRepeats) {
    auto& o = Scene().CreateObject("Laser");
    o.GetTransform().SetLocalPosition({1, 0, 0});
    auto* line = o.AddComponent<LineRenderer>();
    line->m_UseWorldSpace = false;
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 4});
    EXPECT_FLOAT_EQ(line->Length(), 4.f);
    line->GetMaterial().SetTextureScale("_MainTex", {4 * 1.5f, 1});
    EXPECT_FLOAT_EQ(line->Repeats(), 6.f) << "stretch: the material's repeats over the whole line";
    line->m_TextureMode = LineRenderer::TextureMode::Tile;
    // Discards the copy with its scale of 6. Tile mode then gives m_TextureScale.x times the
    // length, 2 * 4 = 8.
    line->RestoreSharedMaterial();
    line->m_TextureScale = {2, 1};
    EXPECT_FLOAT_EQ(line->Repeats(), 8.f) << "tile: repeats per unit of length";
    line->SetPosition(5, {9, 9, 9});  // out of range: ignored
    EXPECT_EQ(line->positionCount(), 2);
}

}  // namespace

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

// Sets no collision world of its own: hits here have to come from real colliders.
class PhysicsParticleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsSystem::Of(*engine);
        FxSystem::Ensure(*engine);
    }
};

// A meteor shower falling on an enemy: the particles that come down on its collider hit it.
TEST_F(PhysicsParticleTest, FallingParticlesHitACollider) {
    auto& enemy = Scene().CreateObject("Enemy");
    enemy.SetLayer(Layers::NameToLayer("Enemy"));
    enemy.GetTransform().SetPosition({0, 0, 0});
    enemy.AddComponent<CapsuleCollider>()->SetRadius(0.6f);
    auto& wall = Scene().CreateObject("Wall");
    wall.SetLayer(Layers::NameToLayer("Wall"));
    wall.GetTransform().SetPosition({5, 0, 0});
    wall.AddComponent<BoxCollider>();

    auto& o = Scene().CreateObject("Meteo");
    // Inactive until its settings are in place, since it starts playing when the object becomes
    // active.
    o.SetActive(false);
    o.GetTransform().SetPosition({0, 4, 0});
    o.GetTransform().SetEulerAngles({90, 0, 0});  // +z turned straight down
    auto* counter = o.AddComponent<HitCounter>();
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->m_Shape = ParticleSystem::EmitShape::Point;
    ps->m_StartSpeed = 6;
    ps->m_StartLifetime = 2;
    ps->m_RateOverTime = 20;
    ps->m_Loop = true;
    ps->m_Collision = true;
    ps->m_CollidesWith = Layers::GetMask({"Enemy"});
    o.SetActive(true);

    // Falling from y = 4 at speed 6, the first particles are near 2.8 now and would be near -0.8
    // after the next wait.
    StepSeconds(0.2f);
    EXPECT_EQ(counter->calls, 0) << "still above the colliders' height";
    StepSeconds(0.6f);
    ASSERT_GT(counter->calls, 0);
    EXPECT_EQ(counter->lastOther, &enemy);
    // 6 / 60 is one frame's travel at 60 frames a second, the allowance for dipping below the hit
    // height.
    for (const Particle& p : ps->Particles()) EXPECT_GT(p.position.y, PhysicsParticleWorld::kHitHeight - 6.f / 60.f - 1e-3f);

    // Sideways particles stop at the wall only when its layer is in the mask.
    ps->Stop(true, true);
    o.GetTransform().SetPosition({0, 0, 0});
    o.GetTransform().SetEulerAngles({0, 90, 0});
    // The emitter now sits where the enemy stands, so the enemy is switched off to leave the wall
    // as the one target.
    enemy.SetActive(false);
    ps->m_CollidesWith = Layers::GetMask({"Wall"});
    ps->Play();
    // The counter still includes hits on the enemy, so new hits are measured from this value.
    int before = counter->calls;
    // 1.2 s at speed 6 is 7.2 units, well past the wall's near face at x = 4.5.
    StepSeconds(1.2f);
    EXPECT_GT(counter->calls, before);
    EXPECT_EQ(counter->lastOther, &wall);
    for (const Particle& p : ps->Particles()) EXPECT_LT(p.position.x, 4.5f + 0.01f);
}

}  // namespace
