#include "battle/actors/JoystickController.h"

#include <glm/glm.hpp>

#include "battle/actors/PlayerActor.h"

void JoystickController::Bind() {
    engine::Joystick* stick = m_Joystick.Get();
    if (!stick || m_Bound) return;
    m_Bound = true;
    stick->AddPointerDownListener(this, [this] { OnJoystickPointerDown(); });
    stick->AddPointerUpListener(this, [this] { OnJoystickPointerUp(); });
    stick->AddDragListener(this, [this] { OnJoystickDrag(); });
}

void JoystickController::OnJoystickPointerDown() { m_IsPressing = true; }

void JoystickController::OnJoystickPointerUp() {
    m_IsPressing = false;
    if (PlayerActor* hero = m_PlayerActor.Get()) {
        hero->ActiveFirstAttack();
        hero->Stop();
    }
}

void JoystickController::PhysicsTick() {
    if (!m_IsPressing) return;
    engine::Joystick* stick = m_Joystick.Get();
    PlayerActor* hero = m_PlayerActor.Get();
    if (!stick || !hero) return;
    // The stick reads its axes already snapped where it snaps; the direction does not depend
    // on the camera, which always looks straight down with +z up the screen.
    glm::vec3 direction = glm::vec3(0, 0, 1) * stick->Vertical() + glm::vec3(1, 0, 0) * stick->Horizontal();
    if (glm::length(direction) != 0.f) hero->Move(direction);
}
