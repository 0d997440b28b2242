#include "battle/actors/PlayerActor.h"

#include "engine/core/Engine.h"

PlayerActor* PlayerActor::Instance() {
    if (!s_Instance) s_Instance = engine::FindObjectOfType<PlayerActor>();
    return s_Instance.Get();
}

void PlayerActor::OnRemoved() {
    if (s_Instance.Get() == this) s_Instance.Reset();
}
