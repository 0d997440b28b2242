#pragma once
// The rest stage's card waypoint: walking into it once opens a card choice; choosing the heal
// waypoint hides it.
#include "battle/stage/WaypointObject.h"

class WaypointSelectCard : public engine::ComponentT<WaypointSelectCard, WaypointObject> {
protected:
    const char* HideEvent() const override { return "WAYPOINT_HIDE_SELECT_CARD"; }
};
