#pragma once
// What the map builder needs of whoever creates enemies: one enemy of the kind assigned to a
// marker, at a point. The actor manager implements it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "battle/map/MapCell.h"

namespace engine {
class SceneObject;
}

namespace Kelvane {

class IActorGenerator {
public:
    virtual ~IActorGenerator() = default;
    // The new enemy (paused), or none when the marker has no kind.
    virtual engine::SceneObject* Instantiate(MapCell::EType eType, const glm::vec3& localPosition,
                                             const glm::quat& rotation) = 0;
    // The enemy of that key in the stage's enemy table, at a world point, paused; none when
    // the key is unknown or the creator makes no named enemies.
    virtual engine::SceneObject* InstantiateNamed(const std::string& key, const glm::vec3& position) {
        (void)key, (void)position;
        return nullptr;
    }
};

}  // namespace Kelvane
