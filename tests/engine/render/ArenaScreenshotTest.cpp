#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/fx/FxSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Graphics.h"
#include "engine/render/ShapeDraw.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/WorldView.h"
#include "tests/engine/render/ArenaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/OffscreenCanvas.h"

using namespace engine;

namespace {

class ArenaScreenshotTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FxSystem::Ensure(*engine);
        world = &WorldRenderer::Ensure(*engine);
        std::string error;
        GraphicsOptions go;
        go.offscreen = true;
        go.windowWidth = 540;
        go.windowHeight = 960;
        ASSERT_TRUE(graphics.Open(go, error)) << error;
    }
    void TearDown() override {
        engine->afterRender = nullptr;
        WorldRenderer::SetDebugOverlay(false);
        WorldRenderer::SetDebugDrawer("test", nullptr);
        engine->SetGraphics(nullptr);
        EngineTest::TearDown();
    }
    // Colour of a pixel of a saved PNG.
    static SDL_Color PixelAt(const std::string& path, int x, int y) {
        SDL_Surface* s = IMG_Load(path.c_str());
        SDL_Color c{0, 0, 0, 0};
        if (!s) return c;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        c = {p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
        return c;
    }
    Graphics graphics;
    WorldRenderer* world = nullptr;
};

TEST_F(ArenaScreenshotTest, ArenaIsDrawnAndWrittenAsPng) {
    arena_fixture::Arena arena = arena_fixture::Build(Scene());
    ASSERT_EQ(arena.units, 30);
    StepSeconds(1.f);  // units walk, particles fill in (headless: nothing drawn yet)
    engine->SetGraphics(&graphics);

    std::string path = dir->File("arena.png");
    if (const char* keep = std::getenv("STAGEWALKER_ARENA_PNG")) path = keep;
    bool saved = testing_support::ShootNextFrame(*engine, graphics, path);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Everything with a renderer was drawn: ground, 6 walls and door, 9 obstacles, 30 bodies and
    // 30 bars, 6 markers and pickups, 3 particle systems, 3 lines.
    EXPECT_EQ(world->LastDrawCount(), 1u + 6 + 9 + 60 + 6 + 3 + 3);
    EXPECT_EQ(world->LastFallbackCount(), 2u) << "the next-stage trigger and the trap have no renderer";

    // The camera shows the whole 11 x 19 field: 960 px / 21.2 units.
    float ppu = 960.f / 21.2f;
    auto px = [&](float x, float z) { return glm::ivec2(int(270 + x * ppu), int(480 - z * ppu)); };
    // The obstacle at cell (8, 5) is magenta; the wall on the left is brown; outside is the background.
    glm::ivec2 m = px(-5.5f + 8.5f - 0.3f, -9.5f + 6.5f + 0.1f);
    SDL_Color magenta = PixelAt(path, m.x, m.y);
    EXPECT_GT(magenta.r, magenta.g + 60);
    EXPECT_GT(magenta.b, magenta.g + 60);
    glm::ivec2 w = px(-5.75f, -2.2f);
    SDL_Color wallC = PixelAt(path, w.x, w.y);
    EXPECT_GT(wallC.r, wallC.b);
    SDL_Color corner = PixelAt(path, 2, 2);
    EXPECT_LT(corner.r + corner.g + corner.b, 120);
    // The trap (no renderer of its own) shows in the trap layer's purple.
    glm::ivec2 t = px(4.f, -1.5f);
    SDL_Color trap = PixelAt(path, t.x, t.y);
    EXPECT_GT(trap.b, trap.g + 40);
    EXPECT_GT(trap.r, trap.g + 40);

    // The same frame with the debug overlay: the navigation mesh of the field and the collider
    // outlines over everything.
    auto& surfaceObj = Scene().CreateObject("NavSurface");
    auto* surface = surfaceObj.AddComponent<NavMeshSurface>();
    surface->SetArea({0, 0, 0}, {11, 1, 19});
    ASSERT_TRUE(surface->BuildNavMesh());
    auto& walker = Scene().CreateObject("NavWalker");
    walker.GetTransform().SetPosition({-4, 0, -8});
    auto* agent = walker.AddComponent<NavAgent>();
    Step();
    agent->SetDestination({4, 0, 8});
    StepFrames(3);
    WorldRenderer::SetDebugOverlay(true);
    std::string debugPath = dir->File("arena_debug.png");
    if (const char* keep = std::getenv("STAGEWALKER_ARENA_DEBUG_PNG")) debugPath = keep;
    engine->afterRender = [&] { saved = graphics.SaveScreenshot(debugPath); };
    saved = false;
    Step();
    EXPECT_TRUE(saved);
}

TEST_F(ArenaScreenshotTest, DebugOverlayDrawsOnlyBehindTheFlag) {
    int calls = 0;
    WorldRenderer::SetDebugDrawer("test", [&](WorldView& view) {
        ++calls;
        draw::FillCircle(view.Renderer(), view.ToPixels({0, 0, 0}), 10, Color(1, 0, 1, 1));
    });
    engine->SetGraphics(&graphics);
    Step();
    EXPECT_EQ(calls, 0);
    WorldRenderer::SetDebugOverlay(true);
    Step();
    EXPECT_EQ(calls, 1);
}

}  // namespace
