/*
 * Builds a stage from pictures. The different loads meet in RunLoad, whose Kind decides which
 * pictures are read and whether props and enemies are made: the grid turns pictures into cells,
 * props replace those under `m_EnvRoot`, the enemy generator serves the marker cells, and a
 * routine bakes the mesh a frame later. The spawn values are kept in members, so those of the last
 * fight also govern later boss and fixed loads. A step whose reference is unset is left out.
 */
#include "battle/map/StagePixelLoader.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture2D.h"

namespace Kelvane {

void StagePixelLoader::Load(float spawnRatio, int minSpawnCount, bool loadTopOnly) {
    m_SpawnRatio = spawnRatio;
    m_MinSpawnCount = minSpawnCount;
    m_LoadTopOnly = loadTopOnly;
    // The cast needs the two sizes to have the values 0 and 1, as Range leaves out its upper end.
    MapGrid::SizeType size = m_LoadSelectedMapSize ? m_MapSizeType : static_cast<MapGrid::SizeType>(engine::Random::Range(0, 2));
    Load(size, false);
}

void StagePixelLoader::Load(MapGrid::SizeType mapSize, bool isEmptyStage) {
    StageMap* map = LoadRandomStageMap(mapSize);
    std::shared_ptr<engine::Texture2D> mapTex = map ? map->mapInfo : nullptr;
    // An empty stage skips the merge, which would rewrite the map's first enemy layer. Without a
    // map both pictures are null, yet RunLoad still runs and removes the old props.
    std::shared_ptr<engine::Texture2D> enemyTex = (map && !isEmptyStage) ? map->enemyMergedInfo() : nullptr;
    RunLoad(isEmptyStage ? Kind::RandomEmpty : Kind::Random, mapSize, mapTex, enemyTex);
}

void StagePixelLoader::LoadBoss(MapGrid::SizeType mapSize, const std::shared_ptr<engine::Texture2D>& enemyInfo) {
    RunLoad(Kind::Boss, mapSize, nullptr, enemyInfo);
}

void StagePixelLoader::LoadFixedMap(MapGrid::SizeType mapSize, const std::shared_ptr<engine::Texture2D>& mapSprite,
                                    const std::shared_ptr<engine::Texture2D>& enemySprite) {
    RunLoad(Kind::Fixed, mapSize, mapSprite, enemySprite);
}

StageMap* StagePixelLoader::LoadRandomStageMap(MapGrid::SizeType sizeType) {
    StageMapData* data = m_StageMapData.Get();
    return data ? data->RandomStageMap(sizeType) : nullptr;
}

void StagePixelLoader::RunLoad(Kind kind, MapGrid::SizeType size, const std::shared_ptr<engine::Texture2D>& mapTex,
                               const std::shared_ptr<engine::Texture2D>& enemyTex) {
    MapGrid* grid = m_MapGrid.Get();
    if (grid) {
        // The grid comes first because MoveTop takes its row count and cell size from it, and the
        // later steps walk its cells.
        grid->BuildGrid(size, m_CubeSize);
        switch (kind) {
            case Kind::Random:
            case Kind::RandomEmpty: grid->BuildMapInfo(mapTex, false, m_LoadTopOnly); break;
            case Kind::Fixed: grid->BuildMapInfo(mapTex, true, false); break;
            case Kind::Boss: break;
        }
    }
    MoveTop();
    // Must come before AttachItems, which puts the new props under the same root, where this would
    // destroy them as well.
    RemoveEnvs();
    if (grid) {
        switch (kind) {
            case Kind::Random:
                AttachItems();
                grid->BuildEnemyInfo(enemyTex, false, m_LoadTopOnly);
                InstantiateActors();
                break;
            case Kind::RandomEmpty: break;
            case Kind::Boss:
                grid->BuildEnemyInfo(enemyTex, true, false);
                InstantiateActors();
                break;
            case Kind::Fixed:
                AttachItems();
                grid->BuildEnemyInfo(enemyTex, true, false);
                InstantiateActors();
                break;
        }
    }
    // The replaced props go at the end of this frame; the mesh is baked after that.
    StartRoutine(LoadRoutine());
}

engine::Routine StagePixelLoader::LoadRoutine() {
    co_await engine::NextFrame{};
    if (engine::NavMeshSurface* surface = m_NavigationSurface.Get()) surface->BuildNavMesh();
}

void StagePixelLoader::MoveTop() {
    MapGrid* grid = m_MapGrid.Get();
    engine::SceneObject* top = m_Top.Get();
    if (!grid || !top) return;
    // The cells' y size is laid out along z: 15 rows of 1.3 put the top at z = 19.5. Any local x
    // or y offset is reset to 0.
    top->GetTransform().SetLocalPosition({0.f, 0.f, grid->cellSize().y * static_cast<float>(grid->rows())});
}

void StagePixelLoader::RemoveEnvs() {
    if (engine::SceneObject* root = m_EnvRoot.Get()) RemoveEnvsBelow(*root);
}

// Terrain objects serve as containers: they stay and only what is below them is cleared. An
// inactive child is passed over together with its children. The list can be walked directly
// because destruction waits for the end of the frame.
void StagePixelLoader::RemoveEnvsBelow(engine::SceneObject& parent) {
    for (const auto& child : parent.Children()) {
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        if (child->CompareTag("Terrain")) RemoveEnvsBelow(*child);
        else engine::Destroy(child.get());
    }
}

void StagePixelLoader::AttachItems() {
    MapGrid* grid = m_MapGrid.Get();
    engine::SceneObject* root = m_EnvRoot.Get();
    if (!grid || !root) return;
    for (const MapCell& cell : grid->GetMapCellList()) {
        if (cell.oType == MapCell::OType::NONE) continue;
        size_t index = static_cast<size_t>(cell.oType);
        // The type's value is the index, so the list's order must follow the enum. A type beyond
        // the list or with an unset entry gets no prop, while its cell keeps the type.
        engine::SceneObject* prefab = index < m_ProbPrefabs.size() ? m_ProbPrefabs[index].Get() : nullptr;
        if (!prefab) continue;
        engine::SceneObject* prop = engine::Instantiate(*prefab, root);
        prop->GetTransform().SetLocalPosition(cell.position);
    }
}

// The minimum, capped by the markers, plus a share of the way up to two thirds of them. With 30
// markers, minimum 10 and ratio 0.5, b is 10, c is 20 and the result 10 + 5 = 15; ratio 1 would
// give 20. Fractions are cut off.
int StagePixelLoader::SpawnCount(int marked) const {
    int b = std::min(marked, m_MinSpawnCount);
    int c = (2 * marked) / 3;
    // The max keeps the share from going negative when two thirds lie below b: 12 markers give c =
    // 8 and b = 10, so the result stays 10.
    float extra = m_SpawnRatio * static_cast<float>(std::max(c, b) - b);
    return b + static_cast<int>(extra);
}

void StagePixelLoader::InstantiateActors() {
    MapGrid* grid = m_MapGrid.Get();
    if (!enemyActorGenerator || !grid) return;
    int marked = 0;
    for (const MapCell& cell : grid->GetMapCellList())
        if (cell.eType != MapCell::EType::NONE) ++marked;
    // The count depends on the total number of markers, hence a full pass over the cells before
    // the first enemy is made.
    int count = SpawnCount(marked);
    // Row 0 first: the cells nearest the hero's start fill first.
    for (const MapCell& cell : grid->GetMapCellList()) {
        if (count <= 0) break;
        if (cell.eType == MapCell::EType::NONE) continue;
        // glm::quat takes w first, so this is the identity: no rotation.
        enemyActorGenerator->Instantiate(cell.eType, cell.position, glm::quat(1, 0, 0, 0));
        // Counts requests, not enemies: the generator's result is not looked at, so a request that
        // makes nothing still uses up a place.
        --count;
    }
}

}  // namespace Kelvane
