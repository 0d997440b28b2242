#pragma once
// What several enemy kinds share: splitting into children on death, coming out of a smoke puff
// after a while, hiding the body, and a contact throttle kept per fighter and touched collider.
#include <functional>
#include <string>

#include "battle/enemies/EnemyActor.h"

namespace EnemyKindParts {

// A child of `child` at a free spot 1 unit from the parent, with the parent's damage and
// health shared out over `count` (set before the child's start, so it begins with them).
EnemyActor* SpawnChild(EnemyActor& parent, engine::SceneObject* child, int count);

// Hides the body (model off) and makes the fighter untargetable, or shows it again.
void SetVisible(EnemyActor& enemy, bool visible);

// After `delay` of game time: the "Appear" trigger, the smoke sound and a smoke puff 0.5 above
// (it removes itself), then `callback`. Nothing happens when the fighter is gone by then.
void ShowSmoke(EnemyActor& enemy, float delay, std::function<void()> callback);

// Contact damage at most once per `interval` for each pair of `id` and the touched collider.
// An empty id shares the window among every fighter using it with that collider.
void ChargePerPair(EnemyActor& enemy, const std::string& id, engine::Collider& other, float interval = 0.5f);

}  // namespace EnemyKindParts
