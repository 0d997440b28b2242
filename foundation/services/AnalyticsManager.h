#pragma once
// Every analytics event of the game, sent through one facade so that no screen talks to the
// analytics, social or attribution services directly. Each event operation also writes one
// line to the crash-report log, so a crash report shows what the player did last.
#include <string>

#include "engine/services/Analytics.h"

class AnalyticsManager {
public:
    // Made and started on first use (the start-up scene touches it when it is created).
    static AnalyticsManager& Instance();

    void Login();
    void LoginFail();
    void EnterToStore();
    void FirstEnterStore();
    void FirstPurchase();
    void PurchaseAgain();
    void PurchaseGem(const std::string& type);
    void PurchaseBeginnerPack();
    void PurchaseRemoveAdsPack();
    void PurchaseWeaponPack1();
    void PurchaseWeaponPack2();
    void PurchaseWeaponPack3();
    void RecordAccumPurchaseCount(int count);
    void TutorialStart();
    void TutorialEnd();
    void LevelUp(int level);
    void StageEnter(int majorStage, bool isLegendMode);
    void StageClear(int majorStage, bool isLegendMode);
    void StageFail(int majorStage, int minorStage, bool isLegendMode);
    void StageClearInfo(int majorStage, int dps, int health, bool isLegendMode);
    void MissionClear(const std::string& name, const std::string& type, int max);
    void ShowRewardAds();
    void CompleteRewardAds();
    void RewardAdsType(const std::string& type);
    void ShopItemType(const std::string& type);
    void LogEvent(const std::string& key);
    // A line for the crash-report log (also used by the inventory, the cloud backup and battle).
    void CrashLog(const std::string& msg);

    // The social service's overlay hides the game (false) and shows it again (true).
    void OnHideGame(bool isGameShown);

    // The analytics service's application handle, once its start-up check succeeded.
    const std::string& app() const { return m_App; }

    // The build's attribution app token (12 lower-case letters and digits; not a secret).
    static constexpr const char* kAttributionAppToken = "stagewalker0";

    // Tests only: the next `Instance()` makes and starts a new facade.
    static void ResetForTests();

private:
    AnalyticsManager() = default;
    void Start();
    void Send(const std::string& name, const engine::AnalyticsParameters& parameters = {});
    static std::string StageName(const char* prefix, int majorStage, bool isLegendMode);

    std::string m_App;
};
