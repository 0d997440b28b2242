#pragma once
// What a renderer needs to draw one frame of the world: the SDL renderer and the mapping from
// world points to pixels of the drawing surface under the current camera.
#include <glm/glm.hpp>

struct SDL_Renderer;

namespace engine {

class WorldView {
public:
    WorldView(SDL_Renderer* renderer, int pixelWidth, int pixelHeight, glm::vec2 centerXZ, float pixelsPerUnit)
        : m_Renderer(renderer), m_Width(pixelWidth), m_Height(pixelHeight), m_Center(centerXZ), m_Ppu(pixelsPerUnit) {}

    SDL_Renderer* Renderer() const { return m_Renderer; }
    int PixelWidth() const { return m_Width; }
    int PixelHeight() const { return m_Height; }
    float PixelsPerUnit() const { return m_Ppu; }
    // Top-down: x to the right, z up the screen; height (y) does not move a point.
    glm::vec2 ToPixels(const glm::vec3& world) const {
        return {m_Width * 0.5f + (world.x - m_Center.x) * m_Ppu, m_Height * 0.5f - (world.z - m_Center.y) * m_Ppu};
    }
    float ToPixels(float worldLength) const { return worldLength * m_Ppu; }
    // Whether a circle of the world (centre, radius) can touch the surface.
    bool Visible(const glm::vec3& world, float radius) const {
        glm::vec2 p = ToPixels(world);
        float r = radius * m_Ppu;
        return p.x + r >= 0 && p.x - r <= m_Width && p.y + r >= 0 && p.y - r <= m_Height;
    }

private:
    SDL_Renderer* m_Renderer;
    int m_Width, m_Height;
    glm::vec2 m_Center;
    float m_Ppu;
};

}  // namespace engine
