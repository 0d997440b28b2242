#pragma once
// The player's account: experience and level, gold, gems ("Ruby" in the operation names, `gem`
// in the table), card points, hearts, the three box counters and the stat points. Every setter
// writes the whole save file at once. The balance setters announce the new total on the event
// bus ("UPDATE_GOLD", "UPDATE_GEM", "UPDATE_CARDPOINT") before the save, unless the caller asks
// for a database-only change; spending always announces, and refuses (changing nothing) when
// the balance would fall below zero. Hearts, box counters and experience save without an event.
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "playerdata/Database.h"
#include "playerdata/UserLevelCurve.h"
#include "playerdata/UserStat.h"
#include "tables/E_UserInfo.h"

class UserInfoDatabase : public Database {
public:
    // The account row's id.
    static constexpr const char* kUserInfoId = "lZncV7xVj0eiJSLQQgrtMQ";

    // Made on first use; stored before Initialize runs.
    static UserInfoDatabase& Instance();

    // Base load, then the account's first row and its first stat row, then the level curve.
    void Initialize() override;

    engine::DbTable* DBTable() const;
    // The account row, looked up by its id once and kept (found again if it went away).
    E_UserInfo* UserInfo();

    // The stat points. Both spellings the callers use reach the same object.
    UserStat m_UserStat;
    UserStat& Stat();

    // ---- experience and level ----
    void GenerateExpTable() { m_Curve.GenerateExpTable(); }
    // The level of an experience total; at or past the level-100 threshold it pins the
    // account's experience there (saved) and answers 100.
    int CalculateLevel(int exp);
    int GetLevel();
    // The stored experience, pinned first.
    int GetExp();
    void SetExp(int exp);
    void AddExp(int exp);
    // Experience := the level-100 threshold (3267000), saved.
    void CeilingExp();
    // The total at which `level` (1 .. 101) starts; reads the table only.
    int CalculateExp(int level) const { return m_Curve.CalculateExp(level); }

    // ---- balances ----
    int GetGold();
    void SetGold(int gold, bool DBUpdateOnly = false);
    void AddGold(int gold, bool DBUpdateOnly = false);
    bool UseGold(int gold);

    int GetRuby();
    void SetRuby(int ruby, bool DBUpdateOnly = false);
    void AddRuby(int ruby, bool DBUpdateOnly = false);
    bool UseRuby(int ruby);

    int GetCardPoint();
    void SetCardPoint(int value, bool DBUpdateOnly = false);
    void AddCardPoint(int value, bool DBUpdateOnly = false);
    bool UseCardPoint(int value);

    // ---- counters (saved, no event) ----
    int GetHeart();
    void SetHeart(int value);
    int GetFreeBoxCount();
    void SetFreeBoxCount(int value);
    int GetSilverBoxCount();
    void SetSilverBoxCount(int value);
    int GetGoldBoxCount();
    void SetGoldBoxCount(int value);

    static constexpr int m_MaxLevel = UserLevelCurve::kMaxLevel;
    static constexpr int m_InitExp = UserLevelCurve::kInitExp;
    static constexpr int m_StepExp = UserLevelCurve::kStepExp;
    const UserLevelCurve& Curve() const { return m_Curve; }

    // Tests: forget the service, so the next Instance makes a new one.
    static void ResetForTests();

private:
    UserInfoDatabase() = default;
    void BindStat(E_UserInfo* account);
    enum class Balance { Gold, Gem, CardPoint };
    int GetBalance(Balance which);
    void SetBalance(Balance which, int value, bool DBUpdateOnly);
    void AddBalance(Balance which, int amount, bool DBUpdateOnly);
    bool UseBalance(Balance which, int amount);

    static std::unique_ptr<UserInfoDatabase> s_Instance;
    engine::Ref<E_UserInfo> m_UserInfoEntity;
    uint64_t m_BoundGeneration = 0;  // the in-memory database the stat row was found in
    UserLevelCurve m_Curve;
};
