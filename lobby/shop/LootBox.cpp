/*
 * Drops a box, lets it bounce to rest and opens it on a timer. PhysicsTick moves the box and
 * reports each touch to OnFloorContact, whose first call starts OpenSequence; that routine
 * triggers the animator and later broadcasts the box type. Animation events come back through
 * OnAnimationEvent to swap the picture. OnActivated resets the whole state, so the same object can
 * be dropped again.
 */
#include "lobby/shop/LootBox.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"

void LootBox::OnActivated() {
    m_Velocity = 0.f;
    m_Pushed = false;
    m_Landed = false;
    m_BlockMultiCollision = false;
    m_ContactCount = 0;
    if (auto* rect = Owner().GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0.f, m_StartY});
    if (auto* image = Owner().GetComponent<engine::Image>()) image->SetSprite(m_ClosedSprite);
    Owner().GetTransform().SetLocalScale(glm::vec3(1.f));
    if (engine::Animator* animator = m_Animator.Get()) {
        // A trigger left over from the previous opening would otherwise open the box before it
        // lands.
        animator->ResetTrigger("openAnim");
        animator->Play("Closed");
    }
}

bool LootBox::OnAnimationEvent(const std::string& name, const std::string&) {
    if (name == "LidPop") {
        engine::Tweens::PunchScale(Owner(), glm::vec3(0.18f, -0.12f, 0.f), 0.35f, 6);
        return true;
    }
    if (name == "LidOpen") {
        if (auto* image = Owner().GetComponent<engine::Image>()) image->SetSprite(m_OpenSprite);
        return true;
    }
    return false;
}

void LootBox::PhysicsTick() {
    auto* rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float dt = engine::Time::fixedDeltaTime();
    if (!m_Pushed) {
        // A force applied for one step: dv = F * dt / m.
        m_Velocity += kPushForce * dt / m_Mass;
        m_Pushed = true;
    }
    glm::vec2 p = rect->AnchoredPosition();
    // A resting box stops here; without this, gravity would make a new floor contact on every
    // step.
    if (m_Landed && m_Velocity == 0.f && p.y <= m_FloorY) return;
    m_Velocity -= kGravity * dt;
    p.y += m_Velocity * dt * m_UnitsPerMetre;
    if (p.y <= m_FloorY) {
        p.y = m_FloorY;
        // Bounce once a little, then rest; every touch is a contact for the open sequence.
        m_Velocity = m_Velocity < -1.f ? -m_Velocity * m_Bounce : 0.f;
        OnFloorContact();
    }
    rect->SetAnchoredPosition(p);
}

void LootBox::OnFloorContact() {
    ++m_ContactCount;
    m_Landed = true;
    if (m_BlockMultiCollision) return;
    m_BlockMultiCollision = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect("box_drop");
    StartRoutine(OpenSequence());
}

engine::Routine LootBox::OpenSequence() {
    co_await engine::WaitSeconds{1.f};
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect("box_open");
    // Without an animator no "LidOpen" event would arrive, so the open picture is set directly.
    if (engine::Animator* animator = m_Animator.Get())
        animator->SetTrigger("openAnim");
    else if (auto* image = Owner().GetComponent<engine::Image>())
        image->SetSprite(m_OpenSprite);
    co_await engine::WaitSeconds{1.f};
    EventManager::Instance().Broadcast("OPEN_LOOT_BOX", BoxedValue(Type));
    co_await engine::WaitSeconds{5.f};
    m_BlockMultiCollision = false;
}
