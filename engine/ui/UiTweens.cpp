/*
 * Builds tweens from a getter and a setter on one component, with SetTarget tying the tween's life
 * to it. The setters go through the component's own methods, so its usual side effects still
 * happen at each step. The cross-fade differs: it drives a blend share from 0 to 1 instead of a
 * stored property.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::Tweens {

// A tween is dropped before any step once its target is destroyed, so the captured pointers
// are only used while their component lives.
Tween Fade(CanvasGroup& g, float end, float duration) {
    CanvasGroup* p = &g;
    return To([p] { return p->alpha(); }, [p](float a) { p->SetAlpha(a); }, end, duration).SetTarget(p);
}

Tween Fade(Graphic& g, float end, float duration) {
    Graphic* p = &g;
    return To([p] { return p->color().a; },
              [p](float a) {
                  // Reads the colour afresh at each step and replaces alpha alone, so red, green
                  // and blue may change meanwhile.
                  Color c = p->color();
                  c.a = a;
                  p->SetColor(c);
              },
              end, duration)
        .SetTarget(p);
}

Tween ColorTo(Graphic& g, Color end, float duration) {
    Graphic* p = &g;
    return To([p] { return p->color(); }, [p](const Color& c) { p->SetColor(c); }, end, duration).SetTarget(p);
}

Tween AnchorPos(RectTransform& r, glm::vec2 end, float duration) {
    RectTransform* p = &r;
    return To([p] { return p->AnchoredPosition(); }, [p](const glm::vec2& v) { p->SetAnchoredPosition(v); }, end, duration)
        .SetTarget(p);
}

Tween AnchorPosY(RectTransform& r, float end, float duration) {
    RectTransform* p = &r;
    // The setter keeps the current x, so something else can move x at the same time.
    return To([p] { return p->AnchoredPosition().y; }, [p](float y) { p->SetAnchoredPositionY(y); }, end, duration)
        .SetTarget(p);
}

Tween SizeDelta(RectTransform& r, glm::vec2 end, float duration) {
    RectTransform* p = &r;
    return To([p] { return p->SizeDelta(); }, [p](const glm::vec2& v) { p->SetSizeDelta(v); }, end, duration).SetTarget(p);
}

Tween FillAmount(Image& i, float end, float duration) {
    Image* p = &i;
    return To([p] { return p->fillAmount(); }, [p](float f) { p->SetFillAmount(f); }, end, duration).SetTarget(p);
}

Tween CrossFadeImage(Image& i, const std::string& sprite, float duration) {
    Image* p = &i;
    return FromTo([] { return 0.f; },
                  [p, sprite](float t) {
                      p->SetCrossFade(sprite, t);
                      if (t >= 1) p->EndCrossFade();
                  },
                  0.f, 1.f, duration)
        .SetEase(Ease::Linear)
        .SetTarget(p);
}

}  // namespace engine::Tweens
