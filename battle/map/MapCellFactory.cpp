/*
 * Translates pixel colours into obstacle types and enemy markers in two steps: a colour gives a
 * fixed slot, and the slot indexes a table that can be refilled. The tables belong to the single
 * shared instance, so an assignment holds for every later conversion until the next one. Obstacles
 * have to be assigned to a cell before enemies, because the enemy step looks at the obstacle type.
 */
#include "battle/map/MapCellFactory.h"

#include "engine/platform/Random.h"
#include "engine/render/Texture2D.h"

namespace Kelvane {

namespace {
const engine::Color kObstacleColors[] = {
    {0, 1, 1, 1},  // cyan
    {1, 0, 1, 1},  // magenta
    {1, 1, 0, 1},  // yellow
    {0, 0, 0, 1},  // opaque black
};
const engine::Color kEnemyColors[] = {
    {1, 0, 0, 1},  // red
    {0, 1, 0, 1},  // green
    {0, 0, 1, 1},  // blue
};
}  // namespace

MapCellFactory& MapCellFactory::Instance() {
    static MapCellFactory instance;
    return instance;
}

// Starts from the fixed tables, so conversions have defined results before anyone picks a table.
MapCellFactory::MapCellFactory() {
    AssignFixedOTypes();
    AssignFixedETypes();
}

MapCell MapCellFactory::Create(const glm::vec3& position) const {
    MapCell cell;
    cell.position = position;
    return cell;
}

void MapCellFactory::AssignRandomOTypes() {
    // Slots are drawn independently, so two colours may get the same type, and a drawn 0 (NONE)
    // leaves that colour's cells empty.
    for (auto& t : _randomAssignedOTypes) t = static_cast<MapCell::OType>(engine::Random::Range(0, 5));
}

void MapCellFactory::AssignFixedOTypes() {
    _randomAssignedOTypes = {MapCell::OType::BLOCK_MOVE, MapCell::OType::BLOCK_MOVE_ATTACK, MapCell::OType::TRAP1,
                             MapCell::OType::TRAP2, MapCell::OType::NONE};
}

void MapCellFactory::AssignRandomETypes() {
    // Starting at 1 keeps NONE out of the draw, so each marker colour yields an enemy type.
    for (auto& t : _randomAssignedETypes) t = static_cast<MapCell::EType>(engine::Random::Range(1, 4));
}

void MapCellFactory::AssignFixedETypes() {
    _randomAssignedETypes = {MapCell::EType::ENEMY1, MapCell::EType::ENEMY2, MapCell::EType::ENEMY3, MapCell::EType::NONE};
}

// The index found here must match the table order: yellow is slot 2, which the fixed table turns
// into TRAP1.
int MapCellFactory::ObstacleSlot(const engine::Color& color) {
    for (int i = 0; i < 4; ++i)
        if (engine::SameColor(color, kObstacleColors[i])) return i;
    return -1;
}

int MapCellFactory::EnemySlot(const engine::Color& color) {
    for (int i = 0; i < 3; ++i)
        if (engine::SameColor(color, kEnemyColors[i])) return i;
    return -1;
}

MapCell::OType MapCellFactory::ConvertColorToOType(const engine::Color& color) const {
    int slot = ObstacleSlot(color);
    return slot < 0 ? MapCell::OType::NONE : _randomAssignedOTypes[static_cast<size_t>(slot)];
}

MapCell::EType MapCellFactory::ConvertColorToEType(const engine::Color& color) const {
    int slot = EnemySlot(color);
    return slot < 0 ? MapCell::EType::NONE : _randomAssignedETypes[static_cast<size_t>(slot)];
}

void MapCellFactory::AssignObstacle(MapCell& mapCell, const engine::Color& color) const {
    mapCell.oType = ConvertColorToOType(color);
    if (mapCell.oType != MapCell::OType::NONE) mapCell.color = color;
}

void MapCellFactory::AssignEnemy(MapCell& mapCell, const engine::Color& color) const {
    // Keeps an enemy from being placed inside an obstacle; it relies on AssignObstacle having run
    // for this cell.
    if (mapCell.oType != MapCell::OType::NONE) return;
    mapCell.eType = ConvertColorToEType(color);
    if (mapCell.eType != MapCell::EType::NONE) mapCell.color = color;
}

}  // namespace Kelvane
