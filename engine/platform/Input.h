#pragma once
// Pointer and key state for one frame. The mouse stands in for one finger; positions are in
// canvas units (reference 1080 x 1920, origin bottom-left, as the UI canvas uses them).
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Input {
public:
    static bool PointerHeld() { return s_Held; }
    static bool PointerPressedThisFrame() { return s_Pressed; }
    static bool PointerReleasedThisFrame() { return s_Released; }
    static glm::vec2 PointerPosition() { return s_Position; }
    static bool KeyPressed(int sdlKeycode);  // pressed this frame
    static bool KeyHeld(int sdlKeycode);
    static bool MultiTouchEnabled() { return s_MultiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { s_MultiTouch = enabled; }

    // Written by the platform layer (and by tests / the scripted player).
    static void BeginFrame();
    static void PointerDown(glm::vec2 canvasPos);
    static void PointerMove(glm::vec2 canvasPos);
    static void PointerUp(glm::vec2 canvasPos);
    static void KeyDown(int sdlKeycode);
    static void KeyUp(int sdlKeycode);
    static void Reset();

private:
    static inline bool s_Held = false, s_Pressed = false, s_Released = false, s_MultiTouch = true;
    static inline glm::vec2 s_Position{0.f};
    static inline std::vector<int> s_KeysHeld, s_KeysPressed;
};

}  // namespace engine
