#pragma once
// Pointer events of the canvas. A press goes to the topmost graphic under the pointer that
// takes raycasts (and is not under a canvas group that lets the pointer through); from there
// each event goes to the first component up the hierarchy that handles it:
//   down, at the press; up, at the release, to whoever got the down (wherever the pointer is);
//   click, at the release, when the release hits the same click handler as the press did;
//   begin-drag / drag / end-drag, once the pointer moved beyond a small threshold while held
//   (a drag cancels the pending click, so a list scrolls instead of tapping its tile).
// Handlers are interfaces a component also derives from.
#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    glm::vec2 position{0.f};       // canvas points, origin lower-left
    glm::vec2 pressPosition{0.f};
    glm::vec2 delta{0.f};          // since the last event
    Ref<SceneObject> pointerCurrentRaycast;  // object of the graphic hit at the press
    Ref<SceneObject> pointerPress;           // the press handler's object
    bool dragging = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
