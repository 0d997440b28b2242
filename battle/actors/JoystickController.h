#pragma once
// Turns the on-screen stick into the hero's movement: while the stick is held, every physics
// step walks the hero along the stick's direction; letting go stops the hero and readies its
// quick first attack.
#include "engine/core/Component.h"
#include "engine/input/Joystick.h"

class PlayerActor;

class JoystickController : public engine::ComponentT<JoystickController> {
public:
    // Binds the three handlers to the stick's pointer events (at start when the stick was
    // assigned after creation).
    void OnCreated() override { Bind(); }
    void StartUp() override { Bind(); }
    void PhysicsTick() override;

    void OnJoystickPointerDown();
    void OnJoystickPointerUp();
    void OnJoystickDrag() {}

    bool IsPressing() const { return m_IsPressing; }

    template <class V>
    void Fields(V& v) {
        v("m_Joystick", m_Joystick);
        v("m_PlayerActor", m_PlayerActor);
    }

    engine::Ref<engine::Joystick> m_Joystick;
    engine::Ref<PlayerActor> m_PlayerActor;

private:
    void Bind();
    bool m_IsPressing = false;
    bool m_Bound = false;
};
