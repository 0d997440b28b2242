#pragma once
// A multi-level gauge over cumulative thresholds T[0..n-1] (T[0] = 0): the gauge shows the
// progress inside the current level; an animated addition runs across level boundaries,
// restarting the gauge at each level-up (or running it backwards across a level-down) and
// calling back at each crossing. The text reads "current/required" or "Max Level".
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class WeightedGauge : public engine::ComponentT<WeightedGauge> {
public:
    using LevelAction = std::function<void(int)>;
    using Action = std::function<void()>;

    // Refused (with an error line) when maxValues[0] is not 0.
    void InitWithMaxValues(const std::vector<float>& maxValues);
    // Sets the total without animation; the text follows a frame later. Runs on the scene's
    // CoroutineWorker, so it also works while the gauge is inactive.
    void SetImmediately(float value);
    void AddImmediately(float value);
    void AddWithAnimation(float value);
    void AddWithAnimation(float value, LevelAction levelUpCallback, LevelAction levelDownCallback);
    void AddWithAnimation(float value, LevelAction levelUpCallback, LevelAction levelDownCallback, Action gaugeUpComplete);
    // Stops the newest animation without completing it.
    void Reset();

    int Level() const { return m_Level; }
    int MaxLevel() const { return int(m_MaxValues.size()); }
    float Value() const { return m_Value; }
    void SetValue(float v) { m_Value = v; }
    float Progress() const { return m_Progress; }
    void SetProgress(float p) { m_Progress = p < 0 ? 0 : (p > 1 ? 1 : p); }
    int LevelFromTotalValue(float totalValue) const;
    float GetLevelUpRequiredValue(int level) const;

    void OnDeactivated() override;

    template <class V>
    void Fields(V& v) {
        v("m_Gauge", m_Gauge);
        v("m_Trace", m_Trace);
        v("m_ExpText", m_ExpText);
        v("ChangeDuration", ChangeDuration);
        v("EaseType", EaseType);
    }

    engine::Ref<engine::RectTransform> m_Gauge, m_Trace;
    engine::Ref<engine::Text> m_ExpText;
    float m_Progress = 0;
    float m_Value = 0;
    float ChangeDuration = 0.02f;  ///< [Units: s]
    engine::Ease EaseType = engine::Ease::OutCubic;
    float m_RemainValue = 0;
    engine::Sequence m_ChangeSequence;
    int m_Level = 1;
    std::vector<float> m_MaxValues;
    LevelAction m_LevelUpCallback, m_LevelDownCallback;
    Action m_GaugeUpComplete;
    engine::RoutineHandle m_GaugeCoroutine{};

    // Internal steps (public for the set routine).
    float GaugeScale() const;
    void SetGaugeScale(float x);
    void RefreshText(float ratio);

private:
    void MoveGauge(float ratio);
    void StepCheck();
    void CompletionCheck();
    float LevelStart(int level) const;
};
