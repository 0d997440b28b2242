#pragma once
// The analytics service (events with parameters, and its crash-report log), the social service
// and the attribution service. On the desktop they are `JsonLinesAnalytics`: every event and
// crash-report line is appended as one JSON object per line to files in the data folder
// ("analytics.jsonl", "crash_report.jsonl"). No network traffic, ever.
//
// Game code reaches them through `AnalyticsServices::Analytics()`, `Social()` and
// `Attribution()`; tests put a `FakeAnalytics` (all three at once) there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The standard events and parameters the services know by themselves.
namespace AnalyticsNames {
inline constexpr const char* TutorialBegin = "tutorial_begin";
inline constexpr const char* TutorialComplete = "tutorial_complete";
inline constexpr const char* LevelUp = "level_up";
inline constexpr const char* ParameterLevel = "level";
// The social service's own.
inline constexpr const char* SocialLevelAchieved = "achieved_level";
inline constexpr const char* SocialParameterLevel = "level";
}  // namespace AnalyticsNames

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Checks (and mends) what the service needs; the answer may come later, and from another
    // thread on some platforms: "" is success, anything else names the failed status.
    virtual void CheckDependencies(std::function<void(const std::string& status)> done) = 0;
    // The service's default application handle (valid after a successful check).
    virtual std::string DefaultAppName() const = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters = {}) = 0;
    virtual void CrashLog(const std::string& line) = 0;
};

class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual bool IsInitialized() const = 0;
    // `onHideGame(isGameShown)` runs when the service's overlay hides the game and shows it again.
    virtual void Initialize(std::function<void()> done, std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogSocialEvent(const std::string& name, const AnalyticsParameters& parameters = {}) = 0;
};

struct AttributionConfig {
    std::string appToken;     // 12 lower-case letters and digits
    std::string environment;  // "production" or "sandbox"
    std::string logLevel;     // "info", ...
    bool sendInBackground = true;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void Start(const AttributionConfig& config) = 0;
};

// The desktop stand-in for all three services.
class JsonLinesAnalytics : public IAnalyticsService, public ISocialService, public IAttributionService {
public:
    static std::string EventsPath();       // <data folder>/analytics.jsonl
    static std::string CrashReportPath();  // <data folder>/crash_report.jsonl

    void CheckDependencies(std::function<void(const std::string& status)> done) override;
    std::string DefaultAppName() const override { return "[DEFAULT]"; }
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters = {}) override;
    void CrashLog(const std::string& line) override;

    bool IsInitialized() const override { return m_SocialStarted; }
    void Initialize(std::function<void()> done, std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override;
    void LogSocialEvent(const std::string& name, const AnalyticsParameters& parameters = {}) override {
        Append("social", name, parameters);
    }

    void Start(const AttributionConfig& config) override;

private:
    void Append(const std::string& service, const std::string& name, const AnalyticsParameters& parameters);
    bool m_SocialStarted = false;
};

// Records what the game sent; the dependency check answers with `dependencyStatus` at once
// unless `holdDependencyCheck` (then `AnswerDependencyCheck`).
class FakeAnalytics : public IAnalyticsService, public ISocialService, public IAttributionService {
public:
    struct Event {
        std::string service;  // "analytics" or "social"
        std::string name;
        AnalyticsParameters parameters;
    };

    void CheckDependencies(std::function<void(const std::string& status)> done) override;
    std::string DefaultAppName() const override { return "fake-app"; }
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters = {}) override {
        events.push_back({"analytics", name, parameters});
    }
    void CrashLog(const std::string& line) override { crashLines.push_back(line); }

    bool IsInitialized() const override { return socialInitialized; }
    void Initialize(std::function<void()> done, std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override { ++activations; }
    void LogSocialEvent(const std::string& name, const AnalyticsParameters& parameters = {}) override {
        events.push_back({"social", name, parameters});
    }

    void Start(const AttributionConfig& config) override { attribution.push_back(config); }

    void AnswerDependencyCheck(const std::string& status);
    // Names of the analytics (or social) events, in order.
    std::vector<std::string> Names(const std::string& service = "analytics") const;

    std::string dependencyStatus;  // "" = success
    bool holdDependencyCheck = false;
    bool socialInitialized = false;
    bool socialInitSucceeds = true;
    int activations = 0;
    std::vector<Event> events;
    std::vector<std::string> crashLines;
    std::vector<AttributionConfig> attribution;
    std::function<void(bool)> onHideGame;

private:
    std::vector<std::function<void(const std::string&)>> m_PendingChecks;
};

class AnalyticsServices {
public:
    static IAnalyticsService& Analytics();
    static ISocialService& Social();
    static IAttributionService& Attribution();
    // Replaces all three with one object serving them; none puts the desktop stand-in back.
    template <class T>
    static void Set(std::shared_ptr<T> services) {
        SetAll(services, services.get(), services.get(), services.get());
    }
    static void Reset() { SetAll(nullptr, nullptr, nullptr, nullptr); }

private:
    static void SetAll(std::shared_ptr<void> owner, IAnalyticsService* a, ISocialService* s, IAttributionService* t);
};

}  // namespace engine
