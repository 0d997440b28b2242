#pragma once
// What the foundation asks of the world's physics, served by the battle scene's physics. Kept
// to an interface so the foundation does not depend on any physics engine.
#include <initializer_list>
#include <string_view>

#include <glm/vec3.hpp>

class IPhysicsQuery {
public:
    virtual ~IPhysicsQuery() = default;
    // Whether a ray from `origin` along `direction` (unit length) hits any collider within
    // `maxDistance` on one of the named layers (triggers count, as in every engine query).
    virtual bool RaycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            std::initializer_list<std::string_view> layerNames) const = 0;
};

// The query over the engine's physics of the running engine (none there: nothing is hit).
class EnginePhysicsQuery : public IPhysicsQuery {
public:
    bool RaycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    std::initializer_list<std::string_view> layerNames) const override;
};
