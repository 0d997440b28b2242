/*
 * Builds tweens that read and write a scene object's transform through small lambdas holding a raw
 * pointer to it. The plain ones hand a getter, a setter and an end value to To. Jump, the punches
 * and the shake instead run a progress value from 0 to 1 with FromTo and compute the pose from it,
 * measured from a start pose that OnStart stores. That pose lives in a shared_ptr because the
 * OnStart lambda writes it and the setter lambda reads it.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Random.h"

#include <memory>
#include <vector>

namespace engine::Tweens {
namespace {
constexpr float kPi = 3.14159265358979f;
}

// The tween is dropped before a step once its target is gone, so the captured pointer is only
// used while the object lives.
Tween Move(SceneObject& o, glm::vec3 end, float duration) {
    SceneObject* p = &o;
    return To([p] { return p->GetTransform().Position(); }, [p](const glm::vec3& v) { p->GetTransform().SetPosition(v); },
              end, duration)
        .SetTarget(p);
}

Tween MoveLocal(SceneObject& o, glm::vec3 end, float duration) {
    SceneObject* p = &o;
    return To([p] { return p->GetTransform().LocalPosition(); },
              [p](const glm::vec3& v) { p->GetTransform().SetLocalPosition(v); }, end, duration)
        .SetTarget(p);
}

Tween Scale(SceneObject& o, glm::vec3 end, float duration) {
    SceneObject* p = &o;
    return To([p] { return p->GetTransform().LocalScale(); }, [p](const glm::vec3& v) { p->GetTransform().SetLocalScale(v); },
              end, duration)
        .SetTarget(p);
}

Tween Scale(SceneObject& o, float end, float duration) { return Scale(o, glm::vec3(end), duration); }

// The whole scale is read again at each step and only x is replaced, so changes made to y and z
// meanwhile survive.
Tween ScaleX(SceneObject& o, float end, float duration) {
    SceneObject* p = &o;
    return To([p] { return p->GetTransform().LocalScale().x; },
              [p](float x) {
                  glm::vec3 s = p->GetTransform().LocalScale();
                  s.x = x;
                  p->GetTransform().SetLocalScale(s);
              },
              end, duration)
        .SetTarget(p);
}

Tween RotateLocal(SceneObject& o, glm::vec3 end, float duration) {
    SceneObject* p = &o;
    return To([p] { return p->GetTransform().LocalEulerAngles(); },
              [p](const glm::vec3& v) { p->GetTransform().SetLocalEulerAngles(v); }, end, duration)
        .SetTarget(p);
}

// Ease::Linear keeps the progress even, since the hop and the travel are both computed from t; the
// default ease would bunch the hops toward the start.
Tween Jump(SceneObject& o, glm::vec3 end, float power, int jumps, float duration) {
    SceneObject* p = &o;
    auto start = std::make_shared<glm::vec3>(0.f);
    if (jumps < 1) jumps = 1;
    return FromTo([] { return 0.f; },
                  [p, start, end, power, jumps](float t) {
                      float hop = t * float(jumps);
                      // The fraction of the current hop feeds the parabola 4f(1 - f), which is 0
                      // at both ends and 1 in the middle. With 2 jumps and t = 0.25, hop is 0.5,
                      // so the object is a full `power` above the straight line.
                      float f = hop - std::floor(hop);
                      if (t >= 1) f = 0;
                      glm::vec3 pos = *start + (end - *start) * t;
                      pos.y += power * 4 * f * (1 - f);
                      p->GetTransform().SetPosition(pos);
                  },
                  0.f, 1.f, duration)
        .SetEase(Ease::Linear)
        .OnStart([p, start] { *start = p->GetTransform().Position(); })
        .SetTarget(p);
}

namespace {
// The sine makes `vibrato` half waves, alternating in sign. With vibrato 10, t = 0.05 is the first
// peak, and the fade leaves 0.95 of it.
float Swing(float t, int vibrato) {
    // Fading oscillation that starts and ends at 0.
    return std::sin(t * float(vibrato) * kPi) * (1 - t);
}
}  // namespace

// All three axes follow the same swing, scaled by their part of `punch`. As Swing is 0 at the end,
// the scale settles back on the stored base.
Tween PunchScale(SceneObject& o, glm::vec3 punch, float duration, int vibrato) {
    SceneObject* p = &o;
    auto base = std::make_shared<glm::vec3>(1.f);
    return FromTo([] { return 0.f; },
                  [p, base, punch, vibrato](float t) { p->GetTransform().SetLocalScale(*base + punch * Swing(t, vibrato)); },
                  0.f, 1.f, duration)
        .SetEase(Ease::Linear)
        .OnStart([p, base] { *base = p->GetTransform().LocalScale(); })
        .SetTarget(p);
}

Tween PunchPosition(SceneObject& o, glm::vec3 punch, float duration, int vibrato) {
    SceneObject* p = &o;
    auto base = std::make_shared<glm::vec3>(0.f);
    return FromTo([] { return 0.f; },
                  [p, base, punch, vibrato](float t) {
                      p->GetTransform().SetLocalPosition(*base + punch * Swing(t, vibrato));
                  },
                  0.f, 1.f, duration)
        .SetEase(Ease::Linear)
        .OnStart([p, base] { *base = p->GetTransform().LocalPosition(); })
        .SetTarget(p);
}

Tween ShakePosition(SceneObject& o, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    SceneObject* p = &o;
    // The path is drawn once: out from the base, jolt to jolt, back to the base. Every loop
    // walks the same path.
    int jolts = std::max(2, int(std::lround(float(std::max(vibrato, 1)) * std::max(duration, 0.01f))));
    auto path = std::make_shared<std::vector<glm::vec3>>();
    path->reserve(size_t(jolts) + 2);
    path->push_back(glm::vec3(0.f));
    // One stream serves all shakes and is seeded once, so each new shake continues where the last
    // one stopped drawing.
    static RandomGenerator s_Stream(0x5EEDC0DEull);
    float angle = s_Stream.Range(0.f, 360.f);
    for (int i = 0; i < jolts; ++i) {
        // With 5 jolts and fadeOut the reach goes 1, 0.8, 0.6, 0.4, 0.2 times `strength`.
        float scale = fadeOut ? 1.f - float(i) / float(jolts) : 1.f;
        float rad = angle * kPi / 180.f;
        path->push_back(glm::vec3(std::cos(rad) * strength * scale, std::sin(rad) * strength * scale, 0.f));
        angle += 180.f + s_Stream.Range(-randomness, randomness);
    }
    path->push_back(glm::vec3(0.f));
    auto base = std::make_shared<glm::vec3>(0.f);
    return FromTo([] { return 0.f; },
                  [p, base, path, snapping](float t) {
                      const auto& pts = *path;
                      size_t segments = pts.size() - 1;
                      float f = std::clamp(t, 0.f, 1.f) * float(segments);
                      // At t = 1, f equals the segment count; the limit picks the last segment
                      // with u = 1, so pts[i + 1] stays in range. For 5 jolts there are 6
                      // segments, and t = 0.25 gives f = 1.5, halfway from the first jolt to the
                      // second.
                      size_t i = std::min(size_t(f), segments - 1);
                      float u = f - float(i);
                      glm::vec3 offset = pts[i] + (pts[i + 1] - pts[i]) * u;
                      // Only the offset is rounded, so a base at a fractional position keeps its
                      // fraction.
                      if (snapping) offset = glm::round(offset);
                      p->GetTransform().SetLocalPosition(*base + offset);
                  },
                  0.f, 1.f, duration)
        .SetEase(Ease::Linear)
        .OnStart([p, base] { *base = p->GetTransform().LocalPosition(); })
        .SetTarget(p);
}

}  // namespace engine::Tweens
