/*
 * Draws a ring as a line in its object's local space and switches the line's object on and off
 * through tween sequences. StartUp finds or adds the line, which drawing and fading need. Both
 * fades share one sequence handle and kill what is running before they start, so a hide still
 * waiting cannot put away a circle shown since.
 */
#include "battle/actors/CircleRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

void CircleRenderer::StartUp() {
    if (!m_LineRenderer) m_LineRenderer = GetComponent<engine::LineRenderer>();
    if (!m_LineRenderer) m_LineRenderer = Owner().AddComponent<engine::LineRenderer>();
}

// A squared reach of 25 gives a radius of 5. Negative input is clamped to 0, as its square root
// would be NaN.
void CircleRenderer::ChangeRadius(float squareRadius) { DrawCircle(std::sqrt(std::max(0.f, squareRadius)), m_Width); }

void CircleRenderer::DrawCircle(float radius, float lineWidth) {
    engine::LineRenderer* line = m_LineRenderer.Get();
    if (!line) return;
    line->m_UseWorldSpace = false;
    line->SetPositionCount(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // Point 0 lies on +z, point 90 on +x, and point 360 falls back on point 0.
        const float a = float(i) * float(M_PI) / 180.f;
        line->SetPosition(i, {std::sin(a) * radius, 0.f, std::cos(a) * radius});
    }
    line->SetWidth(lineWidth, lineWidth);
}

void CircleRenderer::KillFade() {
    if (m_FadeSequence.IsActive()) m_FadeSequence.Kill();
}

void CircleRenderer::FadeIn() {
    KillFade();
    engine::LineRenderer* line = m_LineRenderer.Get();
    if (!line) return;
    engine::Ref<engine::SceneObject> target(&line->Owner());
    m_FadeSequence = engine::Tweens::NewSequence().AppendCallback([target] {
        if (engine::SceneObject* o = target.Get()) o->SetActive(true);
    });
    m_FadeSequence.SetTarget(&Owner());
}

void CircleRenderer::FadeOut() {
    KillFade();
    engine::LineRenderer* line = m_LineRenderer.Get();
    if (!line) return;
    // The callback runs later, when the object may be gone, so it holds a Ref and tests it.
    engine::Ref<engine::SceneObject> target(&line->Owner());
    m_FadeSequence = engine::Tweens::NewSequence().AppendInterval(kFadeOutDelay).AppendCallback([target] {
        if (engine::SceneObject* o = target.Get()) o->SetActive(false);
    });
    m_FadeSequence.SetTarget(&Owner());
}
