/*
 * Shows a warning marker on the ground and measures how far ahead it must reach. ShowRangeMarker
 * copies the template, places it relative to its owner, detaches it and starts FadeInAndOut on its
 * sprite. DistanceAhead is a separate ray query whose result can size such a marker.
 */
#include "battle/actors/RangeMarker.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "foundation/ResourceManager.h"

engine::Tween FadeInAndOut(engine::SpriteRenderer& sprite, float halfFade) {
    engine::Color c = sprite.color();
    c.a = 0.f;
    sprite.SetColor(c);
    // The getter and setter run on later frames, so they hold a Ref and do nothing once the sprite
    // is gone.
    engine::Ref<engine::SpriteRenderer> ref(&sprite);
    return engine::Tweens::To([ref] { return ref ? ref->color().a : 0.f; },
                              [ref](float a) {
                                  if (engine::SpriteRenderer* r = ref.Get()) {
                                      // The colour is read afresh on each step so that just the
                                      // alpha changes and a tint set meanwhile survives.
                                      engine::Color k = r->color();
                                      k.a = a;
                                      r->SetColor(k);
                                  }
                              },
                              1.f, halfFade)
        .SetEase(engine::Ease::InOutQuart)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetTarget(&sprite);
}

float DistanceAhead(const engine::SceneObject& from, engine::LayerMask mask) {
    const engine::Transform& t = from.GetTransform();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(t.Position(), t.Forward(), hit, engine::PhysicsSystem::kUnlimited, mask)) return 0.f;
    return hit.distance;
}

engine::SceneObject* ShowRangeMarker(engine::SceneObject& owner, const glm::vec3& scale, const glm::vec3& localEuler,
                                     float halfFade, float lifetime) {
    ResourceManager* resources = ResourceManager::Instance();
    engine::SceneObject* prefab = resources ? resources->m_SprintAreaPrefab.Get() : nullptr;
    if (!prefab) return nullptr;
    engine::SceneObject* marker = engine::Instantiate(*prefab, &owner);
    if (!marker) return nullptr;
    engine::Transform& t = marker->GetTransform();
    t.SetLocalScale(scale);
    t.SetLocalPosition({0.f, 0.1f, 0.f});
    t.SetLocalEulerAngles(localEuler);
    // Detaching comes after the local scale, position and angles, which are meant relative to the
    // owner.
    marker->SetParent(nullptr, true);
    marker->SetActive(true);
    if (engine::SpriteRenderer* sprite = marker->GetComponentInChildren<engine::SpriteRenderer>(true)) FadeInAndOut(*sprite, halfFade);
    // A pulse lasts twice halfFade, so with 0.5 a lifetime under 1 second cuts it short.
    if (lifetime > 0.f) engine::Destroy(marker, lifetime);
    return marker;
}
