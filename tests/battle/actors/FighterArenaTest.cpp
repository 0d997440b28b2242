// Two small sides fight through their real animators on a baked navigation mesh; the rendered
// arena shows bars, numbers of every kind, a flicker, a death and an attack-area marker.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/fx/FxSystem.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"
#include "foundation/SoundManager.h"
#include "tests/battle/actors/FighterArena.h"
#include "tests/support/TestSupport.h"
#include "tests/support/OffscreenCanvas.h"

using namespace fighter_arena;

namespace {

// The arena is a member because the fighters keep pointers to its sides; it has to stay in place
// as long as they run. SetUp has a strict order: systems, then the field, then one physics step,
// and only then the mesh.
class FighterArenaTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PhysicsSystem::Of(*engine);
        engine::NavigationSystem::Of(*engine);
        SoundManager::CreateInScene(Scene());
        Build(Scene(), arena);
        Step(0.02f);
        BakeNavMesh(arena);
    }
    int Living(const Side& s) const {
        int n = 0;
        for (Actor* a : s.actors) n += a->IsDead() ? 0 : 1;
        return n;
    }
    // The sum starts at 3 x 120 = 360 for the allies and 3 x 110 = 330 for the enemies, so one
    // wounded fighter is enough to lower it.
    static float Health(const Side& s) {
        float h = 0;
        for (Actor* a : s.actors) h += a->m_Info.Health;
        return h;
    }
    Arena arena;
};

// Nothing is steered by the test: after SetUp only time passes, and either side may win.
TEST_F(FighterArenaTest, SidesFindChaseAndHitEachOtherThroughTheirAnimators) {
    float allies = Health(arena.allies), enemies = Health(arena.enemies);
    glm::vec3 start = arena.all[0]->GetTransform().Position();
    StepSeconds(6.f);
    EXPECT_LT(Health(arena.allies), allies);
    EXPECT_LT(Health(arena.enemies), enemies);
    EXPECT_GT(glm::distance(arena.all[0]->GetTransform().Position(), start), 1.f) << "the hero-kind walked to its target";
    int numbers = 0;
    for (ArenaFighter* f : arena.all) numbers += f->m_DamageTextGenerator->LastShown().count;
    EXPECT_GT(numbers, 6);
    // Checked line by line, so a failure prints the very message about an animation event; the
    // count below prints only the log's first line.
    for (const auto& line : log->lines)
        EXPECT_EQ(line.text.find("animation event"), std::string::npos) << line.text;
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0u) << (log->lines.empty() ? "" : log->lines.front().text);
    // Fought to the end, one side falls.
    StepSeconds(40.f);
    EXPECT_TRUE(Living(arena.allies) == 0 || Living(arena.enemies) == 0);
}

TEST_F(FighterArenaTest, RenderedArenaShowsTheFight) {
    engine::FxSystem::Ensure(*engine);
    auto& world = engine::WorldRenderer::Ensure(*engine);
    (void)world;
    // A local, so the engine must let go of it before this test returns.
    engine::Graphics graphics;
    std::string error;
    if (!testing_support::OpenOffscreenCanvas(*engine, graphics, error)) GTEST_SKIP() << error;

    StepSeconds(2.6f);
    // Every kind of number in the air at once, a heal, a miss, a flicker, a death, a marker.
    ArenaFighter& hero = *arena.all[0];
    // Build adds an ally and an enemy in turn, so even indexes are allies and odd ones enemies: 2
    // is the second ally, 5 the third enemy.
    ArenaFighter& minion = *arena.all[2];
    ArenaFighter& enemy = *arena.all[1];
    ArenaFighter& last = *arena.all[5];
    // The cap leaves room for the heal: from 70 it reaches 95, below the maximum of 120.
    hero.m_Info.Health = std::min(hero.m_Info.Health, 70.f);
    hero.Recover(25);
    last.m_Info.LdDefense = 1.f;
    last.Damaged(10, 0, 0, Actor::Type::MINION, false);  // fully defended: "Miss"
    // Put back, so that later hits on this fighter count again.
    last.m_Info.LdDefense = 0;
    enemy.Damaged(12, 1, 1, Actor::Type::PLAYER, false);  // a hero's critical
    minion.Damaged(8, 0, 0, Actor::Type::ENEMY, false);
    enemy.Flick(engine::Color::White(), engine::Color(1, 0.2f, 0.2f, 1), 0.5f, 0.1f);
    arena.all[3]->Kill();
    MakeAttackAreaMarker(Scene().CreateObject("MarkerHolder"), {1.6f, 2.4f}).GetTransform().SetPosition({2, 0, 0.5f});
    StepSeconds(0.25f);

    std::string path = dir->File("fighters.png");
    // The variable lets the picture be kept outside the test's own directory.
    if (const char* keep = std::getenv("STAGEWALKER_FIGHTERS_PNG")) path = keep;
    bool saved = testing_support::ShootNextFrame(*engine, graphics, path);
    // Detached before the assertion, which returns at once on failure and would otherwise leave
    // the engine with a dangling pointer.
    engine->SetGraphics(nullptr);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(engine::CanvasRenderer::Ensure(*engine).MissingPictures(), 0);
}

}  // namespace
