#include "engine/render/ShapeDraw.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace engine::draw {
namespace {

SDL_Color ToSdl(const Color& c) {
    auto b = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}

void Triangles(SDL_Renderer* r, const std::vector<SDL_Vertex>& v) {
    if (v.size() >= 3) SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), nullptr, 0);
}

// Shapes are filled as rows of pixel spans: SDL's software renderer fills a rectangle as a plain
// span (an opaque one without blending at all), but rasterises a triangle pixel by pixel over its
// bounding box, which made a drawn battle frame several times too slow without a GPU. A pixel is
// covered when its centre lies inside, so neighbouring shapes meet without gaps or overlaps.
std::vector<SDL_Rect>& SpanScratch() {
    static std::vector<SDL_Rect> spans;
    return spans;
}

// Adds the pixels of row `y` whose centres lie in [left, right]; a row narrower than a pixel
// still gets its middle one, so thin lines stay whole.
void AddSpan(std::vector<SDL_Rect>& spans, int y, float left, float right, int width) {
    if (left > right) return;
    int x0 = int(std::ceil(left - 0.5f)), x1 = int(std::floor(right - 0.5f)) + 1;
    if (x1 <= x0) {
        x0 = int(std::floor((left + right) * 0.5f));
        x1 = x0 + 1;
    }
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (x1 <= x0) return;
    // A row like the one above grows that span instead (a rectangle is one span).
    if (!spans.empty()) {
        SDL_Rect& last = spans.back();
        if (last.x == x0 && last.w == x1 - x0 && last.y + last.h == y) {
            ++last.h;
            return;
        }
    }
    spans.push_back(SDL_Rect{x0, y, x1 - x0, 1});
}

void FillSpans(SDL_Renderer* r, const std::vector<SDL_Rect>& spans, SDL_Color c) {
    if (spans.empty()) return;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(r, &mode);
    // Opaque needs no blending: the software renderer then fills like memset.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRects(r, spans.data(), int(spans.size()));
    if (c.a == 255) SDL_SetRenderDrawBlendMode(r, mode);
}

// The rows of the drawing area (the viewport) a shape from `top` to `bottom` covers, as
// [first, end); the area's width in `width`.
bool Rows(SDL_Renderer* r, float top, float bottom, int& first, int& end, int& width) {
    SDL_Rect area{0, 0, 0, 0};
    SDL_RenderGetViewport(r, &area);
    width = area.w;
    first = std::max(0, int(std::ceil(top - 0.5f)));
    end = std::min(area.h, int(std::floor(bottom - 0.5f)) + 1);
    return end > first && width > 0;
}

SDL_Vertex V(glm::vec2 p, SDL_Color c) { return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}}; }

int SegmentsFor(float radius) { return std::clamp(int(radius * 0.8f) + 12, 12, 96); }

// 5 x 7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph {
    char c;
    unsigned char rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {'^', {0x04, 0x0E, 0x15, 0x04, 0x04, 0x04, 0x04}},
};

const Glyph* FindGlyph(char c) {
    c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

std::vector<glm::vec2> CirclePoints(glm::vec2 center, float radius, int segments) {
    std::vector<glm::vec2> pts;
    pts.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        float a = 2.f * float(M_PI) * float(i) / float(segments);
        pts.push_back(center + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return pts;
}

void FillPolygon(SDL_Renderer* r, const std::vector<glm::vec2>& points, const Color& color) {
    if (points.size() < 3 || color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    float top = points[0].y, bottom = points[0].y;
    for (const glm::vec2& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int first = 0, end = 0, width = 0;
    if (!Rows(r, top, bottom, first, end, width)) return;
    std::vector<SDL_Rect>& spans = SpanScratch();
    spans.clear();
    const size_t n = points.size();
    for (int y = first; y < end; ++y) {
        // A convex shape crosses a row's centre line in one stretch: from its leftmost to its
        // rightmost edge crossing.
        const float centre = float(y) + 0.5f;
        float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
        for (size_t i = 0; i < n; ++i) {
            const glm::vec2& a = points[i];
            const glm::vec2& b = points[(i + 1) % n];
            if ((a.y <= centre) == (b.y <= centre)) continue;
            float x = a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        AddSpan(spans, y, left, right, width);
    }
    FillSpans(r, spans, c);
}

void FillCircle(SDL_Renderer* r, glm::vec2 center, float radius, const Color& color) {
    if (radius <= 0 || color.a <= 0) return;
    if (radius < 1.2f) {
        FillRect(r, center - glm::vec2(radius), center + glm::vec2(radius), color);
        return;
    }
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    int first = 0, end = 0, width = 0;
    if (!Rows(r, center.y - radius, center.y + radius, first, end, width)) return;
    std::vector<SDL_Rect>& spans = SpanScratch();
    spans.clear();
    for (int y = first; y < end; ++y) {
        float dy = float(y) + 0.5f - center.y;
        float half = std::sqrt(std::max(0.f, radius * radius - dy * dy));
        AddSpan(spans, y, center.x - half, center.x + half, width);
    }
    FillSpans(r, spans, c);
}

void Ring(SDL_Renderer* r, glm::vec2 center, float radius, float thickness, const Color& color) {
    if (radius <= 0 || thickness <= 0 || color.a <= 0) return;
    float inner = std::max(0.f, radius - thickness);
    int n = SegmentsFor(radius);
    SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> v;
    v.reserve(size_t(n) * 6);
    for (int i = 0; i < n; ++i) {
        float a0 = 2.f * float(M_PI) * float(i) / float(n), a1 = 2.f * float(M_PI) * float(i + 1) / float(n);
        glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        glm::vec2 o0 = center + d0 * radius, o1 = center + d1 * radius, i0 = center + d0 * inner, i1 = center + d1 * inner;
        v.insert(v.end(), {V(o0, c), V(o1, c), V(i0, c), V(i0, c), V(o1, c), V(i1, c)});
    }
    Triangles(r, v);
}

void FillRect(SDL_Renderer* r, glm::vec2 min, glm::vec2 max, const Color& color) {
    if (color.a <= 0) return;
    FillPolygon(r, {min, {max.x, min.y}, max, {min.x, max.y}}, color);
}

void Line(SDL_Renderer* r, glm::vec2 a, glm::vec2 b, float width, const Color& color) {
    glm::vec2 d = b - a;
    float len = glm::length(d);
    if (len < 1e-4f || color.a <= 0) return;
    glm::vec2 n = glm::vec2(-d.y, d.x) / len * (std::max(width, 1.f) * 0.5f);
    FillPolygon(r, {a + n, b + n, b - n, a - n}, color);
}

void Polyline(SDL_Renderer* r, const std::vector<glm::vec2>& points, float width, const Color& color, bool closed) {
    if (points.size() < 2) return;
    for (size_t i = 0; i + 1 < points.size(); ++i) Line(r, points[i], points[i + 1], width, color);
    if (closed && points.size() > 2) Line(r, points.back(), points.front(), width, color);
    // Round the joints so thick outlines have no notches.
    if (width > 2.5f)
        for (auto& p : points) FillCircle(r, p, width * 0.5f, color);
}

float TextWidth(float height, const std::string& text) {
    float px = height / 7.f;
    return text.empty() ? 0.f : (float(text.size()) * 6.f - 1.f) * px;
}

void Text(SDL_Renderer* r, glm::vec2 center, float height, const std::string& text, const Color& color) {
    if (text.empty() || color.a <= 0) return;
    float px = height / 7.f;
    float x0 = center.x - TextWidth(height, text) * 0.5f;
    float y0 = center.y - height * 0.5f;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    // Every dot on whole pixels, its edges shared with its neighbours': a renderer that rounds
    // fractional rectangles on its own (the software one) otherwise leaves gaps that break the
    // letters into dots. Kept from call to call, so drawing a label allocates nothing.
    static std::vector<SDL_FRect> rects;
    rects.clear();
    auto edge = [](float v) { return std::round(v); };
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = FindGlyph(text[i]);
        if (!g) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col)) {
                    const float cell = float(i) * 6.f + float(col);
                    const float left = edge(x0 + cell * px), right = edge(x0 + (cell + 1.f) * px);
                    const float top = edge(y0 + float(row) * px), bottom = edge(y0 + float(row + 1) * px);
                    rects.push_back(SDL_FRect{left, top, std::max(1.f, right - left), std::max(1.f, bottom - top)});
                }
    }
    if (!rects.empty()) SDL_RenderFillRectsF(r, rects.data(), int(rects.size()));
}

}  // namespace engine::draw
