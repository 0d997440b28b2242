#pragma once
// The goblin: hidden for a while, it comes out of a smoke puff and only then starts to fight.
#include "battle/actors/ActorStateBehaviours.h"
#include "battle/enemies/EnemyActor.h"

class EnemyGoblinActor : public engine::ComponentT<EnemyGoblinActor, EnemyActor>, public IAppearable {
public:
    static constexpr float kAppearDelay = 3.f;

    void StartUp() override;
    void Tick() override;
    void AfterAppear() override { _blockUpdate = false; }
    void SetVisiable(bool visible);

    bool _blockUpdate = true;
};
