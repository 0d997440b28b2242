#pragma once
// The one steering aid a scripted hero needs to clear a stage: walk the navigation mesh toward
// the nearest living enemy, stand still (so the hero shoots) once it is in reach on a straight
// line, and with no enemy left walk through the open door. The finger is lifted while the
// canvas covers the stick (a card choice, a dialog) and picked up again when it is free.
#include <functional>

#include "app/ScenarioSteps.h"

namespace app {

// One frame of steering. `until` ends the step (the finger lifted first); the step's "frames"
// (3600 unless given) bound it.
StepState Steer(StepContext& c, const std::function<bool(StepContext&)>& until, const std::string& untilText);

}  // namespace app
