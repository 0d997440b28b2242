#pragma once
// The rest stage's card waypoint: walking into it once opens a card choice.
#include "engine/core/Component.h"

class WaypointSelectCard : public engine::ComponentT<WaypointSelectCard> {
public:
    bool isUsable = true;  // cleared once the hero has used it (or the other waypoint)

    template <class V>
    void Fields(V& v) {
        v("isUsable", isUsable);
    }
};
