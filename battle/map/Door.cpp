/*
 * Keeps a door's collider, animation and drawn leaf in step with one closed flag. Open and Close
 * set the flag as well as the collider, so a call made before StartUp is applied again there
 * instead of being lost. ShowLeaf reads the flag and therefore runs after it changes.
 */
#include "battle/map/Door.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

namespace Kelvane {

void Door::StartUp() {
    if (engine::Collider* c = m_Collider.Get()) c->SetEnabled(m_PresetColldierEnable);
    ShowLeaf();
}

void Door::Open() {
    if (engine::Animator* a = m_Animator.Get()) {
        a->ResetTrigger("open_door");
        a->SetTrigger("open_door");
    }
    if (engine::Collider* c = m_Collider.Get()) c->SetEnabled(false);
    m_PresetColldierEnable = false;
    ShowLeaf();
}

void Door::Close() {
    if (engine::Collider* c = m_Collider.Get()) c->SetEnabled(true);
    m_PresetColldierEnable = true;
    if (engine::Animator* a = m_Animator.Get()) {
        // Drops an open trigger that is still waiting, so it cannot start the opening after the
        // jump back to Idle.
        a->ResetTrigger("open_door");
        a->Play("Idle");
    }
    ShowLeaf();
}

void Door::ShowBossMark(bool value) {
    if (engine::SceneObject* mark = m_BossMark.Get()) mark->SetActive(value);
}

void Door::ShowLeaf() {
    engine::SpriteRenderer* leaf = m_Leaf.Get();
    if (!leaf) return;
    bool closed = m_PresetColldierEnable;
    leaf->m_Color = closed ? engine::Color(0.55f, 0.33f, 0.16f, 1) : engine::Color(0.08f, 0.08f, 0.1f, 1);
    leaf->m_Pattern = closed ? "stripes" : "solid";
    // A mark every language reads: the way on, once open (the stripes say it is shut).
    leaf->m_Label = closed ? "" : "^";
    leaf->m_LabelColor = closed ? engine::Color(1, 0.9f, 0.7f, 1) : engine::Color(0.5f, 1, 0.6f, 1);
}

}  // namespace Kelvane
