#pragma once
// The ground marker that warns of a blow along a line (a charge to the wall, a volley's lanes,
// a beam): a copy of the scene's sprint-area template (ResourceManager::m_SprintAreaPrefab),
// which draws from its origin along its local -z.
#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

// The markers' pulse: the sprite's alpha from clear up to full and back, `halfFade` seconds each
// way, tied to the sprite.
engine::Tween FadeInAndOut(engine::SpriteRenderer& sprite, float halfFade);

// The distance along `from`'s forward to the first collider on `mask`; 0 when there is none.
float DistanceAhead(const engine::SceneObject& from, engine::LayerMask mask);

// A copy made under `owner` at `scale`, 0.1 up and turned by `localEuler`, then left where it
// was shown (the owner moves on without it). Its sprite fades in and back out, `halfFade`
// seconds each way, and the copy removes itself `lifetime` seconds later (0: the caller removes
// it), so an owner's death never strands one. None without the template.
engine::SceneObject* ShowRangeMarker(engine::SceneObject& owner, const glm::vec3& scale, const glm::vec3& localEuler,
                                     float halfFade, float lifetime);
