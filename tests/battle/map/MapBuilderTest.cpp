/*
 * Small pictures painted pixel by pixel are turned into a grid of cells, and the tests check the
 * obstacles, enemy requests, door place and navigation mesh that follow. A pixel's colour passes
 * through MapCellFactory into a MapCell of the MapGrid, and StagePixelLoader then asks its actor
 * generator for enemies at some of the marked cells. A recorder takes the generator's place, so
 * requests can be counted without real enemies. The grid must be built before a picture is read
 * into it, and obstacles are read before enemies because a blocked cell refuses a marker. The
 * merging of enemy layers and the door's collider are checked apart from the loader.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/map/Door.h"
#include "battle/map/MapCellFactory.h"
#include "battle/map/MapGrid.h"
#include "battle/map/StageMap.h"
#include "battle/map/StagePixelLoader.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

namespace {

using Kelvane::MapCell;
using Kelvane::MapGrid;
using engine::Color;
using engine::Texture2D;

// Pixels that a test leaves unset count as clear ground: neither an obstacle nor an enemy marker.
std::shared_ptr<Texture2D> Picture(int w, int h) { return std::make_shared<Texture2D>(w, h); }

// Counts what the map builder asked for.
struct Recorder : Kelvane::IActorGenerator {
    // Kept in the order of the requests, because a test reads the first entry as the nearest cell.
    std::vector<std::pair<MapCell::EType, glm::vec3>> made;
    // Returning null means the loader has to get through a load in which no enemy object comes
    // back.
    engine::SceneObject* Instantiate(MapCell::EType eType, const glm::vec3& p, const glm::quat&) override {
        made.push_back({eType, p});
        return nullptr;
    }
};

class MapBuilderTest : public testing_support::EngineTest {
protected:
    // The loader is wired by hand to the grid, an environment root, the recorder and the top
    // object. It holds a plain pointer to the recorder, which is a fixture member and so outlives
    // the test body.
    void SetUp() override {
        EngineTest::SetUp();
        auto& obj = Scene().CreateObject("Map");
        grid = obj.AddComponent<MapGrid>();
        loader = obj.AddComponent<Kelvane::StagePixelLoader>();
        loader->m_MapGrid.Reset(grid);
        loader->m_EnvRoot.Reset(&Scene().CreateObject("EnvRoot"));
        loader->enemyActorGenerator = &recorder;
        top = &Scene().CreateObject("Top");
        loader->m_Top.Reset(top);
    }
    MapGrid* grid = nullptr;
    Kelvane::StagePixelLoader* loader = nullptr;
    engine::SceneObject* top = nullptr;
    Recorder recorder;
};

// The count is a base, the smaller of marked cells and minimum, plus a truncated share of what
// lies above it. With 30 marked, minimum 5 and ratio 0.5 that is 5 + trunc(0.5 x 15) = 12; with
// ratio 1 it is 20. When fewer cells are marked than the minimum asks for, as with 6 against 10,
// the marked cells are the limit, and none marked gives none.
TEST_F(MapBuilderTest, EnemyCountFromMarkedCellsMinimumAndRatio) {
    struct Case {
        int marked, minimum;
        float ratio;
        int count;
    } cases[] = {
        {30, 10, 0.05f, 10}, {30, 10, 0.5f, 15}, {30, 10, 1.f, 20}, {30, 5, 0.05f, 5}, {30, 5, 0.5f, 12},
        {30, 5, 1.f, 20},    {6, 10, 1.f, 6},    {0, 10, 1.f, 0},
        // Minor stage 14: min(14 x 0.05f, 1) = 0.7f in single precision; 0.7f x 10 truncates to 7.
        {30, 10, std::min(14 * 0.05f, 1.0f), 17},
    };
    for (const Case& c : cases) {
        loader->m_MinSpawnCount = c.minimum;
        loader->m_SpawnRatio = c.ratio;
        EXPECT_EQ(loader->SpawnCount(c.marked), c.count) << c.marked << " " << c.minimum << " " << c.ratio;
    }
}

TEST_F(MapBuilderTest, FixedLoadPlacesTheNearestMarkedCellsFirstAndNeverOnObstacles) {
    auto map = Picture(11, 15);
    auto enemies = Picture(11, 15);
    // Thirty markers fill rows 2 and 3 and the first eight columns of row 4.
    for (int i = 0; i < 30; ++i) enemies->SetPixel(i % 11, 2 + i / 11, Color(1, 0, 0, 1));
    map->SetPixel(0, 2, Color(0, 1, 1, 1));  // an obstacle under the first marker
    loader->m_MinSpawnCount = 10;
    loader->m_SpawnRatio = 0.05f;
    loader->LoadFixedMap(MapGrid::SizeType::_11x15, map, enemies);
    // 29 marked cells (one is under the obstacle): min(29, 10) + trunc(0.05 x 9) = 10.
    ASSERT_EQ(recorder.made.size(), 10u);
    EXPECT_EQ(recorder.made[0].second, grid->GetPosition(1, 2)) << "row 2, column 0 holds the obstacle";
    EXPECT_EQ(grid->Cell(0, 2).eType, MapCell::EType::NONE);
    EXPECT_EQ(grid->Cell(0, 2).oType, MapCell::OType::BLOCK_MOVE);
    for (auto& [type, at] : recorder.made) EXPECT_EQ(type, MapCell::EType::ENEMY1);
    // With 15 rows of depth 1.3 the top object goes to z = 19.5, one row past the last cell centre
    // at 18.2.
    EXPECT_EQ(top->GetTransform().LocalPosition(), glm::vec3(0, 0, 1.3f * 15)) << "the door beyond the last row";
}

// A colour must match in all four channels. Yellow with red at 254 instead of 255 is no trap, and
// red at about half alpha is no enemy.
TEST_F(MapBuilderTest, ColoursMatchExactlyAndTheBottomRowIsRowZero) {
    struct Case {
        Color color;
        MapCell::OType obstacle;
        MapCell::EType enemy;
    } cases[] = {
        {Color(0, 1, 1, 1), MapCell::OType::BLOCK_MOVE, MapCell::EType::NONE},
        {Color(1, 0, 1, 1), MapCell::OType::BLOCK_MOVE_ATTACK, MapCell::EType::NONE},
        {Color(1, 1, 0, 1), MapCell::OType::TRAP1, MapCell::EType::NONE},
        {Color(0, 0, 0, 1), MapCell::OType::TRAP2, MapCell::EType::NONE},  // opaque black is a trap
        {Color(254 / 255.f, 1, 0, 1), MapCell::OType::NONE, MapCell::EType::NONE},
        {Color(0, 0, 0, 0), MapCell::OType::NONE, MapCell::EType::NONE},  // clear ground
        {Color(1, 0, 0, 1), MapCell::OType::NONE, MapCell::EType::ENEMY1},
        {Color(0, 1, 0, 1), MapCell::OType::NONE, MapCell::EType::ENEMY2},
        {Color(0, 0, 1, 1), MapCell::OType::NONE, MapCell::EType::ENEMY3},
        {Color(1, 0, 0, 128 / 255.f), MapCell::OType::NONE, MapCell::EType::NONE},
    };
    auto& factory = Kelvane::MapCellFactory::Instance();
    // The factory is a singleton whose colour tables can be assigned, so the fixed ones are set
    // before it is asked directly.
    factory.AssignFixedOTypes();
    factory.AssignFixedETypes();
    for (const Case& c : cases) {
        MapCell cell;
        factory.AssignObstacle(cell, c.color);
        EXPECT_EQ(cell.oType, c.obstacle) << c.color.r << "," << c.color.g << "," << c.color.b << "," << c.color.a;
        // A fresh cell keeps the enemy result independent of the obstacle written just above.
        MapCell free;
        factory.AssignEnemy(free, c.color);
        EXPECT_EQ(free.eType, c.enemy) << c.color.r << "," << c.color.g << "," << c.color.b << "," << c.color.a;
    }
    // The picture's bottom row (row 0 of Texture2D) is grid row 0, the hero's end.
    auto map = Picture(11, 15);
    map->SetPixel(3, 0, Color(1, 0, 1, 1));
    grid->BuildGrid(MapGrid::SizeType::_11x15, {1, 1.3f});
    // The last argument is false here, so row 0 is read; the top-only test passes true and finds
    // its lower rows empty.
    grid->BuildMapInfo(map, true, false);
    EXPECT_EQ(grid->Cell(3, 0).oType, MapCell::OType::BLOCK_MOVE_ATTACK);
    // Cells are listed row by row, so index 3 is column 3 of row 0. Eleven columns are centred on
    // x = 0, which puts it at (3 - 5) x 1 = -2.
    EXPECT_EQ(grid->GetMapCellList()[3].position, glm::vec3(-2, 0, 0));
}

// Each row of column 0 holds an obstacle colour and each row of column 5 an enemy colour, so the
// rows that stay empty show where reading begins. In the 15-row grid obstacles begin at row 5 and
// enemies at row 7; in the 19-row grid at rows 6 and 9. Separate columns keep obstacles from
// blocking the markers.
TEST_F(MapBuilderTest, TopOnlyLoadsLeaveTheLowerRowsEmpty) {
    struct Case {
        MapGrid::SizeType size;
        int rows, lowestObstacle, lowestEnemy;
    } cases[] = {{MapGrid::SizeType::_11x15, 15, 5, 7}, {MapGrid::SizeType::_11x19, 19, 6, 9}};
    for (const Case& c : cases) {
        auto map = Picture(11, c.rows), enemies = Picture(11, c.rows);
        for (int r = 0; r < c.rows; ++r) {
            map->SetPixel(0, r, Color(1, 0, 1, 1));
            enemies->SetPixel(5, r, Color(0, 1, 0, 1));
        }
        grid->BuildGrid(c.size, {1, 1.3f});
        grid->BuildMapInfo(map, true, true);
        grid->BuildEnemyInfo(enemies, true, true);
        for (int r = 0; r < c.rows; ++r) {
            EXPECT_EQ(grid->Cell(0, r).oType != MapCell::OType::NONE, r >= c.lowestObstacle) << r;
            EXPECT_EQ(grid->Cell(5, r).eType != MapCell::EType::NONE, r >= c.lowestEnemy) << r;
        }
    }
}

// Strength follows the enemy number and not the layer order: blue (ENEMY3) in the second layer
// beats red (ENEMY1) in the first, while green (ENEMY2) in the first stands against red in the
// third.
TEST_F(MapBuilderTest, MergedLayersKeepTheStrongestMarker) {
    Kelvane::StageMap map;
    auto a = Picture(3, 1), b = Picture(3, 1), c = Picture(3, 1);
    a->SetPixel(0, 0, Color(1, 0, 0, 1));
    b->SetPixel(0, 0, Color(0, 0, 1, 1));
    a->SetPixel(1, 0, Color(0, 1, 0, 1));
    c->SetPixel(1, 0, Color(1, 0, 0, 1));
    c->SetPixel(2, 0, Color(0.5f, 0.5f, 0.5f, 1));
    map.enemyInfos = {a, b, c};
    auto merged = map.enemyMergedInfo();
    EXPECT_EQ(merged, a) << "the first layer is rewritten and returned";
    EXPECT_TRUE(engine::SameColor(merged->GetPixel(0, 0), Color(0, 0, 1, 1)));
    EXPECT_TRUE(engine::SameColor(merged->GetPixel(1, 0), Color(0, 1, 0, 1)));
    EXPECT_TRUE(engine::SameColor(merged->GetPixel(2, 0), Color(0, 0, 0, 0))) << "any other colour is dropped";
    // The pixels are copied out first because the second merge writes into the same texture.
    std::vector<Color> once = merged->GetPixels();
    EXPECT_EQ(map.enemyMergedInfo()->GetPixels(), once) << "merging again gives the same picture";
}

// The grid reaches half a cell past the outer centres: x to 5.5 on both sides, z from -0.65 to 14
// x 1.3 + 0.65 = 18.85. A point exactly on an edge is outside. A margin moves the edges outwards,
// so with 0.5 the x limit is 6 and 5.9 is inside, while the z limit is -1.15 and -1.2 is outside.
TEST_F(MapBuilderTest, GridBoundsAreStrict) {
    grid->BuildGrid(MapGrid::SizeType::_11x15, {1, 1.3f});
    struct Case {
        glm::vec2 p;
        float margin;
        bool inside;
    } cases[] = {{{0, 0}, 0, true},        {{5.49f, 18.8f}, 0, true}, {{5.5f, 1}, 0, false}, {{-5.5f, 1}, 0, false},
                 {{0, -0.65f}, 0, false}, {{0, 18.85f}, 0, false}, {{5.9f, 1}, 0.5f, true}, {{0, -1.2f}, 0.5f, false}};
    for (const Case& c : cases) EXPECT_EQ(grid->IsInGrid(c.p, c.margin), c.inside) << c.p.x << "," << c.p.y;
}

// The ground box is centred at z 9 and 20 long, so it covers -1 to 19 and with it the whole grid.
// The step before the load shows that having a surface in the scene does not build a mesh by
// itself.
TEST_F(MapBuilderTest, TheNavigationMeshIsRebuiltOneFrameAfterALoad) {
    auto& ground = Scene().CreateObject("Ground");
    ground.SetLayer(engine::Layers::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0, 0, 9});
    ground.AddComponent<engine::BoxCollider>()->SetSize({11, 0.1f, 20});
    auto* surface = Scene().CreateObject("Nav").AddComponent<engine::NavMeshSurface>();
    loader->m_NavigationSurface.Reset(surface);
    Step();
    auto& nav = engine::NavigationSystem::Of(*engine);
    EXPECT_FALSE(nav.HasMesh());
    loader->LoadFixedMap(MapGrid::SizeType::_11x15, Picture(11, 15), Picture(11, 15));
    EXPECT_FALSE(nav.HasMesh()) << "not inside the load";
    Step();
    EXPECT_TRUE(nav.HasMesh());
}

// The door's start, which comes with the step, must respect the open state set earlier and not
// switch the collider back on. Closing it afterwards has to work as usual.
TEST_F(MapBuilderTest, ADoorOpenedBeforeItStartedKeepsItsColliderOff) {
    auto& obj = Scene().CreateObject("Door");
    auto* collider = obj.AddComponent<engine::BoxCollider>();
    auto* door = obj.AddComponent<Kelvane::Door>();
    door->m_Collider.Reset(collider);
    door->Open();  // before its StartUp
    Step();
    EXPECT_FALSE(collider->Enabled());
    door->Close();
    EXPECT_TRUE(collider->Enabled());
    EXPECT_FALSE(door->IsOpen());
}

}  // namespace
