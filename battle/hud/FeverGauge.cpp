/*
 * Counts kills into a fill bar and runs the fever period when the bar is full. A kill goes through
 * AddAndCheck to a scale tween, whose update callback watches the drawn width rather than the
 * count. Past the threshold it swaps the fill tween for a linear drain, and the drain's completion
 * resets the count and reports the end. Initialize supplies the two callbacks, and m_FeverMode
 * blocks both new kills and a second trigger in between.
 */
#include "battle/hud/FeverGauge.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/EventManager.h"

using namespace engine;

void FeverGauge::OnCreated() {
    EventManager::Instance().Listen("KILL_ENEMY_PLAYER", this, [this](const std::string&, const AnyRef&, const BoxedValue&) {
        if (m_FeverMode) return;
        AddAndCheck(1);
    });
}

void FeverGauge::OnRemoved() { EventManager::Instance().Unlisten("KILL_ENEMY_PLAYER", this); }

void FeverGauge::Initialize(Action emptyCallback, Action fullCallback) {
    m_FeverMaxValue = 15;
    m_FeverValue = 0;
    m_FeverMode = false;
    m_FeverProgress = 0;
    // No check runs on this reset, so a bar still drawn full cannot start fever.
    PlayGagueAnimation(0, 0, false);
    m_EmptyCallback = std::move(emptyCallback);
    m_FullCallback = std::move(fullCallback);
}

void FeverGauge::AddAndCheck(float amount) {
    m_FeverValue += amount;
    m_FeverProgress = m_FeverMaxValue > 0 ? m_FeverValue / m_FeverMaxValue : 0.f;
    PlayGagueAnimation(m_FeverProgress, 0, true);
}

void FeverGauge::IncreaseGauge(int value) { AddAndCheck(static_cast<float>(value)); }
void FeverGauge::AddWithAnimation(float value, float) { AddAndCheck(value); }
void FeverGauge::ResetGauge(float) { AddAndCheck(-m_FeverMaxValue); }
void FeverGauge::DebugFever() { AddAndCheck(10); }

void FeverGauge::PlayGagueAnimation(float progress, float, bool withCallback) {
    RectTransform* gauge = m_Gauge.Get();
    if (!gauge) return;
    Ease ease = EaseType;
    // Overfill is drawn as 1.01, just past full: 16 of 15 would otherwise scale to about 1.07.
    if (progress > 1) {
        progress = 1.01f;
        ease = Ease::Linear;
    } else if (progress < 0) {
        progress = 0;
        ease = Ease::Linear;
    }
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::ScaleX(gauge->Owner(), progress, Less1ChangeDuration).SetEase(ease));
    if (withCallback) s.OnUpdate([this] { ProgressUpdateCallback(); });
    s.SetTarget(this);
    m_ChangeSequence = s;
}

void FeverGauge::ProgressUpdateCallback() {
    RectTransform* gauge = m_Gauge.Get();
    if (!gauge || m_FeverMode) return;
    // The fifteenth kill aims at exactly 1, so the threshold sits a little below it and is crossed
    // before the tween ends.
    if (gauge->Owner().GetTransform().LocalScale().x <= 0.99f) return;
    m_ChangeSequence.Kill();
    if (m_FullCallback) m_FullCallback();
    m_FeverMode = true;
    Sequence drain = Tweens::NewSequence();
    drain.Append(Tweens::ScaleX(gauge->Owner(), 0.f, m_ResetDuration).SetEase(Ease::Linear));
    drain.OnComplete([this] {
        m_FeverMode = false;
        m_FeverValue = 0;
        if (m_EmptyCallback) m_EmptyCallback();
    });
    drain.SetTarget(this);
    m_ChangeSequence = drain;
}
