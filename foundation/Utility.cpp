/*
 * Gathers static helpers for throttling, chance, obstacle tests, facing and tag search. The
 * throttle keeps its last run times in s_TimeMap, and cleared entries wait in s_SpareTimes for
 * reuse by new keys. Obstacle tests depend on a physics query being set first. The other helpers
 * keep no state here.
 */
#include "foundation/Utility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "foundation/services/RateMyApp.h"

void Utility::CheckTimeExecuter(const std::string& key, float interval, const std::function<void()>& callback) {
    const float now = engine::Time::time();
    auto it = s_TimeMap.find(key);
    if (it != s_TimeMap.end()) {
        // With a last run at 10.0 and an interval of 0.5, a call at 10.4 is skipped and one at
        // 10.5 runs. A skipped call does not move the stored time.
        if (now - it->second < interval) return;
        it->second = now;
    } else if (!s_SpareTimes.empty()) {
        // A key can be changed only while its node is outside the map. Reusing the node and its
        // text buffer avoids an allocation as long as the new key fits.
        TimeMap::node_type entry = std::move(s_SpareTimes.back());
        s_SpareTimes.pop_back();
        entry.key().assign(key);
        entry.mapped() = now;
        s_TimeMap.insert(std::move(entry));
    } else {
        s_TimeMap.emplace(key, now);
    }
    if (callback) callback();
}

void Utility::ClearTimeMap() {
    while (!s_TimeMap.empty()) s_SpareTimes.push_back(s_TimeMap.extract(s_TimeMap.begin()));
}

void Utility::ReserveTimeKeys(size_t keys) {
    // A key is a fighter kind and an opponent's number: room for 40 characters covers them.
    constexpr size_t kKeyRoom = 40;
    // Buckets are reserved as well as nodes, so inserting up to `keys` entries causes no rehash.
    s_TimeMap.reserve(keys);
    s_SpareTimes.reserve(keys);
    // Live and spare entries both count, so repeating the call with the same number adds none.
    for (size_t have = s_TimeMap.size() + s_SpareTimes.size(); have < keys; ++have) {
        // Nodes can only be taken from a map, so a temporary one makes each. The 40 blanks force
        // the key's buffer to that size, and clear() keeps it.
        TimeMap scratch;
        auto [it, added] = scratch.emplace(std::string(kKeyRoom, ' '), 0.f);
        (void)added;
        TimeMap::node_type entry = scratch.extract(it);
        entry.key().clear();
        s_SpareTimes.push_back(std::move(entry));
    }
}

bool Utility::CheckProbability(float prob) { return prob >= engine::Random::Range(0.f, 1.f); }

void Utility::SetPhysicsQuery(std::shared_ptr<const IPhysicsQuery> query) {
    s_PhysicsQuery = std::move(query);
    // A newly set query, or a removed one, allows the warning to appear once more.
    s_WarnedNoPhysics = false;
}

bool Utility::HitObstacle(const glm::vec3& position) {
    if (!s_PhysicsQuery) {
        if (!s_WarnedNoPhysics) {
            s_WarnedNoPhysics = true;
            engine::Log::Error("Utility.HitObstacle: no physics query is set; nothing counts as an obstacle");
        }
        return false;
    }
    // The ray starts far below the position and covers heights from -100 to 900.
    const glm::vec3 origin(position.x, -100.f, position.z);
    return s_PhysicsQuery->RaycastAny(origin, glm::vec3(0.f, 1.f, 0.f), 1000.f, {"Obstacles", "Wall"});
}

bool Utility::ReachToDestination(const glm::vec3& startPosition, const glm::vec3& endPosition, float delta) {
    const float dx = startPosition.x - endPosition.x;
    const float dy = startPosition.y - endPosition.y;
    const float dz = startPosition.z - endPosition.z;
    const float sqr = dx * dx + dy * dy + dz * dz;
    // A delta of 4 therefore means closer than 2 units.
    return sqr < delta;
}

glm::quat Utility::Rotate(const engine::SceneObject& baseObj, const engine::SceneObject& targetObj) {
    return Rotate(baseObj.GetTransform().Position(), targetObj.GetTransform().Position());
}

glm::quat Utility::Rotate(const glm::vec3& basePosition, const glm::vec3& targetPosition) {
    const glm::vec3 to = targetPosition - basePosition;
    // Unsigned angle between forward (+z) and the offset (no angle for a zero offset), signed by
    // which side of forward the offset lies about world up; straight ahead or behind count as
    // positive.
    const float toSqr = to.x * to.x + to.y * to.y + to.z * to.z;
    const float denominator = std::sqrt(toSqr);  // |forward| is 1
    float angle = 0.f;
    if (denominator >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos would return NaN.
        const float cosine = std::clamp(to.z / denominator, -1.f, 1.f);
        angle = std::acos(cosine) * (180.f / 3.14159265358979f);
    }
    // (forward x to) . up, with forward = +z: z*x - x*z reduces to to.x.
    const float side = to.x;
    // An offset of (-1, 0, 1) has a cosine of about 0.707, hence 45 degrees, and becomes -45 here.
    if (side < 0.f) angle = -angle;
    return engine::Transform::FromEuler(glm::vec3(0.f, angle, 0.f));
}

namespace {
void CollectByTag(engine::SceneObject& obj, std::string_view tag, std::vector<engine::SceneObject*>& out) {
    // Adding the object before descending gives parents ahead of children; a match does not end
    // the search below it.
    if (obj.CompareTag(tag)) out.push_back(&obj);
    for (auto& child : obj.Children()) CollectByTag(*child, tag, out);
}
}  // namespace

std::vector<engine::SceneObject*> Utility::FindObjectsByTag(engine::SceneObject& parent, std::string_view tag) {
    std::vector<engine::SceneObject*> out;
    CollectByTag(parent, tag, out);
    return out;
}

void Utility::ShowRateMyApp() { RateMyApp::Show(); }
