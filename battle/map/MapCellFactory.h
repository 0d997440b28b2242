#pragma once
// Gives cells their meaning from pixel colours through two tables, one for obstacles and one
// for enemy markers. Fights draw the tables afresh at each read, so a colour means a different
// thing from map to map; boss stages and scripted steps use the fixed tables.
#include <array>

#include "battle/map/MapCell.h"

namespace Kelvane {

class MapCellFactory {
public:
    static MapCellFactory& Instance();

    static constexpr int _gridOColorCount = 5;
    static constexpr int _gridEColorCount = 4;

    MapCell Create(const glm::vec3& position) const;
    void AssignRandomOTypes();
    void AssignFixedOTypes();
    void AssignRandomETypes();
    void AssignFixedETypes();
    // The type is always written; the colour only when the cell becomes an obstacle.
    void AssignObstacle(MapCell& mapCell, const engine::Color& color) const;
    // Cells holding an obstacle are left alone; the colour is kept only for a marker.
    void AssignEnemy(MapCell& mapCell, const engine::Color& color) const;
    MapCell::OType ConvertColorToOType(const engine::Color& color) const;
    MapCell::EType ConvertColorToEType(const engine::Color& color) const;


    // The colour slot of a pixel (-1 for a colour outside the table).
    static int ObstacleSlot(const engine::Color& color);
    static int EnemySlot(const engine::Color& color);

private:
    MapCellFactory();
    std::array<MapCell::OType, _gridOColorCount> _randomAssignedOTypes{};
    std::array<MapCell::EType, _gridEColorCount> _randomAssignedETypes{};
};

}  // namespace Kelvane
