/*
 * Counts and calls up enemies through the ActorManager; without one, the count is 0 and a summon
 * does nothing.
 */
#include "battle/enemies/BossActions.h"

#include "battle/actors/ActorManager.h"
#include "battle/enemies/EnemyActor.h"
#include "engine/core/Engine.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace BossActions {

int EnemiesUnderPool() {
    ActorManager* manager = ActorManager::Instance();
    return manager ? manager->EnemiesCount() : 0;
}

void Summon(const std::vector<Ref<SceneObject>>& prefabs, int count, const glm::vec3& origin, float damageRate,
            float ownerDamage) {
    ActorManager* manager = ActorManager::Instance();
    if (!manager || prefabs.empty()) return;
    for (int i = 0; i < count; ++i) {
        SceneObject* prefab = prefabs[static_cast<size_t>(Random::Range(0, static_cast<int>(prefabs.size())))].Get();
        SceneObject* made = prefab ? manager->InstantiateEnemy(prefab, origin, 3.f) : nullptr;
        EnemyActor* enemy = made ? made->GetComponent<EnemyActor>() : nullptr;
        // An empty entry, a failed spawn or a copy without an EnemyActor uses up its turn, so
        // fewer than `count` may come.
        if (!enemy) continue;
        // Set before the copy starts: its numbers and drops are its own from its first frame.
        enemy->IsDropItem = false;
        // An owner's damage of 200 at a rate of 0.5 gives 100; at rate 0 the copy keeps its own
        // damage.
        if (damageRate > 0.f) enemy->m_Info.Damage = ownerDamage * damageRate;
    }
}

}  // namespace BossActions
