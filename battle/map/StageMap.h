#pragma once
// The map pictures: one obstacle picture and one or more enemy layers of the same size per
// map, and the maps of each grid size.
#include <memory>
#include <string>
#include <vector>

#include "battle/map/MapGrid.h"
#include "engine/core/Component.h"

namespace engine {
class Texture2D;
}

namespace Kelvane {

class StageMap {
public:
    std::shared_ptr<engine::Texture2D> mapInfo;
    std::vector<std::shared_ptr<engine::Texture2D>> enemyInfos;

    // Every further layer merged into the first (the strongest marker of any layer wins: blue
    // over green over red); the first layer is rewritten in memory and returned.
    std::shared_ptr<engine::Texture2D> enemyMergedInfo();
    // A uniformly random layer.
    std::shared_ptr<engine::Texture2D> enemyRandomInfo() const;
};

class StageMapData : public engine::ComponentT<StageMapData> {
public:
    // A uniformly random map of that size, or none (logged) for a size without maps.
    StageMap* RandomStageMap(MapGrid::SizeType sizeType);
    std::vector<StageMap>* StageMaps(MapGrid::SizeType sizeType);

    // Fills both lists from a map index (assets/maps/maps.json): for each size, entries of
    // {"map": picture, "enemies": [pictures]} by asset path. False (logged) when unreadable.
    bool LoadIndex(const std::string& assetPath);

    template <class V>
    void Fields(V& v) {
        v("m_IndexPath", m_IndexPath);
    }

    // Read at start when the lists are still empty.
    void OnCreated() override;

    std::string m_IndexPath = "maps/maps.json";
    std::vector<StageMap> m_11x15_StageMap;
    std::vector<StageMap> m_11x19_StageMap;
};

}  // namespace Kelvane
