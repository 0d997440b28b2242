#pragma once
// The common tweens of interface objects. Each one targets the component it moves, so it
// stops silently when that component is destroyed.
#include <string>

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

namespace Tweens {

Tween Fade(CanvasGroup& group, float end, float duration);
// The alpha of a graphic's colour.
Tween Fade(Graphic& graphic, float end, float duration);
Tween ColorTo(Graphic& graphic, Color end, float duration);
Tween AnchorPos(RectTransform& rect, glm::vec2 end, float duration);
Tween AnchorPosY(RectTransform& rect, float end, float duration);
Tween SizeDelta(RectTransform& rect, glm::vec2 end, float duration);
Tween FillAmount(Image& image, float end, float duration);
// Blends the image into `sprite` over the duration; at the end the image shows `sprite`. A
// killed cross-fade stays blended until the next cross-fade or SetSprite.
Tween CrossFadeImage(Image& image, const std::string& sprite, float duration);

}  // namespace Tweens
}  // namespace engine
