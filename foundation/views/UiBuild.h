#pragma once
// Small builders for the interface trees that scene builders put together in code: a canvas,
// rectangles placed by anchors, images, labels and an animated bar. They only set values; the
// components behave as anywhere else.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Lumbra {
class ProgressBar;
}

namespace UiBuild {

// A screen canvas root over the whole reference canvas.
engine::SceneObject& Canvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);
// A child rectangle: anchors (normalised points of the parent), pivot, position and size delta.
engine::SceneObject& Rect(engine::SceneObject& parent, const std::string& name, glm::vec2 anchorMin,
                          glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta);
// A rectangle stretched over its whole parent.
engine::SceneObject& Fill(engine::SceneObject& parent, const std::string& name);
// A rectangle of `size` centred on the parent's point `anchor` plus `offset`.
engine::SceneObject& Centered(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                              glm::vec2 size);
engine::Image& AddImage(engine::SceneObject& obj, const engine::Color& color, const std::string& sprite = "");
engine::Text& AddLabel(engine::SceneObject& obj, const std::string& text, int fontSize, const engine::Color& color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// An animated bar (background, trace, gauge growing from the left) of `size` on `obj`.
Lumbra::ProgressBar& AddBar(engine::SceneObject& obj, glm::vec2 size, const engine::Color& gauge,
                            const engine::Color& trace, const engine::Color& background);

}  // namespace UiBuild
