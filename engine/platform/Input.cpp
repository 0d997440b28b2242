/*
 * Turns pointer and key events into state that is read by polling. BeginFrame must run before a
 * frame's events, because it clears the pressed and released marks but keeps what is held. A click
 * that starts and ends within one frame shows as both pressed and released, yet not held.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

bool Input::KeyPressed(int k) { return std::find(s_KeysPressed.begin(), s_KeysPressed.end(), k) != s_KeysPressed.end(); }
bool Input::KeyHeld(int k) { return std::find(s_KeysHeld.begin(), s_KeysHeld.end(), k) != s_KeysHeld.end(); }

void Input::BeginFrame() {
    s_Pressed = s_Released = false;
    s_KeysPressed.clear();
}
void Input::PointerDown(glm::vec2 p) {
    s_Position = p;
    s_Held = true;
    s_Pressed = true;
}
void Input::PointerMove(glm::vec2 p) { s_Position = p; }
void Input::PointerUp(glm::vec2 p) {
    s_Position = p;
    s_Held = false;
    s_Released = true;
}
void Input::KeyDown(int k) {
    if (!KeyHeld(k)) s_KeysHeld.push_back(k);
    s_KeysPressed.push_back(k);
}
void Input::KeyUp(int k) { std::erase(s_KeysHeld, k); }
void Input::Reset() {
    s_Held = s_Pressed = s_Released = false;
    s_MultiTouch = true;
    s_Position = {0, 0};
    s_KeysHeld.clear();
    s_KeysPressed.clear();
}

}  // namespace engine
