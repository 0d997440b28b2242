/*
 * Turns the polled pointer into press, drag and click calls on components. Press raycasts once and
 * fixes the down, click and drag targets for the gesture; Move and Release work from those
 * references, and Release raycasts again just to confirm the click. Handlers share m_Data, which a
 * new press resets, and the targets are dropped on release.
 */
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Engine.h"
#include "engine/core/HookFaults.h"
#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

UiSystem& UiSystem::Ensure(Engine& engine) {
    return engine.EnsureSystem<UiSystem>();
}

void UiSystem::CollectAll(std::vector<UiNode>& out) {
    out.clear();
    for (Canvas* c : Canvas::ActiveCanvases()) c->Collect(out);
}

Graphic* UiSystem::Raycast(glm::vec2 point) {
    // Kept from call to call: a scene's interface is a thousand nodes and more, and a raycast
    // comes with every press (and every frame of a scripted finger).
    static std::vector<UiNode> nodes;
    CollectAll(nodes);
    // Nodes come in drawing order, so walking backwards meets the topmost graphic first.
    for (size_t i = nodes.size(); i-- > 0;) {
        const UiNode& n = nodes[i];
        if (!n.graphic->raycastTarget() || !n.blocksRaycasts) continue;
        if (n.clipped && !n.clip.Contains(point)) continue;
        RectTransform* rt = n.graphic->rectTransform();
        if (!rt) continue;
        // Guards the inverse below: a uniform scale of 0.00005 gives about 1.25e-13, which is
        // skipped.
        float det = glm::determinant(n.toScreen);
        if (std::abs(det) < 1e-12f) continue;  // scaled to nothing
        // Takes the point into the graphic's own space, where its rectangle is axis-aligned even
        // when the graphic is rotated.
        glm::vec4 local = glm::inverse(n.toScreen) * glm::vec4(point, 0, 1);
        if ((n.hasRect ? n.rect : rt->Rect()).Contains({local.x, local.y})) return n.graphic;
    }
    return nullptr;
}

void UiSystem::BeginFrame() {
    glm::vec2 p = Input::PointerPosition();
    // Press is handled before release, so a tap reported within one frame still goes through both.
    if (Input::PointerPressedThisFrame()) Press(p);
    if (m_Held && Input::PointerHeld() && p != m_Last) Move(p);
    if (Input::PointerReleasedThisFrame() && m_Held) Release(p);
}

void UiSystem::Press(glm::vec2 p) {
    m_Held = true;
    m_Last = p;
    m_Data = PointerEventData{};
    m_Data.position = m_Data.pressPosition = p;
    Graphic* hit = Raycast(p);
    SceneObject* obj = hit ? &hit->Owner() : nullptr;
    m_Data.pointerCurrentRaycast.Reset(obj);
    Component* down = FindHandlerUp<IPointerDownHandler>(obj);
    m_DownTarget.Reset(down);
    m_ClickTarget.Reset(FindHandlerUp<IPointerClickHandler>(obj));
    m_DragTarget.Reset(FindHandlerUp<IDragHandler>(obj));
    m_ClickEligible = true;
    // Without a down handler, the object that was hit is recorded instead.
    m_Data.pointerPress.Reset(down ? &down->Owner() : obj);
    if (down) HookFaults::Run(down, "OnPointerDown", [&] { dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown(m_Data); });
}

void UiSystem::Move(glm::vec2 p) {
    m_Data.delta = p - m_Last;
    m_Data.position = p;
    m_Last = p;
    Component* drag = m_DragTarget.Get();
    if (!drag) return;
    if (!m_Data.dragging) {
        // From a press at (100, 100), a pointer at (106, 107) is about 9.2 away and waits; (106,
        // 108) is exactly 10 and starts the drag. The first delta is then (6, 8), the whole
        // distance since the press, so the movement held back is not lost.
        if (glm::length(p - m_Data.pressPosition) < kDragThreshold) return;
        m_Data.dragging = true;
        m_Data.delta = p - m_Data.pressPosition;
        // A drag by someone other than the press handler cancels the press.
        if (m_DownTarget.Get() != drag) {
            if (auto* up = dynamic_cast<IPointerUpHandler*>(m_DownTarget.Get()))
                HookFaults::Run(m_DownTarget.Get(), "OnPointerUp", [&] { up->OnPointerUp(m_Data); });
            m_DownTarget.Reset();
        }
        // Once a drag starts, release gives no click, even back over the pressed object.
        m_ClickEligible = false;
        if (auto* b = dynamic_cast<IBeginDragHandler*>(drag)) HookFaults::Run(drag, "OnBeginDrag", [&] { b->OnBeginDrag(m_Data); });
    }
    if (auto* d = dynamic_cast<IDragHandler*>(m_DragTarget.Get()))
        HookFaults::Run(m_DragTarget.Get(), "OnDrag", [&] { d->OnDrag(m_Data); });
}

void UiSystem::Release(glm::vec2 p) {
    m_Held = false;
    m_Data.delta = p - m_Last;
    m_Data.position = p;
    if (auto* up = dynamic_cast<IPointerUpHandler*>(m_DownTarget.Get()))
        HookFaults::Run(m_DownTarget.Get(), "OnPointerUp", [&] { up->OnPointerUp(m_Data); });
    if (m_ClickEligible) {
        Graphic* hit = Raycast(p);
        Component* click = FindHandlerUp<IPointerClickHandler>(hit ? &hit->Owner() : nullptr);
        // Compares handlers, not graphics: pressing a button's icon and releasing on its label
        // still clicks when both lead up to the same component.
        if (click && click == m_ClickTarget.Get())
            HookFaults::Run(click, "OnPointerClick", [&] { dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(m_Data); });
    }
    if (m_Data.dragging) {
        if (auto* e = dynamic_cast<IEndDragHandler*>(m_DragTarget.Get()))
            HookFaults::Run(m_DragTarget.Get(), "OnEndDrag", [&] { e->OnEndDrag(m_Data); });
    }
    m_Data.dragging = false;
    m_DownTarget.Reset();
    m_ClickTarget.Reset();
    m_DragTarget.Reset();
}

}  // namespace engine
