/*
 * Lays out a grid of cells and fills it from two pictures. BuildGrid comes first, since it creates
 * the cells that the other two steps index; BuildMapInfo precedes BuildEnemyInfo, because markers
 * are refused on cells that hold an obstacle. Rebuilding the grid discards the types given before.
 */
#include "battle/map/MapGrid.h"

#include <limits>

#include "battle/map/MapCellFactory.h"
#include "engine/render/Texture2D.h"

namespace Kelvane {

// The bounds start inverted, minimum above maximum, so no ordinary point counts as inside before
// BuildGrid sets them.
MapGrid::MapGrid()
    : _minX(std::numeric_limits<float>::max()),
      _maxX(-std::numeric_limits<float>::max()),
      _minY(std::numeric_limits<float>::max()),
      _maxY(-std::numeric_limits<float>::max()) {}

void MapGrid::BuildGrid(SizeType sizeType, glm::vec2 cellSize) {
    switch (sizeType) {
        case SizeType::_11x15: _rows = 15, _cols = 11, _mapGridSize = sizeType; break;
        case SizeType::_11x19: _rows = 19, _cols = 11, _mapGridSize = sizeType; break;
        default: break;  // another value keeps the current dimensions
    }
    _cellSize = cellSize;
    _mapSize = {static_cast<float>(_cols) * cellSize.x, static_cast<float>(_rows) * cellSize.y};
    // Refilled in place: the list keeps its room from load to load.
    _mapCells.clear();
    _mapCells.reserve(static_cast<size_t>(_rows * _cols));
    MapCellFactory& factory = MapCellFactory::Instance();
    for (int row = 0; row < _rows; ++row)
        for (int col = 0; col < _cols; ++col) {
            MapCell cell = factory.Create(GetPosition(col, row));
            cell.x = col;
            cell.y = row;
            _mapCells.push_back(cell);
        }
    // The integer halves suit odd counts, where a middle column sits on x = 0: 11 columns of width
    // 1 give 5 + 0.5 = 5.5.
    _maxX = cellSize.x * static_cast<float>(_cols / 2) + cellSize.x / 2;
    _minX = -_maxX;
    // Row 0 is centred on z = 0, so the bounds begin half a cell below it. For 15 rows of 1.3, h
    // is 9.75 and m is 9.1, giving -0.65 to 18.85.
    float h = cellSize.y / 2 + cellSize.y * static_cast<float>(_rows / 2);
    float m = _mapSize.y / 2 - cellSize.y / 2;
    _minY = m - h;
    _maxY = m + h;
}

glm::vec3 MapGrid::GetPosition(int col, int row) const {
    // Column 0 of 11 lies five cell widths left of the centre.
    return {_cellSize.x * static_cast<float>(col - _cols / 2), 0.f, _cellSize.y * static_cast<float>(row)};
}

void MapGrid::BuildMapInfo(const std::shared_ptr<engine::Texture2D>& mapTex, bool isFixed, bool loadTopOnly) {
    _mapInfoTex = mapTex;
    if (!mapTex) return;
    MapCellFactory& factory = MapCellFactory::Instance();
    // The table is settled before the first pixel is read, so one colour means the same throughout
    // this picture.
    if (isFixed) factory.AssignFixedOTypes();
    else factory.AssignRandomOTypes();
    // A top-only load of 15 rows reads rows 5 to 14; the nearer rows keep the types they already
    // had.
    int lowest = loadTopOnly ? _rows / 3 : 0;
    for (int row = _rows - 1; row >= lowest; --row)
        for (int col = 0; col < _cols; ++col)
            factory.AssignObstacle(_mapCells[static_cast<size_t>(col + row * _cols)], mapTex->GetPixel(col, row));
}

void MapGrid::BuildEnemyInfo(const std::shared_ptr<engine::Texture2D>& enemyTex, bool isFixed, bool loadTopOnly) {
    _enemyInfoTex = enemyTex;
    if (!enemyTex) return;
    MapCellFactory& factory = MapCellFactory::Instance();
    if (isFixed) factory.AssignFixedETypes();
    else factory.AssignRandomETypes();
    // Markers start further up than obstacles: row 7 of 15, where obstacles start at row 5.
    int lowest = loadTopOnly ? _rows / 2 : 0;
    for (int row = _rows - 1; row >= lowest; --row)
        for (int col = 0; col < _cols; ++col)
            factory.AssignEnemy(_mapCells[static_cast<size_t>(col + row * _cols)], enemyTex->GetPixel(col, row));
}

bool MapGrid::IsInGrid(glm::vec2 coord, float margin) const {
    return _minX - margin < coord.x && coord.x < _maxX + margin && _minY - margin < coord.y && coord.y < _maxY + margin;
}

}  // namespace Kelvane
