#pragma once
// The door in the arena's top bound: closed it blocks the way to the next minor stage; the
// boss mark over it says a boss stage comes next.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

namespace Kelvane {

class Door : public engine::ComponentT<Door> {
public:
    // The collider takes the state set before the door started (Open or Close may come first).
    void StartUp() override;
    void Open();
    void Close();
    void ShowBossMark(bool value);
    bool IsOpen() const { return !m_PresetColldierEnable; }

    template <class V>
    void Fields(V& v) {
        v("m_Animator", m_Animator);
        v("m_Collider", m_Collider);
        v("m_BossMark", m_BossMark);
        v("m_Leaf", m_Leaf);
        v("m_PresetColldierEnable", m_PresetColldierEnable);
    }

    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::SceneObject> m_BossMark;
    // The door's leaf as drawn: its look follows open and closed.
    engine::Ref<engine::SpriteRenderer> m_Leaf;
    bool m_PresetColldierEnable = true;

private:
    void ShowLeaf();
};

}  // namespace Kelvane
