#include "playerdata/MissionDatabaseManager.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "playerdata/MissionDatabase.h"
#include "tables/E_Mission.h"

void MissionDatabaseManager::OnCreated() {
    // Makes the service (and runs the once-only load) before anything counts.
    MissionDatabase::Instance();
}

void MissionDatabaseManager::StartUp() {
    MissionDatabase& db = MissionDatabase::Instance();
    db.ConsistDailyMission();
    std::vector<MissionRecord> achievements;
    for (E_Mission* m : db.AllAchievementList()) achievements.push_back(MissionDatabase::ToRecord(*m));
    std::vector<MissionRecord> daily = db.DailyMissionParsedList();
    RegisterMissionEvents(achievements);
    RegisterMissionEvents(daily);
    db.SyncUserLevelToLevelMission();
}

void MissionDatabaseManager::RegisterMissionEvents(const std::vector<MissionRecord>& missions) {
    for (const MissionRecord& m : missions) {
        for (const std::string& key : m.listenEvents) {
            auto& names = m_MissionsByEvent[key];
            if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
        }
    }
    EventManager& bus = EventManager::Instance();
    auto callback = [this](const std::string& eventId, const engine::AnyRef& target, const BoxedValue& param) {
        EventReceived(eventId, target, param);
    };
    for (auto& [key, names] : m_MissionsByEvent) bus.Listen(key, engine::AnyRef(this), callback);
    bus.Listen(MissionDatabase::kClearAllEvent, engine::AnyRef(this), callback);
}

void MissionDatabaseManager::OnRemoved() {
    EventManager& bus = EventManager::Instance();
    for (auto& [key, names] : m_MissionsByEvent) bus.Unlisten(key, engine::AnyRef(this));
    bus.Unlisten(MissionDatabase::kClearAllEvent, engine::AnyRef(this));
}

void MissionDatabaseManager::EventReceived(const std::string& eventId, const engine::AnyRef&, const BoxedValue& param) {
    int n = 1;
    if (!param.IsNone()) {
        // A counted key carries a count. Anything else is the sender's mistake; it must not
        // break the sender's own work (a purchase, a stage clear), so it is logged and skipped.
        if (!param.Is<int>()) {
            engine::Log::Error("MissionDatabaseManager - {0} carries {1}, not a count; not counted", eventId,
                               param.ToString());
            return;
        }
        n = param.AsInt();
    }
    auto it = m_MissionsByEvent.find(eventId);
    if (it == m_MissionsByEvent.end()) return;
    MissionDatabase& db = MissionDatabase::Instance();
    // A copy: counting never changes the map, but a listener elsewhere might rebuild it.
    std::vector<std::string> names = it->second;
    for (const std::string& name : names) {
        db.UpdateDailyMission(name, n);
        db.UpdateAchievement(name, n);
    }
}
