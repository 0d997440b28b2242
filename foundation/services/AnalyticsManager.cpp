/*
 * Turns game actions into named events and passes them to the analytics, social and attribution
 * services. Event methods build a name and parameters and hand them to Send, which logs the event
 * and then writes it as a text line to the crash log; some also send a social event themselves.
 * The single facade is created on first use, and Start must run once before the services are
 * ready. Other services reach the crash log through a handler installed at that moment.
 */
#include "foundation/services/AnalyticsManager.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "foundation/ScreenNotices.h"

using engine::AnalyticsNames::ParameterLevel;
using engine::AnalyticsServices;
using Params = engine::AnalyticsParameters;

namespace {
// Holds the facade in a function-local static, which is built on the first call, so use from
// another file's static initialiser does not depend on initialisation order.
std::unique_ptr<AnalyticsManager>& Slot() {
    static std::unique_ptr<AnalyticsManager> instance;
    return instance;
}

// Flattens an event into one line of name=value pairs separated by spaces. StageFail(3, 2, false)
// gives "EventFailedStage_3 minorStage=2"; an event without parameters gives just its name.
std::string CrashLine(const std::string& name, const Params& parameters) {
    std::string line = name;
    for (auto& p : parameters) {
        line += " " + p.name + "=";
        // The parameter value is a variant, and the lambda is compiled for each of its types. The
        // constexpr test discards the to_string branch for strings, for which no overload exists.
        std::visit([&](auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) line += v;
            else line += std::to_string(v);
        }, p.value);
    }
    return line;
}
}  // namespace

AnalyticsManager& AnalyticsManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new AnalyticsManager());  // stored before it starts, so a use during the start finds it
        // Start runs inside this first call, and callbacks it registers may come back to
        // Instance(). They find the filled slot and do not start a second facade.
        slot->Start();
        // Services without a view of their own write their crash-report lines through here.
        ScreenNotices::SetCrashLogHandler([](const std::string& line) { AnalyticsManager::Instance().CrashLog(line); });
    }
    return *slot;
}

void AnalyticsManager::ResetForTests() {
    // The handler goes first because it calls Instance(): a crash line arriving after the reset
    // would otherwise create and start a new facade.
    ScreenNotices::SetCrashLogHandler(nullptr);
    Slot().reset();
}

void AnalyticsManager::Start() {
    // The check may answer on another thread on some platforms: it only stores the handle or
    // writes the error line.
    AnalyticsServices::Analytics().CheckDependencies([this](const std::string& status) {
        // An empty status means success. Until then, and after a failure, app() returns an empty
        // string.
        if (status.empty()) {
            m_App = AnalyticsServices::Analytics().DefaultAppName();
        } else {
            engine::Log::Error("Could not resolve all analytics dependencies: {0}", status);
        }
    });

    auto& social = AnalyticsServices::Social();
    // Activation needs an initialised social service. If it is already up, it is activated at
    // once; otherwise activation waits for the completion callback, which tests the state again
    // because initialisation can fail.
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        social.Initialize(
            [] {
                auto& s = AnalyticsServices::Social();
                if (s.IsInitialized()) s.ActivateApp();
                else engine::Log::Warning("Failed to Initialize the social service");
            },
            [](bool isGameShown) { AnalyticsManager::Instance().OnHideGame(isGameShown); });
    }

    engine::AttributionConfig config;
    config.appToken = kAttributionAppToken;
    config.environment = "production";
    config.logLevel = "info";
    config.sendInBackground = true;
    AnalyticsServices::Attribution().Start(config);
}

// Game time stands still while the overlay covers the game: scale 0 when hidden, 1 when shown
// again.
void AnalyticsManager::OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.f : 0.f); }

// Common path of the event methods. Sending an event around it would leave that event out of the
// crash log.
void AnalyticsManager::Send(const std::string& name, const Params& parameters) {
    AnalyticsServices::Analytics().LogEvent(name, parameters);
    AnalyticsServices::Analytics().CrashLog(CrashLine(name, parameters));
}

// Builds the stage event name with the stage number inside it, so each stage and mode has its own
// event: prefix "EventStageEnter_", stage 3 in legend mode gives "EventStageEnter_3_L", in normal
// mode "EventStageEnter_3".
std::string AnalyticsManager::StageName(const char* prefix, int majorStage, bool isLegendMode) {
    return prefix + std::to_string(majorStage) + (isLegendMode ? "_L" : "");
}

void AnalyticsManager::Login() { Send("login_success"); }
void AnalyticsManager::LoginFail() { Send("login_fail"); }
void AnalyticsManager::EnterToStore() { Send("EventEnterStore"); }
void AnalyticsManager::FirstEnterStore() { Send("EventIAPEnterStoreFirst"); }
void AnalyticsManager::FirstPurchase() { Send("EventIAPPurchaseFirst"); }
void AnalyticsManager::PurchaseAgain() { Send("EventIAPPurchaseRetention"); }
void AnalyticsManager::PurchaseGem(const std::string& type) { Send("EventIAPBuyGem_" + type); }
void AnalyticsManager::PurchaseBeginnerPack() { Send("EventIAPBuyBeginnerPack"); }
void AnalyticsManager::PurchaseRemoveAdsPack() { Send("EventIAPBuyRemoveAdsPack"); }
void AnalyticsManager::PurchaseWeaponPack1() { Send("EventIAPBuyWeaponPack1"); }
void AnalyticsManager::PurchaseWeaponPack2() { Send("EventIAPBuyWeaponPack2"); }
void AnalyticsManager::PurchaseWeaponPack3() { Send("EventIAPBuyWeaponPack3"); }
// Integer parameters are widened to int64_t explicitly, since brace initialisation would otherwise
// leave the choice of variant type to conversion.
void AnalyticsManager::RecordAccumPurchaseCount(int count) { Send("EventIAPPurchaseCount", {{"Count", int64_t{count}}}); }
void AnalyticsManager::TutorialStart() { Send(engine::AnalyticsNames::TutorialBegin); }
void AnalyticsManager::TutorialEnd() { Send(engine::AnalyticsNames::TutorialComplete); }

void AnalyticsManager::LevelUp(int level) {
    Send(engine::AnalyticsNames::LevelUp, {{ParameterLevel, int64_t{level}}});
    AnalyticsServices::Social().LogSocialEvent("Level Up", {{"level", int64_t{level}}});
}

// The social event carries the stage as a plain number, so legend stages are shifted by 100: stage
// 3 is sent as 3 normally and as 103 in legend mode. The two ranges stay apart as long as normal
// stage numbers are below 100.
void AnalyticsManager::StageEnter(int majorStage, bool isLegendMode) {
    std::string name = StageName("EventStageEnter_", majorStage, isLegendMode);
    Send(name);
    AnalyticsServices::Social().LogSocialEvent(
        name, {{engine::AnalyticsNames::SocialParameterLevel, int64_t{majorStage + (isLegendMode ? 100 : 0)}}});
}

// The social side uses one shared event name for all stages, so the level parameter, with the same
// shift of 100, is what tells them apart there.
void AnalyticsManager::StageClear(int majorStage, bool isLegendMode) {
    Send(StageName("EventStageClear_", majorStage, isLegendMode));
    AnalyticsServices::Social().LogSocialEvent(
        engine::AnalyticsNames::SocialLevelAchieved,
        {{engine::AnalyticsNames::SocialParameterLevel, int64_t{majorStage + (isLegendMode ? 100 : 0)}}});
}

// The minor stage travels as a parameter and not in the name, so failures within one major stage
// share an event. Nothing goes to the social service.
void AnalyticsManager::StageFail(int majorStage, int minorStage, bool isLegendMode) {
    Send(StageName("EventFailedStage_", majorStage, isLegendMode), {{"minorStage", int64_t{minorStage}}});
}

void AnalyticsManager::StageClearInfo(int majorStage, int dps, int health, bool isLegendMode) {
    std::string name = StageName("EventStageClearInfo_", majorStage, isLegendMode);
    Params params = {{"DPS", int64_t{dps}}, {"Health", int64_t{health}}};
    Send(name, params);
    AnalyticsServices::Social().LogSocialEvent(name, params);
}

void AnalyticsManager::MissionClear(const std::string& name, const std::string& type, int max) {
    Send("mission_clear", {{"name", name}, {"type", type}, {"value", int64_t{max}}});
}

void AnalyticsManager::ShowRewardAds() { Send("show_reward_ads_start"); }
void AnalyticsManager::CompleteRewardAds() { Send("show_reward_ads_finish"); }
void AnalyticsManager::RewardAdsType(const std::string& type) { Send("reward_ads_type", {{"Type", type}}); }
void AnalyticsManager::ShopItemType(const std::string& type) { Send("shop_item_type", {{"Type", type}}); }

// Sends a caller-chosen name to both analytics and the social service, without parameters.
void AnalyticsManager::LogEvent(const std::string& key) {
    Send(key);
    AnalyticsServices::Social().LogSocialEvent(key);
}

// Writes the line alone; no analytics event is logged.
void AnalyticsManager::CrashLog(const std::string& msg) { AnalyticsServices::Analytics().CrashLog(msg); }
