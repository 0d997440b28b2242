#pragma once
// An optional add-on component of a fighter (the bosses carry one). The actor finds it on its
// own object at start and drives it: Initialize at start, Release at death, Pause with the
// actor's pause. Hit and HitGround are the add-on's own answers to the clip events.
class IActorExtenstion {
public:
    virtual ~IActorExtenstion() = default;
    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void Pause(bool value) = 0;
    virtual void Hit() = 0;
    virtual void HitGround() = 0;
};
