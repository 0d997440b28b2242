// Every cast kind drawn at once: the weapons' shots by grade, the enemy shots, a hazard arming
// and one armed, a laser to a wall, a meteor marker and its impact, a burning and a slowed enemy.
#include <cstdlib>
#include <filesystem>

#include "battle/combat/CastTemplates.h"
#include "battle/combat/ExEffect.h"
#include "battle/combat/GroundAttacks.h"
#include "battle/combat/ProjectileMover.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/FxSystem.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"
#include "foundation/ObjectPool.h"
#include "foundation/SoundManager.h"
#include "tests/battle/actors/FighterArena.h"
#include "tests/support/TestSupport.h"
#include "tests/support/OffscreenCanvas.h"

namespace {

// Builds a battle scene by hand, sets copies of the cast templates around it, lets it run for a
// moment and saves one frame as a picture. The engine systems, the sound manager and the arena are
// set up before the first template is copied, and the particle pool is filled before the burn and
// the slow are activated. Place turns a template name into a posed object and stops its flight, so
// the layout stays as written. The closing checks cover only the saved file and the armed hazard;
// how the casts look is left to the eye.
class CastScreenshotTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        if (engine) {
            // The Graphics object is a local of the test body and is already destroyed here, so
            // the engine must let go of it before the base teardown runs.
            engine->afterRender = nullptr;
            engine->SetGraphics(nullptr);
        }
        engine::TemplateRegistry::Instance().Clear();
        EngineTest::TearDown();
    }
    // On the layer a caster's builder would give it.
    engine::SceneObject& Place(const std::string& name, glm::vec3 pos, float yaw = 0, const char* layer = "EnemyAttackArea") {
        engine::SceneObject* o = engine::Instantiate(*engine::TemplateRegistry::Instance().Get(name));
        o->SetLayerRecursively(engine::Layers::NameToLayer(layer));
        o->GetTransform().SetPosition(pos);
        o->GetTransform().SetEulerAngles({0, yaw, 0});
        // Templates without a mover, such as the hazard or the laser, skip this and keep their own
        // timing.
        if (auto* m = o->GetComponent<ProjectileMover>()) {
            m->speed = 0;  // hold still for the picture
            m->m_DestroyTime = 100;
        }
        return *o;
    }
};

TEST_F(CastScreenshotTest, EveryCastKindIsDrawn) {
    engine::PhysicsSystem::Of(*engine);
    engine::NavigationSystem::Of(*engine);
    engine::FxSystem::Ensure(*engine);
    engine::WorldRenderer::Ensure(*engine);
    SoundManager::CreateInScene(Scene());
    engine::Graphics graphics;
    fighter_arena::Arena arena;
    fighter_arena::Build(Scene(), arena, 1);
    EnsureCastTemplates();
    auto& reg = engine::TemplateRegistry::Instance();
    // The pool makes its copies when it is created: configured while its object is inactive.
    engine::SceneObject& poolObj = Scene().CreateObject("ObjectPool");
    poolObj.SetActive(false);
    auto* pool = poolObj.AddComponent<ObjectPool>();
    for (const char* p : {"BurnParticle", "SlowParticle"}) {
        // Keys and values are parallel lists: the template at one index gets the count at the same
        // index, here two copies of each.
        pool->m_ObjectPoolInfo.keys.emplace_back(reg.Get(p));
        pool->m_ObjectPoolInfo.values.push_back(2);
    }
    poolObj.SetActive(true);
    for (auto* f : arena.all) f->SetPause(true);
    arena.all[0]->GetTransform().SetPosition({-2.5f, 0, -5});
    arena.all[1]->GetTransform().SetPosition({2.5f, 0, -5});
    // The weapons' shots, one row per kind, growing by grade.
    const char* kinds[] = {"Arrow", "Bolt", "MagicBolt"};
    // Grades run along x at -3, -1, 1 and 3; kinds run down z at 6, 4.8 and 3.6.
    for (int k = 0; k < 3; ++k)
        for (int g = 0; g < 4; ++g) Place(std::string(kinds[k]) + std::to_string(g), {-3.f + 2.f * float(g), 0, 6.f - 1.2f * float(k)}, 0, "AllyAttack");
    const char* enemy[] = {"EnemyBolt", "EnemyFastBolt", "EnemyBounceBolt", "EnemyGuidedBolt", "EnemyLob"};
    for (int i = 0; i < 5; ++i) Place(enemy[i], {-3.2f + 1.6f * float(i), 0, 2.2f}, 180, "EnemyAttack");
    Place("EnemyLobSplat", {3.3f, 0, 1.0f});
    Place("GroundHazard", {-2.2f, 0, -1.2f});
    engine::SceneObject& armed = Place("GroundHazard", {1.0f, 0, -1.2f});
    // Has to be set before the first step below. The other hazard keeps its template's delay, so
    // the picture can show both states.
    armed.GetComponent<AttackMagicGround>()->m_TriggerActivationDelay = 0;
    Place("BossLaser", {-4.f, 0, -3.2f}, 90);
    Place("MeteorMarker", {3.f, 0, -3.0f});
    Place("MeteorImpact", {3.f, 0, -3.0f});
    StepFrames(3);
    engine::SceneObject* burnT = reg.Get("BurnParticle");
    engine::SceneObject* slowT = reg.Get("SlowParticle");
    auto burn = std::make_shared<ExEffectFire>(2.f, 3.f, burnT);
    auto slow = std::make_shared<ExEffectSlow>(0.6f, 3.f, slowT, nullptr);
    arena.all[0]->m_ActorType = Actor::Type::ENEMY;
    burn->Activate(arena.all[1]);
    slow->Activate(arena.all[0]);
    StepSeconds(0.3f);

    std::string error;
    // A machine that cannot open an offscreen canvas skips the test with the reason and does not
    // fail it.
    if (!testing_support::OpenOffscreenCanvas(*engine, graphics, error)) GTEST_SKIP() << error;
    std::string path = dir->File("casts.png");
    // The picture normally lands in the test's own directory; the environment variable redirects
    // it to a path of the caller's choice.
    if (const char* keep = std::getenv("STAGEWALKER_CASTS_PNG")) path = keep;
    bool saved = testing_support::ShootNextFrame(*engine, graphics, path);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(armed.GetComponent<AttackMagicGround>()->IsArmed());
}

}  // namespace
