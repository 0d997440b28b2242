#include "battle/enemies/EnemyWorld.h"

#include "battle/stage/StageManager.h"

namespace EnemyWorld {
bool IsInBound(const glm::vec3& position, float margin) {
    // Without a stage driver (tests, tools) there is no map to leave.
    StageManager* stage = StageManager::Instance();
    return !stage || stage->IsInBound(position, margin);
}

bool IsOutsideMap(const glm::vec3& position, float margin) {
    StageManager* stage = StageManager::Instance();
    return stage && stage->HasMap() && !stage->IsInBound(position, margin);
}
}  // namespace EnemyWorld
