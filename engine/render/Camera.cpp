/*
 * Converts between world x/z and canvas points around the camera's position, and picks the main
 * camera from a shared list of raw pointers. Activation adds a camera to that list; deactivation
 * and destruction both remove it, so no pointer outlives its camera.
 */
#include "engine/render/Camera.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"

namespace engine {

float Camera::CanvasHeight() {
    Engine* e = Engine::TryGet();
    Graphics* g = e ? e->GetGraphics() : nullptr;
    if (g && g->PixelWidth() > 0) return g->CanvasHeight();
    return Graphics::kReferenceHeight;
}

// With a canvas height of 1920 and a half height of 10 this is 1920 / 20 = 96, so a point one
// world unit right of the centre lands at 540 + 96 = 636.
float Camera::CanvasUnitsPerWorldUnit() const { return CanvasHeight() / (2.f * m_OrthographicSize); }

glm::vec2 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 c = GetTransform().Position();
    float k = CanvasUnitsPerWorldUnit();
    return {Graphics::kReferenceWidth * 0.5f + (world.x - c.x) * k, CanvasHeight() * 0.5f + (world.z - c.z) * k};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec2& canvas) const {
    glm::vec3 c = GetTransform().Position();
    float k = CanvasUnitsPerWorldUnit();
    return {c.x + (canvas.x - Graphics::kReferenceWidth * 0.5f) / k, 0.f, c.z + (canvas.y - CanvasHeight() * 0.5f) / k};
}

namespace {
// Active and enabled cameras in activation order.
std::vector<Camera*>& ActiveCameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::OnActivated() { ActiveCameras().push_back(this); }

void Camera::OnDeactivated() { std::erase(ActiveCameras(), this); }

// A camera dropped without a deactivation (an engine torn down) leaves the list too.
Camera::~Camera() { std::erase(ActiveCameras(), this); }

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : ActiveCameras()) {
        // An object being destroyed can still be listed, and is passed over even when it has the
        // tag.
        if (c->Owner().IsDestroying()) continue;
        if (c->Owner().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
