#pragma once
// The charge: a ground marker from the fighter to the first wall ahead, then a run moved by the
// animation (the agent is off meanwhile) until a wall, an obstacle, the door or the hero's death
// stops it. The owner may hang its own start and end reactions on it (a run sound).
#include <functional>

#include "battle/actors/AISpecialAttack.h"

class SprintAttack : public AISpecialAttack {
public:
    static constexpr float kMarkerWidth = 0.9f;

    std::unique_ptr<AISpecialAttack> CloneInstance() const override { return std::make_unique<SprintAttack>(); }
    void Initialize(engine::SceneObject* actorTransform) override;
    bool IsAvailable(Actor* target) override;
    using AISpecialAttack::Attack;
    void Attack(Actor* target) override;
    void Stop(bool withSound) override;
    void ShowAttackRange() override;
    bool StopsOnWallTrigger() const override { return true; }

    std::function<void()> attackStartCallback;
    std::function<void()> attackEndCallback;
    engine::Ref<Actor> m_ParentActor;

private:
    void EnableOwnerAgent(bool enabled);
};
