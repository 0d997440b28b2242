#include "battle/hud/RunEnd.h"

#include "battle/actors/ActorManager.h"
#include "foundation/EventManager.h"

namespace RunEnd {
void PauseAllActors(bool pause) {
    if (ActorManager* manager = ActorManager::Instance()) manager->PauseAll(pause);
}
void NotifyFailed() {}
void LoadMain() { EventManager::Instance().Broadcast("LOAD_SCENE", "1.Main"); }
}  // namespace RunEnd
