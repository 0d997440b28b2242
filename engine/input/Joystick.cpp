#include "engine/input/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/ShapeDraw.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Joystick::Magnitude() const { return std::min(1.f, glm::length(m_Axes)); }

void Joystick::AddPointerDownListener(Component* owner, std::function<void()> call) { m_Down.push_back({Ref<Component>(owner), std::move(call)}); }
void Joystick::AddPointerUpListener(Component* owner, std::function<void()> call) { m_Up.push_back({Ref<Component>(owner), std::move(call)}); }
void Joystick::AddDragListener(Component* owner, std::function<void()> call) { m_Drag.push_back({Ref<Component>(owner), std::move(call)}); }

void Joystick::Fire(std::vector<Listener>& listeners) {
    std::erase_if(listeners, [](const Listener& l) { return !l.owner; });
    auto copy = listeners;  // a listener may add listeners
    for (auto& l : copy)
        if (l.owner && l.call) l.call();
}

void Joystick::UpdateAxes(glm::vec2 pointer) {
    m_Pointer = pointer;
    glm::vec2 v = (pointer - m_Base) / std::max(m_Radius, 1.f);
    float len = glm::length(v);
    if (len > 1.f) v /= len;
    if (len < m_DeadZone) v = glm::vec2(0.f);
    auto snap = [](float a) { return a > 0 ? 1.f : (a < 0 ? -1.f : 0.f); };
    if (m_SnapX) v.x = snap(v.x);
    if (m_SnapY) v.y = snap(v.y);
    m_Axes = v;
}

void Joystick::Release() {
    m_Held = false;
    m_Axes = glm::vec2(0.f);
    m_Base = m_Center;
    Fire(m_Up);
}

void Joystick::ReadPointer() {
    // Edges of the held state, so a test that only moves the pointer behaves like the window.
    bool held = Input::PointerHeld();
    glm::vec2 p = Input::PointerPosition();
    bool pressed = held && !m_PointerWasHeld;
    m_PointerWasHeld = held;
    if (!m_Held) {
        m_Base = m_Center;
        bool inArea = p.x >= m_Area.x && p.x <= m_Area.x + m_Area.z && p.y >= m_Area.y && p.y <= m_Area.y + m_Area.w;
        if (!pressed || !inArea) return;
        // A press on a button (or any raycast target) over the stick's area is the canvas's.
        if (UiSystem::TakesPointer(p)) return;
        m_Held = true;
        m_Base = m_Floating ? p : m_Center;
        UpdateAxes(p);
        Fire(m_Down);
        return;
    }
    if (!held) {
        Release();
        return;
    }
    if (p != m_Pointer) {
        UpdateAxes(p);
        Fire(m_Drag);
    }
}

void Joystick::OnActivated() {
    if (Engine* e = Engine::TryGet()) JoystickSystem::Ensure(*e);
}

void Joystick::OnDeactivated() {
    // A stick hidden while held lets go, so nothing keeps walking.
    if (m_Held) Release();
    m_PointerWasHeld = false;
}

bool Joystick::IsShown() const {
    if (!m_Visible) return false;
    return m_Held || !UiSystem::TakesPointer(m_Base);
}

void Joystick::Draw(Graphics& graphics) const {
    if (!graphics.Renderer() || !IsShown()) return;
    float s = graphics.CanvasScale();
    auto px = [&](glm::vec2 c) { return glm::vec2(c.x * s, float(graphics.PixelHeight()) - c.y * s); };
    glm::vec2 base = px(m_Base);
    draw::FillCircle(graphics.Renderer(), base, m_Radius * s, m_BaseColor);
    draw::Ring(graphics.Renderer(), base, m_Radius * s, std::max(2.f, 4.f * s), Color(1, 1, 1, m_BaseColor.a * 2.f));
    glm::vec2 knob = px(m_Base + m_Axes * m_Radius);
    draw::FillCircle(graphics.Renderer(), knob, m_Radius * 0.42f * s, m_KnobColor);
}

void JoystickSystem::BeginFrame() {
    for (Joystick* j : FindObjectsOfType<Joystick>())
        if (j->IsActiveAndEnabled()) j->ReadPointer();
}

void JoystickSystem::Render(Graphics& graphics) {
    for (Joystick* j : FindObjectsOfType<Joystick>())
        if (j->IsActiveAndEnabled()) j->Draw(graphics);
}

JoystickSystem& JoystickSystem::Ensure(Engine& engine) {
    return engine.EnsureSystem<JoystickSystem>();
}

}  // namespace engine
