#pragma once
// The rest stage's heal waypoint: walking into it once heals the hero and offers to revive
// every minion for an advert.
#include "engine/core/Component.h"

class WaypointContinue : public engine::ComponentT<WaypointContinue> {
public:
    bool isUsable = true;  // cleared once the hero has used it (or the other waypoint)

    template <class V>
    void Fields(V& v) {
        v("isUsable", isUsable);
    }
};
