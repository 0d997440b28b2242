/*
 * Forwards end-of-run requests to the actor or stage manager when one exists; without one, pausing
 * and failure reports do nothing, while leaving falls back to a scene broadcast.
 */
#include "battle/hud/RunEnd.h"

#include "battle/actors/ActorManager.h"
#include "battle/stage/StageManager.h"
#include "foundation/EventManager.h"

namespace RunEnd {
void PauseAllActors(bool pause) {
    if (ActorManager* manager = ActorManager::Instance()) manager->PauseAll(pause);
}
void NotifyFailed() {
    if (StageManager* stage = StageManager::Instance()) stage->NotifyFailed();
}
void LoadMain() {
    if (StageManager* stage = StageManager::Instance()) stage->LoadMain();
    else EventManager::Instance().Broadcast("LOAD_SCENE", "1.Main");  // no driver: straight away
}
}  // namespace RunEnd
