#pragma once
// The hand-made layout of a stage as the layout files see it: its four bounds, where the hero
// starts and the enemy markers (children of `EnemyPositionRoot`, named by enemy key).
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace Kelvane {

class StageInfo : public engine::ComponentT<StageInfo> {
public:
    template <class V>
    void Fields(V& v) {
        v("Top", Top);
        v("Bottom", Bottom);
        v("Left", Left);
        v("Right", Right);
        v("StartPosition", StartPosition);
        v("EnemyPositionRoot", EnemyPositionRoot);
    }

    engine::Ref<engine::SceneObject> Top, Bottom, Left, Right;
    engine::Ref<engine::SceneObject> StartPosition;
    engine::Ref<engine::SceneObject> EnemyPositionRoot;
    // (enemy key, world position) of every marker the last layout read placed.
    std::vector<std::pair<std::string, glm::vec3>> EnemyPosition;
};

}  // namespace Kelvane
