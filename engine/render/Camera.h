#pragma once
// The world camera: a top-down orthographic view. Its object's x and z are the centre of the
// view, screen up is world +z, and `orthographicSize` is half the visible height in world units.
// Screen points are canvas units (1080 wide, origin bottom-left), the UI canvas's space.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Camera : public ComponentT<Camera> {
public:
    float OrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size > 0.01f ? size : 0.01f; }
    const Color& BackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const Color& c) { m_BackgroundColor = c; }

    // Canvas units per world unit at the current canvas height.
    float CanvasUnitsPerWorldUnit() const;
    glm::vec2 WorldToScreenPoint(const glm::vec3& world) const;
    // The point of the ground plane (y = 0) under a canvas point.
    glm::vec3 ScreenToWorldPoint(const glm::vec2& canvas) const;

    // The camera tagged "MainCamera", else the first active camera; none without one. Active
    // cameras are listed as they activate, so asking costs no scene walk (world canvases ask
    // once each per drawn frame).
    static Camera* Main();
    // Canvas height of the drawing surface (1920 without graphics, as the reference portrait).
    static float CanvasHeight();

    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;
    void OnActivated() override;
    void OnDeactivated() override;

    template <class V>
    void Fields(V& v) {
        v("m_OrthographicSize", m_OrthographicSize);
        v("m_BackgroundColor", m_BackgroundColor);
    }

private:
    float m_OrthographicSize = 10.f;  ///< [Units: wu] [Limit: > 0]
    Color m_BackgroundColor{0.09f, 0.10f, 0.13f, 1.f};
};

}  // namespace engine
