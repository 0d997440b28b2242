#pragma once
// The common tweens of scene objects' transforms. Each one targets the object, so it stops
// (silently) when the object is destroyed. Start values are read when the tween starts.
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class SceneObject;

namespace Tweens {

Tween Move(SceneObject& object, glm::vec3 worldEnd, float duration);
Tween MoveLocal(SceneObject& object, glm::vec3 localEnd, float duration);
Tween Scale(SceneObject& object, glm::vec3 end, float duration);
Tween Scale(SceneObject& object, float end, float duration);
Tween ScaleX(SceneObject& object, float end, float duration);
// Local Euler angles (degrees) toward `end`; with SetRelative, `end` is added to the start.
Tween RotateLocal(SceneObject& object, glm::vec3 end, float duration);
// Moves to `worldEnd` while hopping `jumps` times `power` high (world Y).
Tween Jump(SceneObject& object, glm::vec3 worldEnd, float power, int jumps, float duration);
// Shakes the scale by `punch` and back, `vibrato` swings fading out.
Tween PunchScale(SceneObject& object, glm::vec3 punch, float duration, int vibrato = 10);
// The same for the local position.
Tween PunchPosition(SceneObject& object, glm::vec3 punch, float duration, int vibrato = 10);
// Shakes the local position around where it stood at the start: `vibrato` jolts a second,
// each up to `strength` away in the x/y plane, each direction turned from the opposite of the
// last by up to `randomness` degrees; `snapping` keeps the offset in whole units, `fadeOut` shrinks the
// jolts toward the end. Every loop (SetLoops(-1) for endless) ends back at the start position.
// The jolts come from the tween's own random stream, so shakes never move the game's numbers.
Tween ShakePosition(SceneObject& object, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);

}  // namespace Tweens
}  // namespace engine
