#pragma once
// Counts mission progress from the event bus. Placed in every scene whose broadcasts missions
// count (the battle scene for battle keys, the lobby for the shop and equipment screens). At
// start it rebuilds the daily missions when the day changed, listens to every key some mission
// names, and brings the level achievements up to the player level.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/EventManager.h"
#include "playerdata/MissionRecord.h"

class MissionDatabaseManager : public engine::ComponentT<MissionDatabaseManager> {
public:
    void OnCreated() override;
    void StartUp() override;
    void OnRemoved() override;

    // Adds each mission's name under each key it listens to (once per key), then listens to
    // every key of the map and to "CLEAR_DAILY_MISSION". The bus ignores a key this component
    // already listens to, so a second call adds only the new keys.
    void RegisterMissionEvents(const std::vector<MissionRecord>& missions);
    // One broadcast: no payload counts 1, an int payload its value, into every mission listed
    // under the key, daily and achievement alike. Nothing is saved here.
    void EventReceived(const std::string& eventId, const engine::AnyRef& target, const BoxedValue& param);

    const std::map<std::string, std::vector<std::string>>& MissionsByEvent() const { return m_MissionsByEvent; }

    template <class V>
    void Fields(V&) {}

private:
    std::map<std::string, std::vector<std::string>> m_MissionsByEvent;
};
