#pragma once
// The on-screen joystick: one finger (the mouse on desktop) pressed inside `m_Area` grabs it;
// a press the UI canvas takes (a button over the area) is left to the canvas;
// dragging gives a direction and a magnitude (0..1) from the stick's base to the finger, as a
// horizontal and a vertical axis in [-1, 1]; letting go centres it. Positions are canvas units
// (1080 wide, origin bottom-left), as engine::Input reports them. The JoystickSystem reads the
// pointer at the start of each frame, before any fixed step, and draws the stick over the canvas.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class Graphics;

class Joystick : public ComponentT<Joystick> {
public:
    glm::vec2 m_Center{540.f, 320.f};     ///< [Units: canvas] base of a fixed stick, rest spot of a floating one
    float m_Radius = 150.f;               ///< [Units: canvas] full deflection
    glm::vec4 m_Area{0.f, 0.f, 1080.f, 900.f};  ///< [Units: canvas] x, y, width, height where a press grabs
    bool m_Floating = true;               ///< the base jumps to where the finger lands
    float m_DeadZone = 0.08f;             ///< [Limit: 0..1] deflection below this reads as 0
    bool m_SnapX = false;                 ///< horizontal axis reads -1, 0 or 1
    bool m_SnapY = false;                 ///< vertical axis reads -1, 0 or 1
    bool m_Visible = true;
    Color m_BaseColor{1.f, 1.f, 1.f, 0.18f};
    Color m_KnobColor{1.f, 1.f, 1.f, 0.55f};
    // At rest the stick is only a faint mark of where to press: no knob, the base this much
    // as opaque as while held, so a let-go stick never reads as still pressed.
    float m_IdleAlpha = 0.5f;             ///< [Limit: 0..1]

    float Horizontal() const { return m_Axes.x; }
    float Vertical() const { return m_Axes.y; }
    glm::vec2 Direction() const { return m_Axes; }
    float Magnitude() const;
    bool IsHeld() const { return m_Held; }
    glm::vec2 BasePosition() const { return m_Base; }

    // Listeners are dropped once their owner is destroyed.
    void AddPointerDownListener(Component* owner, std::function<void()> call);
    void AddPointerUpListener(Component* owner, std::function<void()> call);
    void AddDragListener(Component* owner, std::function<void()> call);

    // One read of engine::Input (the JoystickSystem calls it every frame).
    void ReadPointer();
    // Drawn while held, and at rest only where nothing on the canvas that takes the pointer
    // covers it: a popup or a dimmed screen over the field hides the idle stick with the rest
    // of the field, since a press there would be the canvas's anyway.
    bool IsShown() const;
    void Draw(Graphics& graphics) const;

    void OnActivated() override;
    void OnDeactivated() override;

    template <class V>
    void Fields(V& v) {
        v("m_Center", m_Center);
        v("m_Radius", m_Radius);
        std::vector<float> area{m_Area.x, m_Area.y, m_Area.z, m_Area.w};
        v("m_Area", area);
        if (area.size() == 4) m_Area = {area[0], area[1], area[2], area[3]};
        v("m_Floating", m_Floating);
        v("m_DeadZone", m_DeadZone);
        v("m_SnapX", m_SnapX);
        v("m_SnapY", m_SnapY);
        v("m_Visible", m_Visible);
        v("m_BaseColor", m_BaseColor);
        v("m_KnobColor", m_KnobColor);
        v("m_IdleAlpha", m_IdleAlpha);
    }

private:
    struct Listener {
        Ref<Component> owner;
        std::function<void()> call;
    };
    struct AddedListener {
        std::vector<Listener>* to;
        Listener listener;
    };
    void AddListener(std::vector<Listener>& to, Component* owner, std::function<void()> call);
    void Fire(std::vector<Listener>& listeners);
    void UpdateAxes(glm::vec2 pointer);
    void Release();

    std::vector<Listener> m_Down, m_Up, m_Drag;
    std::vector<AddedListener> m_Added;  // added while listeners run
    int m_FireDepth = 0;
    glm::vec2 m_Axes{0.f};
    glm::vec2 m_Base{0.f};
    glm::vec2 m_Pointer{0.f};
    bool m_Held = false;
    bool m_PointerWasHeld = false;
};

class JoystickSystem : public EngineSystem {
public:
    // Reads the pointer in BeginFrame (after platform events); draws on top of the UI canvas.
    int Order() const override { return SystemOrder::Overlay; }
    const char* SystemName() const override { return "Joystick"; }
    void BeginFrame() override;
    void Render(Graphics& graphics) override;
    // Adds the system unless it is there (the first active joystick does).
    static JoystickSystem& Ensure(Engine& engine);
    // A stick that came on joins the sticks read each frame (kept, so no frame searches).
    void Add(Joystick& stick);

private:
    template <class F>
    void ForEachLive(F&& f);
    std::vector<Ref<Joystick>> m_Sticks;
};

}  // namespace engine
