#pragma once
// A polyline drawn on the ground plane: points (world space, or the object's space), a width
// from start to end, a colour gradient, and a texture repeat shown as alternating bands: with
// "stretch" the line shows `textureScale.x` x the material's "_MainTex" x scale repeats over its
// whole length; with "tile", that many per world unit.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public ComponentT<LineRenderer, Renderer> {
public:
    enum class TextureMode { Stretch = 0, Tile = 1 };

    bool m_UseWorldSpace = true;
    bool m_Loop = false;
    float m_StartWidth = 0.1f;  ///< [Units: wu]
    float m_EndWidth = 0.1f;    ///< [Units: wu]
    float m_WidthMultiplier = 1.f;
    Color m_StartColor = Color::White();
    Color m_EndColor = Color::White();
    TextureMode m_TextureMode = TextureMode::Stretch;
    glm::vec2 m_TextureScale{1.f, 1.f};

    int positionCount() const { return int(m_Positions.size()); }
    void SetPositionCount(int n) { m_Positions.resize(size_t(std::max(0, n)), glm::vec3(0.f)); }
    // Room for `n` points, for a line whose points are set later, mid-fight.
    void ReservePositions(int n) { m_Positions.reserve(size_t(std::max(0, n))); }
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> points) { m_Positions = std::move(points); }
    const std::vector<glm::vec3>& Positions() const { return m_Positions; }
    void SetWidth(float start, float end) {
        m_StartWidth = start;
        m_EndWidth = end;
    }
    // Total length of the line in world units.
    float Length() const;
    // How many texture repeats the whole line shows.
    float Repeats() const;

    void DrawWorld(WorldView& view) override;

    template <class V>
    void Fields(V& v) {
        RendererFields(v);
        v("m_UseWorldSpace", m_UseWorldSpace);
        v("m_Loop", m_Loop);
        v("m_StartWidth", m_StartWidth);
        v("m_EndWidth", m_EndWidth);
        v("m_WidthMultiplier", m_WidthMultiplier);
        v("m_StartColor", m_StartColor);
        v("m_EndColor", m_EndColor);
        v("m_TextureMode", m_TextureMode);
        v("m_TextureScale", m_TextureScale);
    }

private:
    std::vector<glm::vec3> WorldPoints() const;
    std::vector<glm::vec3> m_Positions;
};

}  // namespace engine
