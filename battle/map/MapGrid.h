#pragma once
// The grid of cells in front of the arena's top bound. Row 0 is the near end where the hero
// starts; columns are centred on x = 0. The cells get their obstacle types and enemy markers
// from map pictures, one pixel per cell, the picture's bottom row being row 0.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "battle/map/MapCell.h"
#include "engine/core/Component.h"

namespace engine {
class Texture2D;
}

namespace Kelvane {

class MapGrid : public engine::ComponentT<MapGrid> {
public:
    enum class SizeType { _11x15 = 0, _11x19 = 1 };

    void BuildGrid(SizeType sizeType, glm::vec2 cellSize);
    void BuildMapInfo(const std::shared_ptr<engine::Texture2D>& mapTex, bool isFixed, bool loadTopOnly);
    void BuildEnemyInfo(const std::shared_ptr<engine::Texture2D>& enemyTex, bool isFixed, bool loadTopOnly);
    glm::vec3 GetPosition(int col, int row) const;
    glm::vec3 GetNextDoorPosition() const { return {0, 0, _cellSize.y * static_cast<float>(_rows)}; }
    const std::vector<MapCell>& GetMapCellList() const { return _mapCells; }
    std::vector<MapCell>& GetMapCellList() { return _mapCells; }
    // Strictly inside the bounds widened by `margin`; coord.y is a point's z.
    bool IsInGrid(glm::vec2 coord, float margin) const;
    // The cells' outer edges: x and z of the lowest and the highest corner.
    glm::vec2 MinCorner() const { return {_minX, _minY}; }
    glm::vec2 MaxCorner() const { return {_maxX, _maxY}; }

    int rows() const { return _rows; }
    int cols() const { return _cols; }
    glm::vec2 cellSize() const { return _cellSize; }
    const MapCell& Cell(int col, int row) const { return _mapCells[static_cast<size_t>(col + row * _cols)]; }

    SizeType _mapGridSize = SizeType::_11x15;
    int _rows = 15, _cols = 11;
    glm::vec2 _cellSize{1.f, 1.3f};
    glm::vec2 _mapSize{0.f};
    float _gizmoHeight = 0.f;
    std::shared_ptr<engine::Texture2D> _mapInfoTex, _enemyInfoTex;
    std::vector<MapCell> _mapCells;
    float _minX, _maxX, _minY, _maxY;

    MapGrid();
};

}  // namespace Kelvane
