/*
 * Shows a value as the horizontal scale of a gauge, with a trace that follows later. Setters turn
 * the value into a ratio and hand it to AnimateTo, which scales the gauge, waits, then scales the
 * trace. While the gauge moves, OverflowCheck watches for a scale above 1; it then empties the
 * bar, takes one maximum off m_RemainValue and starts the next lap through AnimateTo. StartUp must
 * run before Resize and LateTick, which use the width and references it gathers.
 */
#include "foundation/views/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

namespace Lumbra {
namespace {
// The frame is held as a Ref and tested after the wait, since it may be gone by the end of the
// frame.
Routine ResizeAtEndOfFrame(Ref<RectTransform> frame, float width) {
    co_await EndOfFrame{};
    if (frame) frame->SetSizeWithCurrentAnchors(0, width);
}

// A positive value over a maximum of 0 gives infinity, which SetValue clamps to a full bar; NaN
// would pass through std::clamp unchanged, so it is caught here.
float SafeRatio(float v, float max) {
    float r = v / max;
    return std::isnan(r) ? 0.f : r;  // 0 / 0: nothing to show
}
}  // namespace

float ProgressBar::GaugeScale() const {
    RectTransform* g = m_Gauge.Get();
    return g ? g->Owner().GetTransform().LocalScale().x : 0.f;
}

void ProgressBar::SetGaugeScale(float x) {
    if (RectTransform* g = m_Gauge.Get()) {
        glm::vec3 s = g->Owner().GetTransform().LocalScale();
        s.x = x;
        g->Owner().GetTransform().SetLocalScale(s);
    }
}

void ProgressBar::SetValue(float v) {
    m_Value = v;
    float r = std::clamp(SafeRatio(v, m_MaxValue), 0.f, 1.f);
    AnimateTo(r, false);
    m_Progress = r;
    // Rounded up so that a small remainder such as 0.2 reads 1, not 0.
    if (Text* t = m_GaugeText.Get()) t->SetText(std::to_string(static_cast<long long>(std::ceil(v))));
}

void ProgressBar::SetProgress(float ratio) {
    float r = std::clamp(ratio, 0.f, 1.f);
    AnimateTo(r, false);
    m_Progress = r;
}

void ProgressBar::UpdateValueWithNoAnimation(float value) {
    m_Value = value;
    SetGaugeScale(SafeRatio(value, m_MaxValue));
}

// The test is written as a negation so that NaN is refused too. The gauge is not redrawn here; the
// new maximum counts from the next move.
void ProgressBar::SetMaxValue(float max) {
    // A bar of no length cannot wrap: every frame's move would be one more wrap.
    if (!(max > 0)) {
        engine::Log::Warning("ProgressBar - {0}: a maximum of {1} is refused; it stays {2}", Name(), max, m_MaxValue);
        return;
    }
    m_MaxValue = max;
}

void ProgressBar::UpdateValueOverflow(float value, Action overflowCallback, Action completeCallback) {
    if (!(m_MaxValue > 0)) {
        engine::Log::Warning("ProgressBar - {0} has no maximum (it is {1}); the move to {2} does not wrap", Name(),
                             m_MaxValue, value);
        // A wrapping move still under way is stopped and its callbacks dropped before the plain
        // move begins.
        m_ChangeSequence.Kill();
        m_OverflowCallback = nullptr;
        m_CompleteCallback = nullptr;
        SetValue(value);
        return;
    }
    SetValue(value);
    // Starts as the whole value and loses one maximum per wrap: 250 with a maximum of 100 leaves
    // 150, then 50, so the bar wraps twice and ends at 0.5.
    m_RemainValue = value;
    m_OverflowCallback = std::move(overflowCallback);
    m_CompleteCallback = std::move(completeCallback);
    AnimateTo(SafeRatio(value, m_MaxValue), true);
}

void ProgressBar::AnimateTo(float r, bool wrapAtFull) {
    // A ratio that ends exactly on full would stop at full and never wrap; in overflow mode it
    // wraps like one beyond full (an experience gain landing exactly on a level grants it).
    bool over = r > 1 || (wrapAtFull && r >= 1);
    float duration = over ? Over1ChangeDuration : Less1ChangeDuration;
    // OverflowCheck needs a scale strictly above 1, so the target lies just past full. How far the
    // ratio exceeds 1 does not matter, as one move covers one lap.
    if (over) r = 1.01f;
    Sequence s = Tweens::NewSequence();
    if (RectTransform* g = m_Gauge.Get())
        s.Append(Tweens::ScaleX(g->Owner(), r, duration)
                     .SetEase(EaseType)
                     .OnUpdate([this] { OverflowCheck(); })
                     .OnComplete([this] { CompletionCheck(); }));
    s.AppendInterval(0.5f);
    if (RectTransform* t = m_Trace.Get()) s.Append(Tweens::ScaleX(t->Owner(), r, 0.2f).SetEase(EaseType));
    s.SetTarget(this);
    // Earlier sequences run on; the newest applies last each frame.
    m_ChangeSequence = s;
}

void ProgressBar::OverflowCheck() {
    if (GaugeScale() <= 1) return;
    // Killed before the gauge is emptied, or the old move would push it past full again.
    m_ChangeSequence.Kill();
    SetGaugeScale(0);
    if (!(m_MaxValue > 0)) {  // the field was cleared meanwhile: stop rather than wrap for ever
        engine::Log::Warning("ProgressBar - {0} lost its maximum while wrapping; the move stops", Name());
        m_OverflowCallback = nullptr;
        return;
    }
    // Subtracted before the callback, so the lap just filled is charged at its own maximum. With
    // 130 of 100, 30 remains; if the callback raises the maximum to 200, the next move goes to
    // 0.15.
    m_RemainValue -= m_MaxValue;
    if (m_OverflowCallback) m_OverflowCallback();  // may change the maximum (the next level's)
    if (!(m_MaxValue > 0)) {
        engine::Log::Warning("ProgressBar - {0} lost its maximum while wrapping; the move stops", Name());
        m_OverflowCallback = nullptr;
        return;
    }
    AnimateTo(SafeRatio(m_RemainValue, m_MaxValue), true);
}

void ProgressBar::CompletionCheck() {
    if (GaugeScale() < 1 && m_CompleteCallback) m_CompleteCallback();
}

void ProgressBar::Resize(float ratio) {
    RectTransform* frame = m_Background.Get();
    if (!frame || !Owner().ActiveInHierarchy()) return;
    StartRoutine(ResizeAtEndOfFrame(Ref<RectTransform>(frame), ratio * m_HealthBarOriginalSize));
}

void ProgressBar::SetSize(float width, float height) {
    RectTransform* frame = m_Background.Get();
    if (!frame) return;
    // With both anchors on one point, the size delta is the size itself.
    frame->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    frame->SetSizeDelta({width, height});
}

void ProgressBar::StartUp() {
    if (Camera* cam = Camera::Main()) mainCameraTransform.Reset(&cam->Owner());
    // This is the parent's rectangle, so LateTick turns the parent and the bar with it.
    if (SceneObject* parent = Owner().Parent()) rectTransform.Reset(parent->GetComponent<RectTransform>());
    if (RectTransform* t = m_Trace.Get()) {
        glm::vec3 s = t->Owner().GetTransform().LocalScale();
        s.x = startRatio;
        t->Owner().GetTransform().SetLocalScale(s);
    }
    if (RectTransform* b = m_Background.Get()) m_HealthBarOriginalSize = b->Size().x;
}

void ProgressBar::LateTick() {
    if (!m_IsUnitGauge) return;
    SceneObject* cam = mainCameraTransform.Get();
    RectTransform* rt = rectTransform.Get();
    if (cam && rt) rt->Owner().GetTransform().SetRotation(cam->GetTransform().Rotation());
}

}  // namespace Lumbra
