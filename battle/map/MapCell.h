#pragma once
// One cell of the map grid and the two kinds of meaning a map picture gives it: what stands
// there (an obstacle type) and which enemy marker it carries.
#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace Kelvane {

class MapCell {
public:
    enum class OType { NONE = 0, BLOCK_MOVE_ATTACK = 1, BLOCK_MOVE = 2, TRAP1 = 3, TRAP2 = 4 };
    enum class EType { NONE = 0, ENEMY1 = 1, ENEMY2 = 2, ENEMY3 = 3 };

    int x = 0, y = 0;              // kept for the layout tools; the builder walks the list instead
    glm::vec3 position{0.f};       // cell centre, relative to the map's origin
    engine::Color color{0, 0, 0, 0};  // the pixel that gave the cell its obstacle or marker
    OType oType = OType::NONE;
    EType eType = EType::NONE;
};

}  // namespace Kelvane
