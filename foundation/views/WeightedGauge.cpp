/*
 * Turns a running total into a level and a horizontal bar scale, at once or by an animation that
 * crosses one level boundary at a time. MoveGauge starts a tween; StepCheck watches its updates
 * and, at either end of the bar, kills it, adjusts level and remainder and calls MoveGauge again
 * until the rest fits inside one level. InitWithMaxValues must come first, because without
 * thresholds nothing moves. During an animation m_Value already holds the new total while m_Level
 * and m_RemainValue catch up.
 */
#include "foundation/views/WeightedGauge.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/CoroutineWorker.h"

using namespace engine;

namespace {
// The Ref lets the routine notice that the gauge has gone, at the start and again after the frame
// it waits. With thresholds {0, 100, 300} a total of 150 is level 2 and the bar goes to (150 -
// 100) / 200 = 0.25.
Routine SetRoutine(Ref<WeightedGauge> gauge, float value) {
    if (!gauge) co_return;
    WeightedGauge* g = gauge.Get();
    g->m_Value = value;
    g->m_Level = g->LevelFromTotalValue(value);
    if (g->m_Level >= g->MaxLevel())
        g->SetGaugeScale(1);
    else
        g->SetGaugeScale((value - g->m_MaxValues[size_t(g->m_Level - 1)]) / g->GetLevelUpRequiredValue(g->m_Level));
    co_await NextFrame{};
    if (gauge) gauge->RefreshText(gauge->GaugeScale());
}
}  // namespace

// An empty list is refused too, and a refusal keeps the earlier thresholds, level and total.
void WeightedGauge::InitWithMaxValues(const std::vector<float>& maxValues) {
    if (maxValues.empty() || maxValues[0] != 0) {
        Log::Error("WeightedGauge를 초기화하는데 사용되는 float[] maxValues는 항상 첫번째 인덱스의 값이 0이어야 함");
        return;
    }
    m_Level = 1;
    m_MaxValues = maxValues;
    m_Value = 0;
    SetGaugeScale(0);
}

// A total equal to a threshold belongs to the level above: with {0, 100, 300}, 100 gives level 2
// and 300 the top level 3.
int WeightedGauge::LevelFromTotalValue(float total) const {
    int n = MaxLevel();
    if (n <= 1) return 1;
    for (int L = 1; L <= n - 1; ++L)
        if (m_MaxValues[size_t(L - 1)] <= total && total < m_MaxValues[size_t(L)]) return L;
    return n;
}

// The top level has no upper threshold and borrows the last interval's width: {0, 100, 300} gives
// 100, 200 and 200.
float WeightedGauge::GetLevelUpRequiredValue(int level) const {
    int n = MaxLevel();
    if (n < 2) return 1;  // a single threshold has no width; avoid dividing by nothing
    if (level < n && level >= 1) return m_MaxValues[size_t(level)] - m_MaxValues[size_t(level - 1)];
    return m_MaxValues[size_t(n - 1)] - m_MaxValues[size_t(n - 2)];
}

// Matches that borrowed width, so a total of 300 stands at (300 - 100) / 200 = 1 and can run
// backwards from there.
float WeightedGauge::LevelStart(int level) const {
    int n = MaxLevel();
    if (n < 2) return 0;
    if (level >= n) return m_MaxValues[size_t(n - 2)];
    return m_MaxValues[size_t(std::max(level, 1) - 1)];
}

void WeightedGauge::SetImmediately(float value) {
    if (MaxLevel() == 0) return;
    m_GaugeCoroutine = CoroutineWorker::Run(SetRoutine(Ref<WeightedGauge>(this), value));
}

void WeightedGauge::AddImmediately(float value) {
    m_Value += value;
    SetImmediately(m_Value);
}

void WeightedGauge::AddWithAnimation(float value) { AddWithAnimation(value, nullptr, nullptr, nullptr); }

void WeightedGauge::AddWithAnimation(float value, LevelAction up, LevelAction down) {
    AddWithAnimation(value, std::move(up), std::move(down), nullptr);
}

void WeightedGauge::AddWithAnimation(float value, LevelAction up, LevelAction down, Action complete) {
    if (MaxLevel() == 0) return;
    float s = LevelStart(m_Level);
    float w = GetLevelUpRequiredValue(m_Level);
    m_LevelUpCallback = std::move(up);
    m_LevelDownCallback = std::move(down);
    m_GaugeUpComplete = std::move(complete);
    float old = m_Value;
    m_Value += value;
    // Measured from the current level's start. With {0, 100, 300}, adding 200 to 50 leaves 250, a
    // ratio of 2.5; level 1 takes 100 and the bar ends at 150 / 200 = 0.75 of level 2.
    m_RemainValue = old - s + value;
    MoveGauge(m_RemainValue / w);
}

void WeightedGauge::Reset() { m_ChangeSequence.Kill(); }

void WeightedGauge::OnDeactivated() {
    if (CoroutineWorker* w = CoroutineWorker::Instance()) w->StopRoutine(m_GaugeCoroutine);
    m_GaugeCoroutine = {};
}

float WeightedGauge::GaugeScale() const {
    RectTransform* g = m_Gauge.Get();
    return g ? g->Owner().GetTransform().LocalScale().x : 0.f;
}

void WeightedGauge::SetGaugeScale(float x) {
    if (RectTransform* g = m_Gauge.Get()) {
        glm::vec3 s = g->Owner().GetTransform().LocalScale();
        s.x = x;
        g->Owner().GetTransform().SetLocalScale(s);
    }
}

void WeightedGauge::MoveGauge(float p) {
    float duration = ChangeDuration;
    Ease ease = EaseType;
    if (p > 1 || p < 0) {
        // Aims just past the end, because StepCheck treats only a scale below 0 as a crossing; 0
        // itself is a valid resting place.
        p = p > 1 ? 1.01f : -0.01f;
        duration = 0.03f;
        ease = Ease::Linear;
    }
    int n = MaxLevel();
    if (p < 1 && m_Level == n && m_LevelDownCallback) {
        m_Level = n - 1;
        m_LevelDownCallback(n - 1);
    }
    Sequence s = Tweens::NewSequence();
    if (RectTransform* g = m_Gauge.Get())
        s.Append(Tweens::ScaleX(g->Owner(), p, duration)
                     .SetEase(ease)
                     .OnUpdate([this] { StepCheck(); })
                     .OnComplete([this] { CompletionCheck(); }));
    s.AppendInterval(0.5f);
    if (RectTransform* t = m_Trace.Get()) s.Append(Tweens::ScaleX(t->Owner(), p, 0.2f).SetEase(EaseType));
    s.SetTarget(this);
    m_ChangeSequence = s;
}

void WeightedGauge::StepCheck() {
    float c = GaugeScale();
    int n = MaxLevel();
    if (c >= 1) {
        // Killed before MoveGauge stores the next sequence, or the kill would hit the new one.
        m_ChangeSequence.Kill();
        SetGaugeScale(0);
        float w = GetLevelUpRequiredValue(m_Level);
        if (m_RemainValue < w) {  // overshot by an earlier move: not a level-up
            MoveGauge(m_RemainValue / w);
            return;
        }
        m_RemainValue -= w;
        m_Level = std::min(m_Level + 1, n);
        if (m_LevelUpCallback) m_LevelUpCallback(m_Level);
        if (m_Level >= n) {
            SetGaugeScale(1);
            if (Text* t = m_ExpText.Get()) t->SetText("Max Level");
        } else {
            MoveGauge(m_RemainValue / GetLevelUpRequiredValue(m_Level));
        }
    } else if (c < 0) {
        m_ChangeSequence.Kill();
        SetGaugeScale(1);
        if (m_Level <= 1) {
            m_Value = 0;  // the total never goes below 0
            SetGaugeScale(0);
            RefreshText(0);
        } else if (m_RemainValue > 0) {
            MoveGauge(m_RemainValue / GetLevelUpRequiredValue(m_Level));
            return;
        } else {
            m_Level -= 1;
            if (m_LevelDownCallback) m_LevelDownCallback(m_Level);
            float w = GetLevelUpRequiredValue(m_Level);
            // The remainder is zero or negative here; adding the lower level's width measures it
            // from that level's start, so -30 with a width of 100 becomes 70.
            m_RemainValue = w + m_RemainValue;
            MoveGauge(m_RemainValue / w);
        }
    }
    RefreshText(c);
}

void WeightedGauge::CompletionCheck() {
    // A bar left full, as at the top level, does not report completion.
    if (GaugeScale() < 1 && m_GaugeUpComplete) m_GaugeUpComplete();
}

void WeightedGauge::RefreshText(float c) {
    Text* t = m_ExpText.Get();
    if (!t) return;
    if (c >= 1 && m_Level >= MaxLevel()) {
        t->SetText("Max Level");
        return;
    }
    long long R = static_cast<long long>(GetLevelUpRequiredValue(m_Level));
    long long shown = static_cast<long long>(std::max(c, 0.f) * float(R));
    t->SetText(Format("{0}/{1}", shown, R));
}
