#pragma once
// Assorted small services: a per-key throttle in game time, a probability test, geometry
// helpers the battle scene uses, and a tag search.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"  // brings SceneObject with its component lookups
#include "foundation/PhysicsQuery.h"

class Utility {
public:
    // The platform's rate-the-app prompt with the game's localized texts (foundation/services/RateMyApp).
    static void ShowRateMyApp();
    // Runs `callback` unless `key` ran less than `interval` seconds of game time ago. The time
    // is stored before the call, so a callback that throws still counts as a run.
    static void CheckTimeExecuter(const std::string& key, float interval, const std::function<void()>& callback);
    // Forgets every throttle key (a cleared minor stage starts afresh). The entries' room is
    // kept for the next keys.
    static void ClearTimeMap();
    // Makes room for `keys` throttle keys up front (a battle scene's build), so the first
    // contact of a fighter pair in the middle of a fight asks the heap for nothing.
    static void ReserveTimeKeys(size_t keys);

    // True when `prob` >= a uniform draw from [0, 1], both ends included: 1 always passes,
    // 0 only when the draw is exactly 0.
    static bool CheckProbability(float prob);

    // Whether an obstacle or wall stands at `position` (its y is ignored): a ray from
    // (x, -100, z) straight up, 1000 units long, against the layers "Obstacles" and "Wall".
    // Without a physics query nothing can be hit (logged once).
    static bool HitObstacle(const glm::vec3& position);
    static void SetPhysicsQuery(std::shared_ptr<const IPhysicsQuery> query);
    static const IPhysicsQuery* PhysicsQuery() { return s_PhysicsQuery.get(); }

    // True when the squared distance is below `delta` (`delta` is not squared itself).
    static bool ReachToDestination(const glm::vec3& startPosition, const glm::vec3& endPosition, float delta);

    // The yaw about world up that turns world forward (+z) towards `targetObj` as seen from
    // `baseObj` (signed angle from forward to the full offset); no pitch, no roll.
    static glm::quat Rotate(const engine::SceneObject& baseObj, const engine::SceneObject& targetObj);
    static glm::quat Rotate(const glm::vec3& basePosition, const glm::vec3& targetPosition);

    // `parent` and everything below it, inactive objects included, whose tag equals `tag`
    // exactly, in hierarchy order (an object before its children, children in order).
    static std::vector<engine::SceneObject*> FindObjectsByTag(engine::SceneObject& parent, std::string_view tag);

private:
    using TimeMap = std::unordered_map<std::string, float>;
    static inline TimeMap s_TimeMap;
    // Entries taken out of the map (their key's buffer kept), given to the next new keys.
    static inline std::vector<TimeMap::node_type> s_SpareTimes;
    static inline std::shared_ptr<const IPhysicsQuery> s_PhysicsQuery;
    static inline bool s_WarnedNoPhysics = false;
};
