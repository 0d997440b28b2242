#pragma once
// What an enemy asks of the stage around it: whether a point is inside the map.
#include <glm/glm.hpp>

namespace EnemyWorld {
// Inside the current map's bounds widened by `margin` (true without a stage driver).
bool IsInBound(const glm::vec3& position, float margin);
// Outside a map that exists (false while there is none to be outside of).
bool IsOutsideMap(const glm::vec3& position, float margin);
}  // namespace EnemyWorld
