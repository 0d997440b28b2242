#pragma once
// Small builders for interface trees in tests, and a pointer that taps and drags through
// engine::Input as the platform layer would.
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

inline engine::SceneObject& MakeCanvas(engine::Scene& scene, const std::string& name = "Canvas") {
    engine::SceneObject& o = scene.CreateObject(name);
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::Canvas>();
    return o;
}

// A child rectangle centred at `pos` (anchors at the parent's centre) with an image.
inline engine::SceneObject& MakeRect(engine::SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                                     bool image = true) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    if (image) o.AddComponent<engine::Image>();
    return o;
}

class Pointer {
public:
    explicit Pointer(engine::Engine& e) : m_Engine(e) {}
    void Down(glm::vec2 p) {
        engine::Input::BeginFrame();
        engine::Input::PointerDown(p);
        m_Engine.Step(1.f / 60.f);
    }
    void MoveTo(glm::vec2 p) {
        engine::Input::BeginFrame();
        engine::Input::PointerMove(p);
        m_Engine.Step(1.f / 60.f);
    }
    void Up(glm::vec2 p) {
        engine::Input::BeginFrame();
        engine::Input::PointerUp(p);
        m_Engine.Step(1.f / 60.f);
        engine::Input::BeginFrame();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }

private:
    engine::Engine& m_Engine;
};

}  // namespace ui_test
