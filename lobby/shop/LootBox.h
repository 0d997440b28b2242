#pragma once
// The box dropped into the opening screen. The canvas has no height for physics, so the box
// integrates its own fall each fixed step: gravity, the start push, and a small bounce on the floor.
// Its animator ("animators/loot_box.json") opens it on the trigger "openAnim"; the clip's events
// pop the lid and show the open picture.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "lobby/shop/ShopBoxType.h"

class LootBox : public engine::ComponentT<LootBox> {
public:
    static constexpr float kGravity = 9.81f;                       // m/s^2
    static constexpr float kPushForce = -250.f;                    // the start push, y of (0, -250, 0)
    static constexpr float kContactBlockSeconds = 7.f;             // 1 + 1 + 5 s of the open sequence

    void OnActivated() override;
    void PhysicsTick() override;
    // The first floor contact; later ones are ignored while the open sequence runs.
    void OnFloorContact();
    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;
    bool HasLanded() const { return m_Landed; }

    engine::Ref<engine::Animator> m_Animator;
    Shop::BoxType Type = Shop::BoxType::FREE;
    bool m_BlockMultiCollision = false;
    float m_UnitsPerMetre = 160.f;  // canvas units per metre
    float m_Mass = 1.f;
    float m_StartY = 700.f;         // anchored y the box starts from
    float m_FloorY = 0.f;           // anchored y of the floor
    float m_Bounce = 0.25f;         // share of the speed kept on a bounce
    std::string m_ClosedSprite, m_OpenSprite;
    int m_ContactCount = 0;

private:
    engine::Routine OpenSequence();
    float m_Velocity = 0.f;  // m/s, up positive
    bool m_Pushed = false;
    bool m_Landed = false;
};
