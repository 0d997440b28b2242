#include "battle/enemies/EnemyWorld.h"

namespace EnemyWorld {
bool IsInBound(const glm::vec3& position, float margin) {
    (void)position, (void)margin;
    return true;
}
}  // namespace EnemyWorld
