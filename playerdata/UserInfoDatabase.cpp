/*
 * Keeps the account row and its stat row bound to the database in memory and runs account reads
 * and writes through them. Operations on the account start at UserInfo(), which checks both rows
 * again; a change to a column ends in SaveLater. Balance calls funnel into GetBalance and
 * SetBalance, where the event is also sent. Level questions go to the curve, and a total at the
 * ceiling is written back to the account, so GetLevel and GetExp can save too.
 */
#include "playerdata/UserInfoDatabase.h"

#include <cstdint>
#include <limits>

#include "engine/db/EntityId.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"
#include "foundation/EventManager.h"
#include "tables/E_stat.h"

std::unique_ptr<UserInfoDatabase> UserInfoDatabase::s_Instance;

UserInfoDatabase& UserInfoDatabase::Instance() {
    if (!s_Instance) {
        // Stored before Initialize, so a use of Instance inside it finds this same service.
        s_Instance.reset(new UserInfoDatabase());
        s_Instance->Initialize();
    }
    return *s_Instance;
}

// Destroys the service, so references taken earlier from Instance() or Stat() are no longer valid.
void UserInfoDatabase::ResetForTests() { s_Instance.reset(); }

void UserInfoDatabase::Initialize() {
    Database::Initialize();
    // The first row is a provisional binding: UserInfo() later looks the account up by its fixed
    // id and rebinds the stat points if they belong to another row. A null row is passed on as
    // well, which leaves m_UserStat without a row.
    E_UserInfo* first = E_UserInfo::GetEntity(0);
    if (!first) engine::Log::Error("UserInfoDatabase::Initialize - the UserInfo table has no row");
    BindStat(first);
    GenerateExpTable();
}

void UserInfoDatabase::BindStat(E_UserInfo* account) {
    // Recorded before the early return, so an account without a stat row is not bound again on
    // each later UserInfo() call.
    m_BoundGeneration = engine::TableDatabase::InstanceGeneration();
    std::vector<E_stat*>* stats = account ? account->f_stat() : nullptr;
    if (!stats || stats->empty()) {
        if (account) engine::Log::Error("UserInfoDatabase - the account row has no stat row");
        m_UserStat = UserStat();
        return;
    }
    // The new UserStat starts with 0 points, so callers need Load after a rebind; points added but
    // not saved are gone.
    m_UserStat = UserStat(stats->front());
}

engine::DbTable* UserInfoDatabase::DBTable() const {
    return engine::TableDatabase::Instance().TableByName("UserInfo");
}

E_UserInfo* UserInfoDatabase::UserInfo() {
    const uint64_t generation = engine::TableDatabase::InstanceGeneration();
    E_UserInfo* row = m_UserInfoEntity.Get();
    E_stat* stat = m_UserStat.StatRow();
    const bool statGone = stat && stat->IsDeleted();
    if (row && !row->IsDeleted() && generation == m_BoundGeneration && !statGone) return row;
    // Only a lost account row or a new database needs the lookup; if just the stat row was
    // deleted, the kept account row is still good.
    if (!row || row->IsDeleted() || generation != m_BoundGeneration) {
        row = E_UserInfo::GetEntity(engine::EntityId::FromText(kUserInfoId));
        if (!row) {
            engine::Log::Error("UserInfoDatabase - no account row {0}", kUserInfoId);
            return nullptr;
        }
    }
    // The database in memory was replaced (tests), or a restored copy replaced the stat row:
    // the stat points follow the account.
    if (generation != m_BoundGeneration || statGone || (stat && stat->f_UserInfo() != row)) BindStat(row);
    m_UserInfoEntity = row;
    return row;
}

UserStat& UserInfoDatabase::Stat() {
    // Called for its effect: it rebinds m_UserStat when needed, which reading the field directly
    // does not do.
    UserInfo();
    return m_UserStat;
}

// ---- experience and level ----

int UserInfoDatabase::CalculateLevel(int exp) {
    const int level = m_Curve.LevelBelowCeiling(exp);
    if (level > 0) return level;
    // A level of 0 means the threshold is reached: 3266999 gives level 99, while 3267000 comes
    // here. The pin goes to the stored account, even when `exp` was some other number.
    CeilingExp();
    return m_MaxLevel;
}

int UserInfoDatabase::GetLevel() {
    E_UserInfo* row = UserInfo();
    return CalculateLevel(row ? row->f_exp() : 0);
}

int UserInfoDatabase::GetExp() {
    E_UserInfo* row = UserInfo();
    if (!row) return 0;
    // Only the pinning matters here, so the level is dropped and the column is read again below: a
    // stored 3300000 is returned as 3267000.
    CalculateLevel(row->f_exp());
    return row->f_exp();
}

void UserInfoDatabase::SetExp(int exp) {
    E_UserInfo* row = UserInfo();
    if (!row) return;
    row->f_exp(exp);
    SaveLater();
}

namespace {
// Sums are taken in 64 bits and held at the column's limits, so a huge grant can never wrap a
// balance round to a negative one.
int ClampedSum(int64_t value) {
    // With 2147483000 stored, a grant of 1000 gives 2147484000, which is held at 2147483647.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(value);
}
}  // namespace

void UserInfoDatabase::AddExp(int exp) {
    E_UserInfo* row = UserInfo();
    if (!row) return;
    SetExp(ClampedSum(int64_t{row->f_exp()} + exp));
}

void UserInfoDatabase::CeilingExp() { SetExp(m_Curve.CeilingExp()); }

// ---- balances ----

namespace {
// The order of the names must match the Balance enum: Gold, Gem, CardPoint. The parameter is an
// int because that enum is private to the class.
const char* EventOf(int which) {
    static const char* kEvents[] = {"UPDATE_GOLD", "UPDATE_GEM", "UPDATE_CARDPOINT"};
    return kEvents[which];
}
}  // namespace

int UserInfoDatabase::GetBalance(Balance which) {
    E_UserInfo* row = UserInfo();
    if (!row) return 0;
    switch (which) {
        case Balance::Gold: return row->f_gold();
        case Balance::Gem: return row->f_gem();
        case Balance::CardPoint: return row->f_cardPoint();
    }
    return 0;
}

void UserInfoDatabase::SetBalance(Balance which, int value, bool DBUpdateOnly) {
    E_UserInfo* row = UserInfo();
    if (!row) return;
    switch (which) {
        case Balance::Gold: row->f_gold(value); break;
        case Balance::Gem: row->f_gem(value); break;
        case Balance::CardPoint: row->f_cardPoint(value); break;
    }
    // Listeners run before the save and read the new balance.
    if (!DBUpdateOnly) EventManager::Instance().Broadcast(EventOf(static_cast<int>(which)), BoxedValue(value));
    SaveLater();
}

void UserInfoDatabase::AddBalance(Balance which, int amount, bool DBUpdateOnly) {
    SetBalance(which, ClampedSum(int64_t{GetBalance(which)} + amount), DBUpdateOnly);
}

bool UserInfoDatabase::UseBalance(Balance which, int amount) {
    // A negative spend would be a grant through the back door: refused, nothing changes.
    if (amount < 0) {
        engine::Log::Warning("UserInfoDatabase - a spend of {0} is refused", amount);
        return false;
    }
    // Without an account GetBalance reads 0, and a spend of 0 would then pass as paid.
    if (!UserInfo()) return false;
    const int64_t left = int64_t{GetBalance(which)} - amount;
    // Spending the whole balance is allowed: 100 from 100 leaves 0, while 101 gives -1 and is
    // refused.
    if (left < 0) return false;
    SetBalance(which, ClampedSum(left), false);
    return true;
}

int UserInfoDatabase::GetGold() { return GetBalance(Balance::Gold); }
void UserInfoDatabase::SetGold(int gold, bool DBUpdateOnly) { SetBalance(Balance::Gold, gold, DBUpdateOnly); }
void UserInfoDatabase::AddGold(int gold, bool DBUpdateOnly) { AddBalance(Balance::Gold, gold, DBUpdateOnly); }
bool UserInfoDatabase::UseGold(int gold) { return UseBalance(Balance::Gold, gold); }

int UserInfoDatabase::GetRuby() { return GetBalance(Balance::Gem); }
void UserInfoDatabase::SetRuby(int ruby, bool DBUpdateOnly) { SetBalance(Balance::Gem, ruby, DBUpdateOnly); }
void UserInfoDatabase::AddRuby(int ruby, bool DBUpdateOnly) { AddBalance(Balance::Gem, ruby, DBUpdateOnly); }
bool UserInfoDatabase::UseRuby(int ruby) { return UseBalance(Balance::Gem, ruby); }

int UserInfoDatabase::GetCardPoint() { return GetBalance(Balance::CardPoint); }
void UserInfoDatabase::SetCardPoint(int value, bool DBUpdateOnly) { SetBalance(Balance::CardPoint, value, DBUpdateOnly); }
void UserInfoDatabase::AddCardPoint(int value, bool DBUpdateOnly) { AddBalance(Balance::CardPoint, value, DBUpdateOnly); }
bool UserInfoDatabase::UseCardPoint(int value) { return UseBalance(Balance::CardPoint, value); }

// ---- counters ----

#define USERINFO_COUNTER(Getter, Setter, column)      \
    int UserInfoDatabase::Getter() {                  \
        E_UserInfo* row = UserInfo();                 \
        return row ? row->column() : 0;               \
    }                                                 \
    void UserInfoDatabase::Setter(int value) {        \
        E_UserInfo* row = UserInfo();                 \
        if (!row) return;                             \
        row->column(value);                           \
        SaveLater();                                  \
    }

// Each line expands to a getter that reads 0 without an account row and a setter that stores the
// value as given, then asks for a save.
USERINFO_COUNTER(GetHeart, SetHeart, f_heart)
USERINFO_COUNTER(GetFreeBoxCount, SetFreeBoxCount, f_freeboxCount)
USERINFO_COUNTER(GetSilverBoxCount, SetSilverBoxCount, f_silverBoxCount)
USERINFO_COUNTER(GetGoldBoxCount, SetGoldBoxCount, f_goldBoxCount)

#undef USERINFO_COUNTER
