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

void Joystick::AddPointerDownListener(Component* owner, std::function<void()> call) { AddListener(m_Down, owner, std::move(call)); }
void Joystick::AddPointerUpListener(Component* owner, std::function<void()> call) { AddListener(m_Up, owner, std::move(call)); }
void Joystick::AddDragListener(Component* owner, std::function<void()> call) { AddListener(m_Drag, owner, std::move(call)); }

void Joystick::AddListener(std::vector<Listener>& to, Component* owner, std::function<void()> call) {
    // While listeners run, the lists stay as they are (a call in progress lives in them); one
    // added meanwhile joins once they are done, and first hears the next event.
    if (m_FireDepth > 0) m_Added.push_back({&to, {Ref<Component>(owner), std::move(call)}});
    else to.push_back({Ref<Component>(owner), std::move(call)});
}

void Joystick::Fire(std::vector<Listener>& listeners) {
    if (m_FireDepth == 0) std::erase_if(listeners, [](const Listener& l) { return !l.owner; });
    ++m_FireDepth;
    for (size_t i = 0; i < listeners.size(); ++i)
        if (listeners[i].owner && listeners[i].call) listeners[i].call();
    if (--m_FireDepth > 0) return;
    for (auto& added : m_Added) added.to->push_back(std::move(added.listener));
    m_Added.clear();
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
    if (Engine* e = Engine::TryGet()) JoystickSystem::Ensure(*e).Add(*this);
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
    const float fade = m_Held ? 1.f : std::clamp(m_IdleAlpha, 0.f, 1.f);
    Color fill = m_BaseColor;
    fill.a *= fade;
    draw::FillCircle(graphics.Renderer(), base, m_Radius * s, fill);
    draw::Ring(graphics.Renderer(), base, m_Radius * s, std::max(2.f, 4.f * s), Color(1, 1, 1, std::min(1.f, fill.a * 2.f)));
    if (!m_Held) return;
    glm::vec2 knob = px(m_Base + m_Axes * m_Radius);
    draw::FillCircle(graphics.Renderer(), knob, m_Radius * 0.42f * s, m_KnobColor);
}

void JoystickSystem::Add(Joystick& stick) {
    for (auto& s : m_Sticks)
        if (s.Get() == &stick) return;
    m_Sticks.emplace_back(&stick);
}

// The sticks of the active scene that are on, in the order they first came on.
template <class F>
void JoystickSystem::ForEachLive(F&& f) {
    std::erase_if(m_Sticks, [](const Ref<Joystick>& s) { return !s; });
    Engine* e = Engine::TryGet();
    Scene* active = e ? &e->ActiveScene() : nullptr;
    for (size_t i = 0; i < m_Sticks.size(); ++i)
        if (Joystick* j = m_Sticks[i].Get(); j && j->IsActiveAndEnabled() && j->Owner().GetScene() == active) f(*j);
}

void JoystickSystem::BeginFrame() {
    ForEachLive([](Joystick& j) { j.ReadPointer(); });
}

void JoystickSystem::Render(Graphics& graphics) {
    ForEachLive([&](Joystick& j) { j.Draw(graphics); });
}

JoystickSystem& JoystickSystem::Ensure(Engine& engine) {
    return engine.EnsureSystem<JoystickSystem>();
}

}  // namespace engine
