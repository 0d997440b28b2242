#pragma once
// What several bosses do alike: find the hero, call up enemies beside them, measure the way to
// the wall ahead and lay the flat range marker that shows where a charge or a beam will go.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class Actor;
class PlayerActor;

namespace BossActions {

// The fighters a boss counts before it summons: every actor under the enemy pool, the boss
// and bodies not yet removed included.
int EnemiesUnderPool();

// `count` enemies, each from a random entry of `prefabs`, at radius 3 around `origin`; they drop
// nothing. A `damageRate` above 0 gives each of them that share of `ownerDamage`.
void Summon(const std::vector<engine::Ref<engine::SceneObject>>& prefabs, int count, const glm::vec3& origin,
            float damageRate = 0.f, float ownerDamage = 0.f);

// The distance along `from`'s forward to the first collider on `layers`; 0 when none.
float DistanceAhead(const engine::SceneObject& from, const std::vector<std::string>& layers);

// A copy of the shared range marker made under `owner` (scale, 0.1 up, turned `yaw` degrees),
// then left in the scene where it was shown. Its sprite fades in and out twice, `halfFade`
// seconds a way, and the copy is gone `lifetime` seconds later (0: the caller removes it). None
// without the shared marker.
engine::SceneObject* ShowRangeMarker(engine::SceneObject& owner, const glm::vec3& scale, float yaw, float halfFade,
                                     float lifetime);

}  // namespace BossActions
