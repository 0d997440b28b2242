#pragma once
// Filled shapes, thick lines and a small built-in pixel font over an SDL renderer, in pixel
// coordinates (y down). The world view and debug overlays draw with these; no art needed.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

struct SDL_Renderer;

namespace engine::draw {

// Convex polygon, any winding.
void FillPolygon(SDL_Renderer* r, const std::vector<glm::vec2>& points, const Color& color);
void FillCircle(SDL_Renderer* r, glm::vec2 center, float radius, const Color& color);
void Ring(SDL_Renderer* r, glm::vec2 center, float radius, float thickness, const Color& color);
void FillRect(SDL_Renderer* r, glm::vec2 min, glm::vec2 max, const Color& color);
void Line(SDL_Renderer* r, glm::vec2 a, glm::vec2 b, float width, const Color& color);
// Outline of a polygon; `closed` joins the last point to the first.
void Polyline(SDL_Renderer* r, const std::vector<glm::vec2>& points, float width, const Color& color, bool closed);
// Capital letters, digits and "+-./:#%!?" in a 5 x 7 pixel font (lower case shows as capitals),
// centred on `center`, `height` pixels tall.
void Text(SDL_Renderer* r, glm::vec2 center, float height, const std::string& text, const Color& color);
float TextWidth(float height, const std::string& text);

// Points of a circle (for outlines and clipping shapes).
std::vector<glm::vec2> CirclePoints(glm::vec2 center, float radius, int segments);

}  // namespace engine::draw
