#pragma once
// Routes the pointer to the canvases in frame step 1 (after the platform's events were read,
// before StartUps and Ticks). Made on first use of a canvas, or by `Ensure` at set-up. Headless
// runs route too (tests and the scripted player press through engine::Input).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Engine;
class Component;
class Graphic;

class UiSystem : public EngineSystem {
public:
    int Order() const override { return SystemOrder::Input + 10; }
    const char* SystemName() const override { return "UI"; }
    void BeginFrame() override;

    static UiSystem& Ensure(Engine& engine);

    // The topmost graphic at a canvas point that takes the pointer, or null.
    static Graphic* Raycast(glm::vec2 point);
    // Whether a press at this canvas point belongs to the canvas (a raycast target not under a
    // group that lets the pointer through), so pointer readers beside the canvas (the on-screen
    // joystick) leave it alone.
    static bool TakesPointer(glm::vec2 point) { return Raycast(point) != nullptr; }
    // Every canvas laid out, in drawing order (renderers and raycasts use it).
    static void CollectAll(std::vector<UiNode>& out);

    // Pixels of movement (canvas units) before a held pointer starts a drag.
    static constexpr float kDragThreshold = 10.f;

private:
    void Press(glm::vec2 p);
    void Move(glm::vec2 p);
    void Release(glm::vec2 p);

    PointerEventData m_Data;
    bool m_Held = false;
    bool m_ClickEligible = false;
    Ref<Component> m_DownTarget, m_ClickTarget, m_DragTarget;
    glm::vec2 m_Last{0.f};
};

// The first active, enabled component handling T on `object` or up from it.
template <class T>
Component* FindHandlerUp(SceneObject* object);

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

template <class T>
engine::Component* engine::FindHandlerUp(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        for (auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get())) return c.get();
    return nullptr;
}
