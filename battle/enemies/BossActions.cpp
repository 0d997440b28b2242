#include "battle/enemies/BossActions.h"

#include "battle/actors/ActorManager.h"
#include "battle/enemies/EnemyActor.h"
#include "engine/core/Engine.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "foundation/ResourceManager.h"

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
        if (!enemy) continue;
        // Set before the copy starts: its numbers and drops are its own from its first frame.
        enemy->IsDropItem = false;
        if (damageRate > 0.f) enemy->m_Info.Damage = ownerDamage * damageRate;
    }
}

float DistanceAhead(const SceneObject& from, const std::vector<std::string>& layers) {
    LayerMask mask = 0;
    for (const std::string& name : layers) mask |= Layers::GetMask({name});
    RaycastHit hit;
    const Transform& t = from.GetTransform();
    if (!Physics::Raycast(t.Position(), t.Forward(), hit, PhysicsSystem::kUnlimited, mask)) return 0.f;
    return hit.distance;
}

SceneObject* ShowRangeMarker(SceneObject& owner, const glm::vec3& scale, float yaw, float halfFade, float lifetime) {
    ResourceManager* resources = ResourceManager::Instance();
    SceneObject* prefab = resources ? resources->m_SprintAreaPrefab.Get() : nullptr;
    if (!prefab) return nullptr;
    SceneObject* marker = Instantiate(*prefab, &owner);
    if (!marker) return nullptr;
    Transform& t = marker->GetTransform();
    t.SetLocalScale(scale);
    t.SetLocalPosition({0.f, 0.1f, 0.f});
    t.SetLocalRotation(Transform::FromEuler({0.f, yaw, 0.f}));
    // It marks the ground where it was shown, whatever the owner does next.
    marker->SetParent(nullptr, true);
    marker->SetActive(true);
    if (SpriteRenderer* sprite = marker->GetComponentInChildren<SpriteRenderer>(true)) {
        Color c = sprite->color();
        c.a = 0;
        sprite->SetColor(c);
        Ref<SpriteRenderer> ref(sprite);
        Tweens::To([ref] { return ref ? ref->color().a : 0.f; },
                   [ref](float a) {
                       if (SpriteRenderer* r = ref.Get()) {
                           Color k = r->color();
                           k.a = a;
                           r->SetColor(k);
                       }
                   },
                   1.f, halfFade)
            .SetEase(Ease::InOutQuart)
            .SetLoops(2, LoopType::Yoyo)
            .SetTarget(sprite);
    }
    if (lifetime > 0.f) Destroy(marker, lifetime);
    return marker;
}

}  // namespace BossActions
