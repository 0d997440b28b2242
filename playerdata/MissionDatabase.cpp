/*
 * Reads and edits missions directly in their table rows. The list methods hand out row pointers,
 * and the lookups, updates and marks go through those lists, so an edit lands on the row at once;
 * the record methods give detached copies instead. When the first daily row is not from today,
 * ConsistDailyMission replaces the daily rows with a new draw from the candidate pool, so it has
 * to run before today's missions are read or counted. Edits by name request no save, while the
 * daily rebuild and the level sync do.
 */
#include "playerdata/MissionDatabase.h"

#include <algorithm>
#include <stdexcept>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "foundation/LinqExtensions.h"
#include "foundation/ListExtension.h"
#include "foundation/TimeUtil.h"
#include "playerdata/UserInfoDatabase.h"
#include "tables/RowFactories.h"
#include "tables/E_Mission.h"
#include "tables/E_MissionAll.h"
#include "tables/E_MissionDaily.h"

namespace {
const char* const kNotFound = "{0} 이름에 해당하는 도전과제 없음";

// Logs a missing table and returns null, which the list methods turn into an empty result and
// NewDailyRow into an exception.
engine::DbTable* TableNamed(const char* name) {
    engine::DbTable* table = engine::TableDatabase::Instance().TableByName(name);
    if (!table) engine::Log::Error("MissionDatabase - the database has no table {0}", name);
    return table;
}

// A linear scan that passes over null entries. When two rows share a name, the earlier one wins,
// so names must be unique for an edit to reach the intended row.
template <class Row>
Row* FirstNamed(const std::vector<Row*>& rows, const std::string& name) {
    for (Row* r : rows)
        if (r && r->Name() == name) return r;
    return nullptr;
}

// Adds and pins at max; reaching max completes.
template <class Row>
void Advance(Row& row, int additional) {
    // With max 10 and value 8, adding 5 gives 13, which is stored as 10 and completes the mission;
    // adding 1 stores 9. The complete flag is only ever set here, so a later negative count would
    // lower the value but leave the mission complete.
    const int max = row.f_max();
    const int value = row.f_value() + additional;
    if (value >= max) {
        row.f_value(max);
        row.f_isComplete(true);
    } else {
        row.f_value(value);
    }
}

std::string Text(const engine::OptText& text) { return text.value_or(std::string()); }
std::vector<std::string> Texts(const engine::TextList& list) { return list ? *list : std::vector<std::string>{}; }

// A copy of the group's nested list (the row's own list is refilled by every read).
std::vector<E_Mission*> MissionsOf(E_MissionAll& group) {
    // Only the pointers are copied, so edits made through them still reach the same rows.
    std::vector<E_Mission*>* rows = group.f_Mission();
    return rows ? *rows : std::vector<E_Mission*>{};
}

template <class Row>
MissionRecord RecordOf(const Row& row) {
    MissionRecord r;
    r.name = row.Name();
    r.type = Text(row.f_type());
    // Decided at compile time for each row class: one without a level column still compiles and
    // leaves the record's level at its default.
    if constexpr (requires { row.f_level(); }) r.level = row.f_level();
    r.titleKey = Text(row.f_titleKey());
    r.value = row.f_value();
    r.max = row.f_max();
    r.reward = Texts(row.f_reward());
    r.isComplete = row.f_isComplete();
    r.isReceived = row.f_isReceived();
    r.listenEvents = Texts(row.f_listenEvents());
    return r;
}

// Returns a reference, so a missing table has to throw. ConsistDailyMission looks the table up
// itself before deleting anything, which keeps this throw from interrupting a rebuild.
E_MissionDaily& NewDailyRow(const std::string& name) {
    engine::DbTable* table = TableNamed("MissionDaily");
    if (!table) throw engine::DbError("no MissionDaily table");
    E_MissionDaily* row = engine::EntityCast<E_MissionDaily>(table->NewRow());
    row->SetName(name);
    return *row;
}
}  // namespace

MissionRecord MissionDatabase::ToRecord(const E_Mission& row) { return RecordOf(row); }
MissionRecord MissionDatabase::ToRecord(const E_MissionDaily& row) { return RecordOf(row); }

MissionDatabase& MissionDatabase::Instance() {
    tables::EnsureRowFactories();  // rows this service makes are of their row classes
    // A pointer rather than a static object, because re-entering the initializer of a function's
    // static from inside Initialize would be undefined behaviour.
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
    for (E_MissionDaily* row : AllDailyMissionList()) out.push_back(RecordOf(*row));
    return out;
}

std::vector<E_Mission*> MissionDatabase::AllAchievementList() {
    E_MissionAll* group = GetAllMissionEntity(kAchievementGroup);
    if (!group) return {};
    return MissionsOf(*group);
}

std::vector<E_Mission*> MissionDatabase::FoldedAchievementList() {
    std::vector<E_Mission*> all = AllAchievementList();
    // The kinds are gathered first to fix the output order by first appearance; the second pass
    // then picks one mission for each kind.
    std::vector<std::string> kinds;
    for (E_Mission* m : all) {
        std::string kind = Text(m->f_type());
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }

    std::vector<E_Mission*> folded;
    for (const std::string& kind : kinds) {
        std::vector<E_Mission*> ofKind, open;
        for (E_Mission* m : all) {
            if (Text(m->f_type()) != kind) continue;
            ofKind.push_back(m);
            // Open means not received, whether or not it is complete, so a finished level stays on
            // show until its reward is taken.
            if (!m->f_isReceived()) open.push_back(m);
        }
        auto level = [](E_Mission* m) { return m->f_level(); };
        // With level 1 received and levels 2 and 3 open, level 2 is chosen; with all three
        // received, level 3. Each kind was taken from a row of the same list, so ofKind always has
        // at least one entry for MaxBy.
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

// The mark methods write just the flag. The value stays where it was, even below max.
void MissionDatabase::MarkDailyMissionComplete(const std::string& name) {
    if (E_MissionDaily* row = FirstNamed(AllDailyMissionList(), name)) row->f_isComplete(true);
    else engine::Log::Error(kNotFound, name);
}

void MissionDatabase::MarkDailyMissionReceived(const std::string& name) {
    if (E_MissionDaily* row = FirstNamed(AllDailyMissionList(), name)) row->f_isReceived(true);
    else engine::Log::Error(kNotFound, name);
}

void MissionDatabase::MarkAchievementComplete(const std::string& name) {
    if (E_Mission* row = FirstNamed(AllAchievementList(), name)) row->f_isComplete(true);
    else engine::Log::Error(kNotFound, name);
}

void MissionDatabase::MarkAchievementReceived(const std::string& name) {
    if (E_Mission* row = FirstNamed(AllAchievementList(), name)) row->f_isReceived(true);
    else engine::Log::Error(kNotFound, name);
}

bool MissionDatabase::HasCompleteMission() {
    for (E_MissionDaily* row : AllDailyMissionList())
        if (row->f_isComplete() && !row->f_isReceived()) return true;
    // The folded list means a complete level does not count while a lower level of its kind is
    // still unreceived.
    for (E_Mission* row : FoldedAchievementList())
        if (row->f_isComplete() && !row->f_isReceived()) return true;
    return false;
}

bool MissionDatabase::IsCreatedOnToday(int today) {
    std::vector<E_MissionDaily*> rows = AllDailyMissionList();
    if (rows.empty()) return false;
    // Looking at the front row is enough, because a rebuild deletes all the rows and names each
    // new one with the same day.
    return rows.front()->Name().find(std::to_string(today)) != std::string::npos;
}

void MissionDatabase::CreateEntityForFinishAllMission(int missionCount) {
    E_MissionDaily& row = NewDailyRow("MissionClearAll_" + std::to_string(TimeUtil::Today()));
    row.f_type("MISSION");
    row.f_titleKey("MISSION_MISSION");
    // The mission counts clear events up to this number: from 0 with a count of 4, the fourth
    // event carrying 1 completes it.
    row.f_max(missionCount);
    row.f_reward(engine::MakeTextList({"gem_3", "gold_20000", "weapon_0"}));
    row.f_listenEvents(engine::MakeTextList({kClearAllEvent}));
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
    // Created ahead of the drawn missions, so the clear-all mission comes first in table order.
    CreateEntityForFinishAllMission(kDailyMissionCount);
    // The shuffle works on the copied list and leaves the pool's own order alone. Taking the first
    // entries afterwards draws at random without using one entry twice.
    ListExtension::Shuffle(candidates);
    for (int i = 0; i < kDailyMissionCount; ++i) {
        const E_Mission& from = *candidates[static_cast<size_t>(i)];
        // The index keeps names distinct within a day, with suffixes 0 to 3 for four missions, as
        // lookups by name need. The candidate's value and flags are not copied, so no progress
        // comes over from the pool.
        E_MissionDaily& row = NewDailyRow("Mission_" + std::to_string(today) + "_" + std::to_string(i));
        row.f_type(from.f_type());
        row.f_titleKey(from.f_titleKey());
        row.f_max(from.f_max());
        // Lists of the new row's own, so editing one mission never edits another.
        row.f_reward(engine::MakeTextList(Texts(from.f_reward())));
        row.f_listenEvents(engine::MakeTextList(Texts(from.f_listenEvents())));
    }
    // Requested once the whole set is built, so the early returns above ask for no save.
    SaveLater();
}

void MissionDatabase::SyncUserLevelToLevelMission() { SyncLevelMissions(UserInfoDatabase::Instance().GetLevel()); }

void MissionDatabase::SyncLevelMissions(int level) {
    for (E_Mission* m : AllAchievementList()) {
        if (Text(m->f_type()) != "REACH_LEVEL") continue;
        // At level 7, a mission with max 10 gets value 7, and one with max 5 gets value 5 and
        // completes. The value is overwritten rather than added to, so unlike Advance this can be
        // repeated with the same level without counting twice.
        if (level < m->f_max()) {
            m->f_value(level);
        } else {
            m->f_value(m->f_max());
            m->f_isComplete(true);
        }
    }
    SaveLater();
}
