#include "battle/actors/AISpecialAttack.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ResourceManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "foundation/Utility.h"

void AISpecialAttack::CopyBaseInto(AISpecialAttack& other) const {
    other.m_ActivationRange = m_ActivationRange;
    other.m_Probability = m_Probability;
    other.m_RetryInterval = m_RetryInterval;
    other.m_LastTryTime = m_LastTryTime;
}

std::unique_ptr<AISpecialAttack> AISpecialAttack::Clone() const {
    std::unique_ptr<AISpecialAttack> copy = CloneInstance();
    if (copy) CopyBaseInto(*copy);
    return copy;
}

void AISpecialAttack::Initialize(engine::SceneObject* actorTransform) {
    isPlaying = false;
    m_ActorTransform = actorTransform;
}

bool AISpecialAttack::IsAvailable(Actor* target) {
    (void)target;
    float now = engine::Time::time();
    if (now - m_LastTryTime <= m_RetryInterval) return false;
    m_LastTryTime = now;
    return Utility::CheckProbability(m_Probability);
}

void AISpecialAttack::RemoveAttackRange(float delay) { RemoveAttackRange(m_AttackRangeGO.Get(), delay); }

void AISpecialAttack::RemoveAttackRange(engine::SceneObject* marker, float delay) {
    if (!marker) return;
    engine::Ref<engine::SceneObject> ref(marker);
    engine::Tweens::NewSequence().AppendInterval(delay).AppendCallback([ref] {
        if (engine::SceneObject* m = ref.Get()) engine::Destroy(m);
    });
}

float AISpecialAttack::DistanceAhead(engine::LayerMask mask) const {
    engine::SceneObject* owner = m_ActorTransform.Get();
    if (!owner) return 0.f;
    const engine::Transform& t = owner->GetTransform();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(t.Position(), t.Forward(), hit, engine::PhysicsSystem::kUnlimited, mask)) return 0.f;
    return hit.distance;
}

engine::SceneObject* AISpecialAttack::ShowMarker(float width, float length, const glm::vec3& localEuler) {
    engine::SceneObject* owner = m_ActorTransform.Get();
    ResourceManager* resources = ResourceManager::Instance();
    engine::SceneObject* prefab = resources ? resources->m_SprintAreaPrefab.Get() : nullptr;
    if (!owner || !prefab) return nullptr;
    engine::SceneObject* marker = engine::Instantiate(*prefab, owner);
    if (!marker) return nullptr;
    engine::Transform& t = marker->GetTransform();
    t.SetLocalScale({width, 1.f, length});
    t.SetLocalPosition({0.f, 0.1f, 0.f});
    t.SetLocalEulerAngles(localEuler);
    // Shown where the owner stands now; the owner runs on without it.
    marker->SetParent(nullptr, true);
    marker->SetActive(true);
    if (engine::SpriteRenderer* sprite = marker->GetComponentInChildren<engine::SpriteRenderer>(true)) {
        engine::Color c = sprite->color();
        c.a = 0.f;
        sprite->SetColor(c);
        engine::Ref<engine::SpriteRenderer> ref(sprite);
        engine::Tweens::To([ref] { return ref ? ref->color().a : 0.f; },
                           [ref](float a) {
                               if (engine::SpriteRenderer* r = ref.Get()) {
                                   engine::Color k = r->color();
                                   k.a = a;
                                   r->SetColor(k);
                               }
                           },
                           1.f, kMarkerHalfFade)
            .SetEase(engine::Ease::InOutQuart)
            .SetLoops(2, engine::LoopType::Yoyo)
            .SetTarget(sprite);
    }
    engine::Destroy(marker, kMarkerLifetime);
    return marker;
}
