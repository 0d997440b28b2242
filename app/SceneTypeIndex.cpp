/*
 * Brings the five per-type component lists up to date from one scene and hands out the single
 * shared set, built on the first call.
 */
#include "app/SceneTypeIndex.h"

#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardSelectionViewController.h"
#include "engine/input/Joystick.h"

namespace app {

void SceneLookups::Update(const engine::Scene& scene) {
    actors.Update(scene);
    heroes.Update(scene);
    sticks.Update(scene);
    decks.Update(scene);
    cardChoices.Update(scene);
}

SceneLookups& Lookups() {
    static SceneLookups lookups;
    return lookups;
}

}  // namespace app
