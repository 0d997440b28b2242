#pragma once
// Fills with the hero's kills; at the fifteenth the hero enters fever while the gauge drains over
// twelve seconds, and fever ends when it is empty. Kills during fever are not counted.
#include <functional>

#include "foundation/views/ProgressBar.h"

class FeverGauge : public engine::ComponentT<FeverGauge, Lumbra::ProgressBar> {
public:
    using Action = std::function<void()>;

    // The hero's start: empty gauge, the fever end and start actions.
    void Initialize(Action emptyCallback, Action fullCallback);
    // `changeDuration` is not used: every fill change takes the bar's Less1ChangeDuration.
    void PlayGagueAnimation(float progress, float changeDuration, bool withCallback);
    void ProgressUpdateCallback();
    void IncreaseGauge(int value);
    void AddWithAnimation(float value, float changeDuration);
    void ResetGauge(float duration);
    void DebugFever();

    float ResetDuration() const { return m_ResetDuration; }
    bool FeverMode() const { return m_FeverMode; }
    float FeverValue() const { return m_FeverValue; }

    void OnCreated() override;
    void OnRemoved() override;
    // The bar's own start and frame hooks stay out: this gauge draws only its fill.
    void StartUp() override {}
    void LateTick() override {}

    template <class V>
    void Fields(V& v) {
        Lumbra::ProgressBar::Fields(v);
        v("m_ResetDuration", m_ResetDuration);
    }

    Action m_EmptyCallback, m_FullCallback;
    float m_ResetDuration = 12;  ///< [Units: s] the drain
    float m_FeverProgress = 0;
    float m_FeverMaxValue = 15;
    float m_FeverValue = 0;
    bool m_FeverMode = false;

private:
    void AddAndCheck(float amount);
};
