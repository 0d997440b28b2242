#pragma once
// A circle drawn as a line on the ground around its object: for marking a reach (of a skill or
// an attack) at a given radius, shown at once and put away 2.5 s after it is faded out.
#include "engine/core/Component.h"
#include "engine/fx/LineRenderer.h"
#include "engine/tween/Tween.h"

class CircleRenderer : public engine::ComponentT<CircleRenderer> {
public:
    static constexpr int kPoints = 361;   // one a degree, the last closing on the first
    static constexpr float kFadeOutDelay = 2.5f;  // [Units: s]

    // Takes the object's line renderer, adding one when there is none.
    void StartUp() override;

    // The circle whose radius is the square root of `squareRadius` (a squared reach as the
    // fighters keep it), drawn `m_Width` wide.
    void ChangeRadius(float squareRadius);
    // 361 points in the object's own space: point i at angle i degrees, (sin x radius, 0,
    // cos x radius); the line `lineWidth` wide from end to end. Nothing without a line.
    void DrawCircle(float radius, float lineWidth);
    // Shows the line's object at once (ending a fade under way).
    void FadeIn();
    // Hides the line's object 2.5 s from now (ending a fade under way).
    void FadeOut();

    engine::LineRenderer* Line() const { return m_LineRenderer.Get(); }

    template <class V>
    void Fields(V& v) {
        v("m_Width", m_Width);
        v("m_Radius", m_Radius);
        v("m_LineRenderer", m_LineRenderer);
    }

    float m_Width = 0.1f;   ///< [Units: wu]
    float m_Radius = 10.f;  ///< [Units: wu] the radius it was set up with; drawing takes its radius as given
    engine::Ref<engine::LineRenderer> m_LineRenderer;

private:
    void KillFade();
    engine::Sequence m_FadeSequence;
};
