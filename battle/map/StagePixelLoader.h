#pragma once
// The map builder: turns the map pictures into the grid, places the major stage's prop
// templates on the obstacle cells, asks the enemy creator for enemies on the marker cells,
// moves the top bound with the door beyond the last row and rebuilds the navigation mesh.
// Every load's first step runs inside the call (grid, props and enemies exist on return);
// the mesh is rebuilt one frame later, once the replaced props are gone.
#include <array>
#include <memory>

#include "battle/map/IActorGenerator.h"
#include "battle/map/MapGrid.h"
#include "battle/map/StageMap.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {
class Texture2D;
}

namespace Kelvane {

class StagePixelLoader : public engine::ComponentT<StagePixelLoader> {
public:
    // A fight: keeps the three values; a random size unless one is selected; not empty.
    void Load(float spawnRatio, int minSpawnCount, bool loadTopOnly);
    // A random map of that size; an empty stage gets neither props nor enemies.
    void Load(MapGrid::SizeType mapSize, bool isEmptyStage);
    // No obstacles; enemies from the boss picture through the fixed colour table.
    void LoadBoss(MapGrid::SizeType mapSize, const std::shared_ptr<engine::Texture2D>& enemyInfo);
    // Both pictures through the fixed tables (scripted steps).
    void LoadFixedMap(MapGrid::SizeType mapSize, const std::shared_ptr<engine::Texture2D>& mapSprite,
                      const std::shared_ptr<engine::Texture2D>& enemySprite);
    void LoadFixedMapForDebugging() { LoadFixedMap(m_MapSizeType, m_MapSprite, m_EnemySprite); }
    StageMap* LoadRandomStageMap(MapGrid::SizeType sizeType);

    MapGrid* mapGrid() const { return m_MapGrid.Get(); }

    // Enemy count for `marked` marker cells under the current spawn values.
    int SpawnCount(int marked) const;

    template <class V>
    void Fields(V& v) {
        v("m_EnvRoot", m_EnvRoot);
        v("m_MapGrid", m_MapGrid);
        v("m_StageMapData", m_StageMapData);
        v("m_CubeSize", m_CubeSize);
        v("m_Top", m_Top);
        v("m_ProbPrefabs", m_ProbPrefabs);
        v("m_NavigationSurface", m_NavigationSurface);
        v("m_LoadSelectedMapSize", m_LoadSelectedMapSize);
        v("m_SpawnRatio", m_SpawnRatio);
        v("m_MinSpawnCount", m_MinSpawnCount);
        v("m_LoadTopOnly", m_LoadTopOnly);
    }

    engine::Ref<engine::SceneObject> m_EnvRoot;
    engine::Ref<MapGrid> m_MapGrid;
    engine::Ref<StageMapData> m_StageMapData;
    IActorGenerator* enemyActorGenerator = nullptr;  // set by the stage driver at start
    glm::vec2 m_CubeSize{1.f, 1.3f};
    engine::Ref<engine::SceneObject> m_Top;
    // Prop template per obstacle type value; entry 0 (NONE) is never placed.
    std::vector<engine::Ref<engine::SceneObject>> m_ProbPrefabs;
    engine::Ref<engine::NavMeshSurface> m_NavigationSurface;
    bool m_LoadSelectedMapSize = false;
    MapGrid::SizeType m_MapSizeType = MapGrid::SizeType::_11x15;
    std::shared_ptr<engine::Texture2D> m_MapSprite, m_EnemySprite;
    float m_SpawnRatio = 1;
    int m_MinSpawnCount = 10;
    bool m_LoadTopOnly = false;

private:
    enum class Kind { Random, RandomEmpty, Boss, Fixed };
    engine::Routine LoadRoutine();
    void RunLoad(Kind kind, MapGrid::SizeType size, const std::shared_ptr<engine::Texture2D>& mapTex,
                 const std::shared_ptr<engine::Texture2D>& enemyTex);
    void MoveTop();
    void RemoveEnvs();
    void RemoveEnvsBelow(engine::SceneObject& parent);
    void AttachItems();
    void InstantiateActors();
};

}  // namespace Kelvane
