#pragma once
// What several bosses do alike: count the enemies under the pool and call up enemies beside
// them. (Their warning strips come from battle/actors/RangeMarker.h, shared with the special
// attacks.)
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

}  // namespace BossActions
