#pragma once
// Daily missions and achievements. Both live in the mission tables: the achievements (with
// the player's progress on them) under the "Achievement" group of `MissionAll`, the pool of
// daily candidates under "DailyCandidate", today's five daily missions in `MissionDaily`.
// Progress is counted from bus keys by `MissionDatabaseManager`; nothing here saves except the
// daily rebuild and the level sync (callers save after their edits).
#include <string>
#include <vector>

#include "playerdata/Database.h"
#include "playerdata/MissionRecord.h"

class E_MissionAll;
class E_Mission;
class E_MissionDaily;

class MissionDatabase : public Database {
public:
    static MissionDatabase& Instance();

    // The first `MissionAll` row named `name`, or none.
    E_MissionAll* GetAllMissionEntity(const std::string& name);

    // Every `MissionDaily` row in table order (a new list each call).
    std::vector<E_MissionDaily*> AllDailyMissionList();
    // Today's daily missions as detached records, in table order.
    std::vector<MissionRecord> DailyMissionParsedList();
    // The "Achievement" group's missions in table order (empty without the group).
    std::vector<E_Mission*> AllAchievementList();
    // One achievement per kind, in the order the kinds first appear: the lowest level not yet
    // received, or the highest level once all of the kind are received.
    std::vector<E_Mission*> FoldedAchievementList();
    std::vector<E_Mission*> AchievementList() { return FoldedAchievementList(); }

    // The first row with that name; throws std::invalid_argument
    // ("{0} 이름에 해당하는 도전과제 없음") when there is none.
    E_MissionDaily& FindDailyMission(const std::string& name);
    E_Mission& FindAchievement(const std::string& name);

    // Adds `additional` to the mission's value, pinned at its max, which completes it. A name
    // the list does not hold is ignored silently (counting tries both lists).
    void UpdateDailyMission(const std::string& name, int additional);
    void UpdateAchievement(const std::string& name, int additional);

    // A name without a row logs an error and changes nothing.
    void MarkDailyMissionComplete(const std::string& name);
    void MarkDailyMissionReceived(const std::string& name);
    void MarkAchievementComplete(const std::string& name);
    void MarkAchievementReceived(const std::string& name);

    // A daily mission, or else a shown (folded) achievement, is complete and not received.
    bool HasCompleteMission();

    // Once a day: replaces the daily rows with the clear-all mission and four shuffled
    // candidates, then saves. A second call on the same day changes nothing.
    void ConsistDailyMission();
    // The first daily row's name carries `today` (yyyyMMdd).
    bool IsCreatedOnToday(int today);
    // Appends the clear-all mission of today to `MissionDaily` with `max` = `missionCount`.
    void CreateEntityForFinishAllMission(int missionCount);

    // "REACH_LEVEL" achievements follow the player level; then saves.
    void SyncUserLevelToLevelMission();
    // The same for a given level: below `max` the value is the level, else `max` and complete.
    void SyncLevelMissions(int level);

    // The columns of a mission row (achievement or daily) as a detached record.
    static MissionRecord ToRecord(const E_Mission& row);
    static MissionRecord ToRecord(const E_MissionDaily& row);

    static constexpr const char* kAchievementGroup = "Achievement";
    static constexpr const char* kDailyCandidateGroup = "DailyCandidate";
    static constexpr const char* kClearAllEvent = "CLEAR_DAILY_MISSION";
    static constexpr int kDailyMissionCount = 4;

private:
    MissionDatabase() = default;
};
