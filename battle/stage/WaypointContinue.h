#pragma once
// The rest stage's heal waypoint: walking into it once heals the hero and offers to revive
// every minion for an advert; choosing the card waypoint hides it.
#include "battle/stage/WaypointObject.h"

class WaypointContinue : public engine::ComponentT<WaypointContinue, WaypointObject> {
protected:
    const char* HideEvent() const override { return "WAYPOINT_HIDE_HEAL"; }
};
