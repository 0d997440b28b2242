#include "playerdata/MissionDatabase.h"

#include <algorithm>
#include <stdexcept>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "foundation/LinqExtensions.h"
#include "foundation/ListExtension.h"
#include "foundation/TimeUtil.h"
#include "playerdata/RowCells.h"
#include "tables/RowFactories.h"
#include "tables/E_Mission.h"
#include "tables/E_MissionAll.h"
#include "tables/E_MissionDaily.h"

// The account service is built on its own; until it is part of the build the level
// achievements stay where they are.
#if __has_include("playerdata/UserInfoDatabase.h")
#include "playerdata/UserInfoDatabase.h"
#define MISSIONS_HAVE_ACCOUNT 1
#endif

using namespace RowCells;

namespace {
const char* const kNotFound = "{0} 이름에 해당하는 도전과제 없음";

engine::DbTable* TableNamed(const char* name) {
    engine::DbTable* table = engine::TableDatabase::Instance().TableByName(name);
    if (!table) engine::Log::Error("MissionDatabase - the database has no table {0}", name);
    return table;
}

template <class Row>
Row* FirstNamed(const std::vector<Row*>& rows, const std::string& name) {
    for (Row* r : rows)
        if (r && r->Name() == name) return r;
    return nullptr;
}

// Adds and pins at max; reaching max completes.
void Advance(engine::DbEntity& row, int additional) {
    const int max = GetInt(row, "max");
    const int value = GetInt(row, "value") + additional;
    if (value >= max) {
        SetInt(row, "value", max);
        SetBool(row, "isComplete", true);
    } else {
        SetInt(row, "value", value);
    }
}

std::vector<E_Mission*> MissionsOf(E_MissionAll& group) {
    std::vector<E_Mission*> out;
    const auto& column = Column<engine::NestedColumn>(group, "Mission");
    if (const engine::NestedRows* rows = column.Get(group.RowIndex()))
        for (engine::DbEntity* row : *rows) out.push_back(engine::EntityCast<E_Mission>(row));
    return out;
}

E_MissionDaily& NewDailyRow(const std::string& name) {
    engine::DbTable* table = TableNamed("MissionDaily");
    if (!table) throw engine::DbError("no MissionDaily table");
    E_MissionDaily* row = engine::EntityCast<E_MissionDaily>(table->NewRow());
    row->SetName(name);
    return *row;
}
}  // namespace

MissionRecord MissionDatabase::ToRecord(const engine::DbEntity& row) {
    MissionRecord r;
    r.name = row.Name();
    r.type = GetText(row, "type");
    if (row.Table().FindColumn("level")) r.level = GetInt(row, "level");
    r.titleKey = GetText(row, "titleKey");
    r.value = GetInt(row, "value");
    r.max = GetInt(row, "max");
    r.reward = GetTexts(row, "reward");
    r.isComplete = GetBool(row, "isComplete");
    r.isReceived = GetBool(row, "isReceived");
    r.listenEvents = GetTexts(row, "listenEvents");
    return r;
}

MissionDatabase& MissionDatabase::Instance() {
    tables::EnsureRowFactories();  // rows this service makes are of their row classes
    static MissionDatabase* s_Instance = nullptr;
    if (!s_Instance) {
        // Stored before Initialize, so a use of Instance inside it finds this one.
        s_Instance = new MissionDatabase();
        s_Instance->Initialize();
    }
    return *s_Instance;
}

E_MissionAll* MissionDatabase::GetAllMissionEntity(const std::string& name) {
    engine::DbTable* table = TableNamed("MissionAll");
    return table ? engine::EntityCast<E_MissionAll>(table->RowByName(name)) : nullptr;
}

std::vector<E_MissionDaily*> MissionDatabase::AllDailyMissionList() {
    std::vector<E_MissionDaily*> out;
    if (engine::DbTable* table = TableNamed("MissionDaily"))
        for (engine::DbEntity* row : table->Rows()) out.push_back(engine::EntityCast<E_MissionDaily>(row));
    return out;
}

std::vector<MissionRecord> MissionDatabase::DailyMissionParsedList() {
    std::vector<MissionRecord> out;
    for (E_MissionDaily* row : AllDailyMissionList()) out.push_back(ToRecord(*row));
    return out;
}

std::vector<E_Mission*> MissionDatabase::AllAchievementList() {
    E_MissionAll* group = GetAllMissionEntity(kAchievementGroup);
    if (!group) return {};
    return MissionsOf(*group);
}

std::vector<E_Mission*> MissionDatabase::FoldedAchievementList() {
    std::vector<E_Mission*> all = AllAchievementList();
    std::vector<std::string> kinds;
    for (E_Mission* m : all) {
        std::string kind = GetText(*m, "type");
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }

    std::vector<E_Mission*> folded;
    for (const std::string& kind : kinds) {
        std::vector<E_Mission*> ofKind, open;
        for (E_Mission* m : all) {
            if (GetText(*m, "type") != kind) continue;
            ofKind.push_back(m);
            if (!GetBool(*m, "isReceived")) open.push_back(m);
        }
        auto level = [](E_Mission* m) { return GetInt(*m, "level"); };
        folded.push_back(open.empty() ? LinqExtensions::MaxBy(ofKind, level) : LinqExtensions::MinBy(open, level));
    }
    return folded;
}

E_MissionDaily& MissionDatabase::FindDailyMission(const std::string& name) {
    E_MissionDaily* row = FirstNamed(AllDailyMissionList(), name);
    if (!row) throw std::invalid_argument(engine::Format(kNotFound, name));
    return *row;
}

E_Mission& MissionDatabase::FindAchievement(const std::string& name) {
    E_Mission* row = FirstNamed(AllAchievementList(), name);
    if (!row) throw std::invalid_argument(engine::Format(kNotFound, name));
    return *row;
}

void MissionDatabase::UpdateDailyMission(const std::string& name, int additional) {
    if (E_MissionDaily* row = FirstNamed(AllDailyMissionList(), name)) Advance(*row, additional);
}

void MissionDatabase::UpdateAchievement(const std::string& name, int additional) {
    if (E_Mission* row = FirstNamed(AllAchievementList(), name)) Advance(*row, additional);
}

void MissionDatabase::MarkDailyMissionComplete(const std::string& name) {
    if (E_MissionDaily* row = FirstNamed(AllDailyMissionList(), name)) SetBool(*row, "isComplete", true);
    else engine::Log::Error(kNotFound, name);
}

void MissionDatabase::MarkDailyMissionReceived(const std::string& name) {
    if (E_MissionDaily* row = FirstNamed(AllDailyMissionList(), name)) SetBool(*row, "isReceived", true);
    else engine::Log::Error(kNotFound, name);
}

void MissionDatabase::MarkAchievementComplete(const std::string& name) {
    if (E_Mission* row = FirstNamed(AllAchievementList(), name)) SetBool(*row, "isComplete", true);
    else engine::Log::Error(kNotFound, name);
}

void MissionDatabase::MarkAchievementReceived(const std::string& name) {
    if (E_Mission* row = FirstNamed(AllAchievementList(), name)) SetBool(*row, "isReceived", true);
    else engine::Log::Error(kNotFound, name);
}

bool MissionDatabase::HasCompleteMission() {
    for (E_MissionDaily* row : AllDailyMissionList())
        if (GetBool(*row, "isComplete") && !GetBool(*row, "isReceived")) return true;
    for (E_Mission* row : FoldedAchievementList())
        if (GetBool(*row, "isComplete") && !GetBool(*row, "isReceived")) return true;
    return false;
}

bool MissionDatabase::IsCreatedOnToday(int today) {
    std::vector<E_MissionDaily*> rows = AllDailyMissionList();
    if (rows.empty()) return false;
    return rows.front()->Name().find(std::to_string(today)) != std::string::npos;
}

void MissionDatabase::CreateEntityForFinishAllMission(int missionCount) {
    E_MissionDaily& row = NewDailyRow("MissionClearAll_" + std::to_string(TimeUtil::Today()));
    SetText(row, "type", "MISSION");
    SetText(row, "titleKey", "MISSION_MISSION");
    SetInt(row, "max", missionCount);
    SetTexts(row, "reward", {"gem_3", "gold_20000", "weapon_0"});
    SetTexts(row, "listenEvents", {kClearAllEvent});
}

void MissionDatabase::ConsistDailyMission() {
    const int today = TimeUtil::Today();
    if (!AllDailyMissionList().empty() && IsCreatedOnToday(today)) return;

    // Check the pool before anything is deleted: a short pool keeps yesterday's missions
    // instead of leaving a half-built day behind.
    E_MissionAll* pool = GetAllMissionEntity(kDailyCandidateGroup);
    std::vector<E_Mission*> candidates = pool ? MissionsOf(*pool) : std::vector<E_Mission*>{};
    if (static_cast<int>(candidates.size()) < kDailyMissionCount) {
        engine::Log::Error("MissionDatabase - \"{0}\" holds {1} missions; {2} are drawn each day", kDailyCandidateGroup,
                           static_cast<int>(candidates.size()), kDailyMissionCount);
        return;
    }

    engine::DbTable* daily = TableNamed("MissionDaily");
    if (!daily) return;
    daily->DeleteAll();
    CreateEntityForFinishAllMission(kDailyMissionCount);
    ListExtension::Shuffle(candidates);
    for (int i = 0; i < kDailyMissionCount; ++i) {
        const E_Mission& from = *candidates[static_cast<size_t>(i)];
        E_MissionDaily& row = NewDailyRow("Mission_" + std::to_string(today) + "_" + std::to_string(i));
        SetText(row, "type", GetText(from, "type"));
        SetText(row, "titleKey", GetText(from, "titleKey"));
        SetInt(row, "max", GetInt(from, "max"));
        SetTexts(row, "reward", GetTexts(from, "reward"));
        SetTexts(row, "listenEvents", GetTexts(from, "listenEvents"));
    }
    Save();
}

void MissionDatabase::SyncUserLevelToLevelMission() {
#ifdef MISSIONS_HAVE_ACCOUNT
    SyncLevelMissions(UserInfoDatabase::Instance().GetLevel());
#else
    engine::Log::Warning("MissionDatabase - no account service; the level achievements are not synced");
#endif
}

void MissionDatabase::SyncLevelMissions(int level) {
    for (E_Mission* m : AllAchievementList()) {
        if (GetText(*m, "type") != "REACH_LEVEL") continue;
        const int max = GetInt(*m, "max");
        if (level < max) {
            SetInt(*m, "value", level);
        } else {
            SetInt(*m, "value", max);
            SetBool(*m, "isComplete", true);
        }
    }
    Save();
}
