/*
 * Draws a polyline as thick strokes whose width, colour and light or dark bands follow the
 * distance along the line, not the point index. WorldPoints is the shared base: it resolves the
 * point space and closes loops, and both Length and DrawWorld measure its result. Repeats turns
 * the texture settings into a count, from which DrawWorld derives a band length. Nothing measured
 * is cached, so changed points or settings show on the next draw.
 */
#include "engine/fx/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShapeDraw.h"
#include "engine/render/WorldView.h"

namespace engine {

// An index outside the current count is ignored, and reserved room does not count, so the points
// must first exist through SetPositionCount or SetPositions.
void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < int(m_Positions.size())) m_Positions[size_t(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < int(m_Positions.size()) ? m_Positions[size_t(index)] : glm::vec3(0.f);
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    std::vector<glm::vec3> pts;
    pts.reserve(m_Positions.size() + 1);
    for (auto& p : m_Positions) pts.push_back(m_UseWorldSpace ? p : GetTransform().TransformPoint(p));
    // Repeating the first point adds the closing segment; with two points it would just retrace
    // the line.
    if (m_Loop && pts.size() > 2) pts.push_back(pts.front());
    return pts;
}

float LineRenderer::Length() const {
    auto pts = WorldPoints();
    float len = 0;
    for (size_t i = 1; i < pts.size(); ++i) len += glm::length(pts[i] - pts[i - 1]);
    return len;
}

float LineRenderer::Repeats() const {
    float scale = m_TextureScale.x;
    if (const Material* m = ActiveMaterial()) scale *= m->GetTextureScale(Material::MainTexId()).x;
    return m_TextureMode == TextureMode::Tile ? scale * Length() : scale;
}

void LineRenderer::DrawWorld(WorldView& view) {
    auto pts = WorldPoints();
    if (pts.size() < 2) return;
    SDL_Renderer* r = view.Renderer();
    float total = 0;
    std::vector<float> at(pts.size(), 0.f);  // distance along the line at each point
    for (size_t i = 1; i < pts.size(); ++i) at[i] = total += glm::length(pts[i] - pts[i - 1]);
    if (total <= 0) return;
    float repeats = Repeats();
    // One band per half repeat; a single repeat (no texture detail) draws plain.
    bool banded = repeats > 1.01f && repeats < 400.f;
    float band = banded ? total / (repeats * 2.f) : total;

    for (size_t i = 1; i < pts.size(); ++i) {
        float segLen = at[i] - at[i - 1];
        // Coinciding points would divide by zero below.
        if (segLen <= 0) continue;
        // Split the segment at band edges so widths, colours and bands follow the length.
        float d = at[i - 1];
        while (d < at[i] - 1e-5f) {
            // With a total of 4 and 2 repeats, band is 1, so a segment from 0.5 to 2.2 is cut at 1
            // and 2. The 1e-4 treats a `d` that rounding left just under an edge as past it;
            // otherwise `next` could equal `d` and the loop would stall.
            float next = banded ? std::min(at[i], (std::floor(d / band + 1e-4f) + 1.f) * band) : at[i];
            float u0 = d / total, u1 = next / total;
            glm::vec3 a = pts[i - 1] + (pts[i] - pts[i - 1]) * ((d - at[i - 1]) / segLen);
            glm::vec3 b = pts[i - 1] + (pts[i] - pts[i - 1]) * ((next - at[i - 1]) / segLen);
            float um = (u0 + u1) * 0.5f;
            float width = (m_StartWidth + (m_EndWidth - m_StartWidth) * um) * m_WidthMultiplier;
            Color c = Shade(Color::Lerp(m_StartColor, m_EndColor, um));
            if (banded && (int(std::floor(d / band + 1e-4f)) % 2)) c = Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a);
            draw::Line(r, view.ToPixels(a), view.ToPixels(b), std::max(1.f, view.ToPixels(width)), c);
            d = next;
        }
        // Round joints between segments.
        if (i + 1 < pts.size()) {
            float u = at[i] / total;
            float width = (m_StartWidth + (m_EndWidth - m_StartWidth) * u) * m_WidthMultiplier;
            draw::FillCircle(r, view.ToPixels(pts[i]), view.ToPixels(width) * 0.5f, Shade(Color::Lerp(m_StartColor, m_EndColor, u)));
        }
    }
}

}  // namespace engine
