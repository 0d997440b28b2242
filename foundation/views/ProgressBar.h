#pragma once
// The animated bar: health over units and bosses, the loading bar, the experience bar and
// (through a subclass) the fever gauge. The gauge (a fill whose horizontal scale is the shown
// ratio) moves quickly to a new ratio; the trace follows after a pause, leaving a visible
// strip; in overflow mode a value beyond the maximum wraps the gauge, calling back per wrap.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/LoadingParts.h"

namespace Lumbra {

// Also the scene loader's bar (ILoadingBar).
class ProgressBar : public engine::ComponentT<ProgressBar>, public ILoadingBar {
public:
    using Action = std::function<void()>;

    float Value() const { return m_Value; }
    // Moves to value / maximum (clamped to [0, 1]); the text shows the value rounded up.
    void SetValue(float value) override;
    float MaxValue() const { return m_MaxValue; }
    // A maximum <= 0 is refused (logged): overflow moves need a bar of some length.
    void SetMaxValue(float max) override;
    float Progress() const { return m_Progress; }
    void SetProgress(float ratio);

    // The gauge at value / maximum at once (not clamped); trace, text and progress unchanged.
    void UpdateValueWithNoAnimation(float value) override;
    // Like SetValue, then an unclamped move that wraps at every full bar (a ratio of exactly 1
    // wraps too), running `overflowCallback` per wrap and `completeCallback` when a move ends
    // below full. Without a maximum > 0 it is only a SetValue (logged): nothing wraps.
    void UpdateValueOverflow(float value, Action overflowCallback, Action completeCallback);
    // At the end of the frame: the frame's width := ratio x its width at start.
    void Resize(float ratio);
    void SetSize(float width, float height);

    void StartUp() override;
    void LateTick() override;

    template <class V>
    void Fields(V& v) {
        v("m_Background", m_Background);
        v("m_Gauge", m_Gauge);
        v("m_Trace", m_Trace);
        v("m_GaugeText", m_GaugeText);
        v("m_IsUnitGauge", m_IsUnitGauge);
        v("m_MaxValue", m_MaxValue);
        v("startRatio", startRatio);
        v("Less1ChangeDuration", Less1ChangeDuration);
        v("Over1ChangeDuration", Over1ChangeDuration);
        v("EaseType", EaseType);
    }

    engine::Ref<engine::RectTransform> m_Background, m_Gauge, m_Trace;
    engine::Ref<engine::Text> m_GaugeText;
    bool m_IsUnitGauge = true;
    float m_Progress = 0;
    float m_MaxValue = 0;
    float m_Value = 0;
    float startRatio = 1;
    float m_RemainValue = 0;
    float Less1ChangeDuration = 0.05f;  ///< [Units: s]
    float Over1ChangeDuration = 0.3f;   ///< [Units: s]
    engine::Ease EaseType = engine::Ease::OutCubic;
    engine::Sequence m_ChangeSequence;
    Action m_OverflowCallback, m_CompleteCallback;
    engine::Ref<engine::SceneObject> mainCameraTransform;
    engine::Ref<engine::RectTransform> rectTransform;
    float m_HealthBarOriginalSize = 0;

protected:
    // `wrapAtFull`: the overflow moves, where reaching exactly full means a wrap.
    void AnimateTo(float ratio, bool wrapAtFull);
    void OverflowCheck();
    void CompletionCheck();
    float GaugeScale() const;
    void SetGaugeScale(float x);
};

}  // namespace Lumbra
