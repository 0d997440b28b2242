/*
 * Turns sprites and bars into filled polygons, lines and text on the view's SDL renderer. A sprite
 * is built as points in object space (x, z), which go through the transform to the world and
 * through the view to pixels. Its layers are painted from back to front: shadow, fill, pattern,
 * outline, facing notch, label, so their order in the code decides what covers what. The fill
 * takes the full `Shade` result, while the other layers take over only its alpha. A bar uses just
 * the object's position, so rotation and scale leave it alone.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/ShapeDraw.h"
#include "engine/render/WorldView.h"

namespace engine {
namespace {

using Points = std::vector<glm::vec2>;  // object-space x, z

// An ellipse when rx and rz differ. The first point is not repeated at the end, so callers close
// the loop themselves.
Points Circle(float rx, float rz, int n = 28) {
    Points p;
    for (int i = 0; i < n; ++i) {
        float a = 2.f * float(M_PI) * float(i) / float(n);
        p.push_back({std::cos(a) * rx, std::sin(a) * rz});
    }
    return p;
}

Points Box(float hx, float hz) { return {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}}; }

// Two half circles whose radius is the smaller half size, pushed apart along the longer axis. With
// hx 0.5 and hz 1, r and `straight` are both 0.5, so the caps are centred at z = +-0.5 and their
// tips reach z = +-1. Equal half sizes give a plain circle.
Points Capsule(float hx, float hz) {
    Points p;
    float r = std::min(hx, hz);
    bool vertical = hz >= hx;
    float straight = (vertical ? hz : hx) - r;
    for (int i = 0; i <= 12; ++i) {
        float a = float(M_PI) * float(i) / 12.f;
        if (vertical)
            p.push_back({std::cos(a) * r, straight + std::sin(a) * r});
        else
            p.push_back({straight + std::sin(a) * r, -std::cos(a) * r});
    }
    // The opposite cap. It starts on the side where the first one ended, so the jump between the
    // two arcs forms a straight side.
    for (int i = 0; i <= 12; ++i) {
        float a = float(M_PI) * float(i) / 12.f;
        if (vertical)
            p.push_back({-std::cos(a) * r, -straight - std::sin(a) * r});
        else
            p.push_back({-straight - std::sin(a) * r, std::cos(a) * r});
    }
    return p;
}

// Outline shapes are filled as a fan from their first point, so star-like shapes start at the centre.
Points Shape(const std::string& sprite, float hx, float hz) {
    if (sprite == "circle" || sprite == "ring") return Circle(hx, hz);
    if (sprite == "capsule") return Capsule(hx, hz);
    if (sprite == "triangle") return {{0, hz}, {hx, -hz}, {-hx, -hz}};
    if (sprite == "diamond") return {{0, hz}, {hx, 0}, {0, -hz}, {-hx, 0}};
    if (sprite == "star") {
        Points p{{0, 0}};
        for (int i = 0; i <= 10; ++i) {
            float a = float(M_PI) * 0.5f + float(M_PI) * float(i) / 5.f;
            // Even steps are tips and odd steps the notches between them; steps of 36 degrees give
            // five tips, and i = 10 lands on the first tip again.
            float k = (i % 2) ? 0.45f : 1.f;
            p.push_back({std::cos(a) * hx * k, std::sin(a) * hz * k});
        }
        return p;
    }
    if (sprite == "heart") {
        // The classic heart curve, fanned from a centre inside it.
        Points p{{0, 0}};
        for (int i = 0; i <= 32; ++i) {
            float t = 2.f * float(M_PI) * float(i) / 32.f;
            float x = 16.f * std::pow(std::sin(t), 3.f);
            float y = 13.f * std::cos(t) - 5.f * std::cos(2 * t) - 2.f * std::cos(3 * t) - std::cos(4 * t);
            // The raw curve spans -16 to 16 in x and goes down to -17 in y, so this scales it to
            // about the half sizes: y = -17 becomes -14/15 of hz.
            p.push_back({x / 16.f * hx, (y + 3.f) / 15.f * hz});
        }
        return p;
    }
    // Unknown names end here too, but patterns are tested by name, so such a box stays plain.
    return Box(hx, hz);
}

}  // namespace

void SpriteRenderer::DrawWorld(WorldView& view) {
    SDL_Renderer* r = view.Renderer();
    const Transform& t = GetTransform();
    float hx = m_Size.x * 0.5f, hz = m_Size.y * 0.5f;
    glm::vec3 lossy = t.LossyScale();
    glm::vec3 center = t.TransformPoint({m_Offset.x, 0.f, m_Offset.y});
    // A mirrored object has a negative scale, hence the absolute values; without them the radius
    // would shrink.
    if (!view.Visible(center, std::max(hx * std::abs(lossy.x), hz * std::abs(lossy.z)) + 1.f)) return;

    // The top-down view flattens height; a raised sprite shows it by leaving its shadow behind.
    const float height = m_ShowHeight ? std::max(0.f, t.Position().y - m_GroundHeight) : 0.f;
    // Pixel y grows downwards, so up is negative.
    const glm::vec2 raise{0.f, -view.ToPixels(height)};
    if (m_ShowHeight) {
        // The shadow gets smaller with height: 4 units up halves it.
        const float shrink = 1.f / (1.f + height * 0.25f);
        Points shadow = Circle(hx * shrink, hz * shrink);
        Points px;
        px.reserve(shadow.size());
        for (auto& p : shadow) {
            glm::vec3 w = t.TransformPoint({m_Offset.x + p.x, 0.f, m_Offset.y + p.y});
            // Puts the point back on the ground; `raise` is left out here, so the shadow stays
            // behind while the sprite goes up.
            w.y = m_GroundHeight;
            px.push_back(view.ToPixels(w));
        }
        draw::FillPolygon(r, px, Color{0.f, 0.f, 0.f, 0.35f * Shade(m_Color).a});
    }
    // `raise` is added after the projection, so it points up on screen however the object is
    // turned.
    auto toPx = [&](glm::vec2 local) {
        return view.ToPixels(t.TransformPoint({m_Offset.x + local.x, 0.f, m_Offset.y + local.y})) + raise;
    };
    auto toPxAll = [&](const Points& pts) {
        Points out;
        out.reserve(pts.size());
        for (auto& p : pts) out.push_back(toPx(p));
        return out;
    };
    Color fill = Shade(m_Color);
    float alpha = fill.a;

    if (m_Sprite == "arrow") {
        // Not convex: a shaft and a head, each filled on its own.
        draw::FillPolygon(r, toPxAll({{-hx * 0.35f, -hz}, {hx * 0.35f, -hz}, {hx * 0.35f, 0}, {-hx * 0.35f, 0}}), fill);
        draw::FillPolygon(r, toPxAll({{0, hz}, {hx, 0}, {-hx, 0}}), fill);
        if (m_OutlineColor.a > 0) {
            Color oc = m_OutlineColor;
            oc.a *= alpha;
            // One contour round both parts, so no line crosses the arrow where shaft and head
            // meet.
            draw::Polyline(r, toPxAll({{0, hz}, {hx, 0}, {hx * 0.35f, 0}, {hx * 0.35f, -hz}, {-hx * 0.35f, -hz}, {-hx * 0.35f, 0}, {-hx, 0}}),
                           m_OutlineWidth, oc, true);
        }
    } else if (m_Sprite == "cross") {
        // Each diagonal bar has its ends cut across two box corners, w along each edge. The cross
        // and the ring ignore the outline colour.
        float w = std::min(hx, hz) * 0.35f;
        draw::FillPolygon(r, toPxAll({{-hx, -hz + w}, {-hx + w, -hz}, {hx, hz - w}, {hx - w, hz}}), fill);
        draw::FillPolygon(r, toPxAll({{hx, -hz + w}, {hx - w, -hz}, {-hx, hz - w}, {-hx + w, hz}}), fill);
    } else if (m_Sprite == "ring") {
        // A ring width beyond the half size stops at the centre and gives a full disc.
        Points outer = Circle(hx, hz), inner = Circle(std::max(0.f, hx - m_RingWidth), std::max(0.f, hz - m_RingWidth));
        for (size_t i = 0; i < outer.size(); ++i) {
            size_t j = (i + 1) % outer.size();
            // FillPolygon fills one stretch per row and cannot leave a hole, so the ring is made
            // of small four-sided pieces.
            draw::FillPolygon(r, toPxAll({outer[i], outer[j], inner[j], inner[i]}), fill);
        }
    } else {
        Points shape = Shape(m_Sprite, hx, hz);
        Points px = toPxAll(shape);
        draw::FillPolygon(r, px, fill);

        // Patterns are drawn inside boxes and circles only, where staying inside is simple.
        bool box = m_Sprite == "box", round = m_Sprite == "circle";
        Color pc = m_PatternColor;
        pc.a *= alpha;
        // The loops below advance by `step`; a spacing of zero or less would never end them.
        float step = std::max(m_PatternSpacing, 0.05f);
        if ((box || round) && m_Pattern != "solid" && pc.a > 0) {
            auto inside = [&](glm::vec2 p) { return box || (p.x * p.x) / (hx * hx) + (p.y * p.y) / (hz * hz) <= 1.f; };
            // Half the shape's width at height z, so stripes end at the rim: with hz 1, z = 0.6
            // gives 0.8 of hx.
            auto halfChord = [&](float z) { return round ? hx * std::sqrt(std::max(0.f, 1.f - z * z / (hz * hz))) : hx; };
            float line = std::max(1.f, view.ToPixels(step) * 0.25f);
            if (m_Pattern == "stripes" || m_Pattern == "grid") {
                // Lines sit in the middle of their steps: hz 0.5 and step 0.25 give z = -0.375,
                // -0.125, 0.125 and 0.375.
                for (float z = -hz + step * 0.5f; z < hz; z += step) {
                    float c = halfChord(z);
                    draw::Line(r, toPx({-c, z}), toPx({c, z}), line, pc);
                }
            }
            if (m_Pattern == "grid") {
                for (float x = -hx + step * 0.5f; x < hx; x += step) {
                    float c = round ? hz * std::sqrt(std::max(0.f, 1.f - x * x / (hx * hx))) : hz;
                    draw::Line(r, toPx({x, -c}), toPx({x, c}), line, pc);
                }
            }
            if (m_Pattern == "checker") {
                int iz = 0;
                // The small margin avoids a sliver of an extra row when rounding leaves z just
                // short of hz.
                for (float z = -hz; z < hz - 1e-4f; z += step, ++iz) {
                    int ix = 0;
                    for (float x = -hx; x < hx - 1e-4f; x += step, ++ix) {
                        if ((ix + iz) % 2) continue;
                        // The last cells are cut at the box edge. In a circle a cell is kept or
                        // dropped whole, by its centre.
                        glm::vec2 a(x, z), b(std::min(x + step, hx), std::min(z + step, hz));
                        if (!inside((a + b) * 0.5f)) continue;
                        draw::FillPolygon(r, toPxAll({a, {b.x, a.y}, b, {a.x, b.y}}), pc);
                    }
                }
            }
            if (m_Pattern == "dots") {
                float dot = view.ToPixels(step) * 0.22f;
                for (float z = -hz + step * 0.5f; z < hz; z += step)
                    for (float x = -hx + step * 0.5f; x < hx; x += step)
                        if (inside({x, z})) draw::FillCircle(r, toPx({x, z}), dot, pc);
            }
        }
        if (m_OutlineColor.a > 0) {
            Color oc = m_OutlineColor;
            oc.a *= alpha;
            // The star's first point is its centre, which would pull the outline into the middle.
            Points outline = m_Sprite == "star" ? Points(px.begin() + 1, px.end()) : px;
            draw::Polyline(r, outline, m_OutlineWidth, oc, true);
        }
    }
    if (m_ShowFacing) {
        Color fc(1.f, 1.f, 1.f, 0.85f * alpha);
        // The notch straddles the +z edge: with both half sizes 0.5, s is 0.175, the tip lies at
        // 0.605 and the base at 0.36.
        float s = std::min(hx, hz) * 0.35f;
        draw::FillPolygon(r, toPxAll({{0, hz + s * 0.6f}, {s, hz - s * 0.8f}, {-s, hz - s * 0.8f}}), fc);
    }
    if (!m_Label.empty()) {
        Color lc = m_LabelColor;
        lc.a *= alpha;
        // The font has seven rows, so below 7 pixels a dot would be smaller than a pixel.
        float hPx = std::max(7.f, view.ToPixels(m_LabelSize));
        // A dark rim keeps the label readable on any fill.
        glm::vec2 c = view.ToPixels(center) + raise;
        Color rim(0.f, 0.f, 0.f, 0.7f * lc.a);
        float o = std::max(1.f, hPx / 10.f);
        for (glm::vec2 d : {glm::vec2(o, 0), glm::vec2(-o, 0), glm::vec2(0, o), glm::vec2(0, -o)}) draw::Text(r, c + d, hPx, m_Label, rim);
        draw::Text(r, c, hPx, m_Label, lc);
    }
}

// An empty or negative maximum counts as an empty bar, which also avoids dividing by zero. 30 of
// 40 gives 0.75, 50 of 40 gives 1.
float BarRenderer::Ratio() const {
    if (m_MaxValue <= 0) return 0.f;
    return std::clamp(m_Value / m_MaxValue, 0.f, 1.f);
}

void BarRenderer::DrawWorld(WorldView& view) {
    SDL_Renderer* r = view.Renderer();
    glm::vec3 p = GetTransform().Position() + glm::vec3(0.f, 0.f, m_OffsetZ);
    if (!view.Visible(p, m_Width)) return;
    glm::vec2 c = view.ToPixels(p);
    // Minimum pixel sizes keep the bar visible when zoomed far out; they also keep `w - 2` below
    // positive.
    float w = std::max(8.f, view.ToPixels(m_Width)), h = std::max(3.f, view.ToPixels(m_Height));
    glm::vec2 min(c.x - w * 0.5f, c.y - h * 0.5f), max(c.x + w * 0.5f, c.y + h * 0.5f);
    draw::FillRect(r, min - glm::vec2(1.f), max + glm::vec2(1.f), Shade(m_BackColor));
    // The fill stays one pixel inside the bar on each side: at w = 50 and half full it is 24
    // pixels wide.
    float fillW = (w - 2.f) * Ratio();
    if (fillW > 0) draw::FillRect(r, min + glm::vec2(1.f), {min.x + 1.f + fillW, max.y - 1.f}, Shade(m_FillColor));
}

}  // namespace engine
