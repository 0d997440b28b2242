#pragma once
// What both rest-stage waypoints share: shown and armed when switched on, and hidden behind a
// smoke puff when the other one is chosen. The hero's trigger handling decides what a choice
// does; a waypoint only shows, hides and marks itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class WaypointObject : public engine::Component {
public:
    void OnCreated() override;
    void OnActivated() override;
    void OnRemoved() override;

    // A smoke copy 0.5 above the waypoint for 2 s; the visible parts shrink to nothing at once.
    void Disappear();

    template <class V>
    void Fields(V& v) {
        v("m_Parents", m_Parents);
        v("m_SmokePrefab", m_SmokePrefab);
        v("m_Scale", m_Scale);
        v("isUsable", isUsable);
    }

    std::vector<engine::Ref<engine::SceneObject>> m_Parents;
    engine::Ref<engine::SceneObject> m_SmokePrefab;
    float m_Scale = 1;
    bool isUsable = true;

protected:
    // The event that hides this waypoint (none for the bare base).
    virtual const char* HideEvent() const { return nullptr; }

private:
    std::string m_ListeningTo;
};
