#pragma once
// How game code says an object looks in the world view: a generated picture (a shape with an
// optional fill pattern, outline, facing notch and short label) laid on the ground plane under
// the object's transform. `m_Size` is in object units: x across, y along the object's +z, both
// times the object's scale, so a marker scaled to (width, 1, length) draws width x length.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public ComponentT<SpriteRenderer, Renderer> {
public:
    // Shapes: "box", "circle", "ring", "capsule", "triangle", "diamond", "arrow", "cross", "star", "heart".
    // Patterns: "solid", "stripes", "checker", "dots", "grid".
    std::string m_Sprite = "box";
    glm::vec2 m_Size{1.f, 1.f};    ///< [Units: object units] x across, y along +z
    glm::vec2 m_Offset{0.f, 0.f};  ///< [Units: object units] centre offset on x and z
    Color m_Color = Color::White();
    Color m_OutlineColor = Color::Clear();  ///< alpha 0: no outline
    float m_OutlineWidth = 2.f;             ///< [Units: px]
    std::string m_Pattern = "solid";
    Color m_PatternColor{0.f, 0.f, 0.f, 0.35f};
    float m_PatternSpacing = 0.25f;  ///< [Units: object units] distance between stripes/dots
    float m_RingWidth = 0.15f;       ///< [Units: object units] thickness of a ring
    bool m_ShowFacing = false;       ///< a notch at the +z edge shows where the object looks
    std::string m_Label;             ///< short text (capitals, digits) over the centre
    Color m_LabelColor = Color::White();
    float m_LabelSize = 0.4f;  ///< [Units: wu] letter height
    // Height cue for things in the air (hopping pickups, falling boxes): the sprite is drawn
    // raised on screen by its world height above `m_GroundHeight`, over a shadow on the ground.
    bool m_ShowHeight = false;
    float m_GroundHeight = 0.f;  ///< [Units: wu]

    const Color& color() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }

    void DrawWorld(WorldView& view) override;

    template <class V>
    void Fields(V& v) {
        RendererFields(v);
        v("m_Sprite", m_Sprite);
        v("m_Size", m_Size);
        v("m_Offset", m_Offset);
        v("m_Color", m_Color);
        v("m_OutlineColor", m_OutlineColor);
        v("m_OutlineWidth", m_OutlineWidth);
        v("m_Pattern", m_Pattern);
        v("m_PatternColor", m_PatternColor);
        v("m_PatternSpacing", m_PatternSpacing);
        v("m_RingWidth", m_RingWidth);
        v("m_ShowFacing", m_ShowFacing);
        v("m_Label", m_Label);
        v("m_LabelColor", m_LabelColor);
        v("m_LabelSize", m_LabelSize);
        v("m_ShowHeight", m_ShowHeight);
        v("m_GroundHeight", m_GroundHeight);
    }
};

// A bar over a unit (health): value over maximum, drawn above the object on screen, over every
// sprite (sorting order 1000 unless changed).
class BarRenderer : public ComponentT<BarRenderer, Renderer> {
public:
    BarRenderer() { m_SortingOrder = 1000; }

    float m_Value = 1.f;
    float m_MaxValue = 1.f;
    float m_Width = 1.f;       ///< [Units: wu]
    float m_Height = 0.16f;    ///< [Units: wu]
    float m_OffsetZ = 0.8f;    ///< [Units: wu] above the object's position on screen
    Color m_FillColor{0.25f, 0.85f, 0.3f, 1.f};
    Color m_BackColor{0.f, 0.f, 0.f, 0.6f};

    float Ratio() const;
    void DrawWorld(WorldView& view) override;

    template <class V>
    void Fields(V& v) {
        RendererFields(v);
        v("m_Value", m_Value);
        v("m_MaxValue", m_MaxValue);
        v("m_Width", m_Width);
        v("m_Height", m_Height);
        v("m_OffsetZ", m_OffsetZ);
        v("m_FillColor", m_FillColor);
        v("m_BackColor", m_BackColor);
    }
};

}  // namespace engine
