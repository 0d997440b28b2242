/*
 * Turns events, crash lines and attribution starts into JSON lines in two files, and offers a fake
 * that keeps them in memory. Callers get the three services from one process-wide slot, which
 * State fills with the file-writing object whenever it is empty. SetAll swaps all three together,
 * so they come from one owner.
 */
#include "engine/services/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
nlohmann::json ParametersJson(const AnalyticsParameters& parameters) {
    nlohmann::json out = nlohmann::json::object();
    // The visit keeps each value's own JSON type, number or string. When a name occurs twice, the
    // last value wins.
    for (auto& p : parameters) std::visit([&](auto& v) { out[p.name] = v; }, p.value);
    return out;
}
}  // namespace

std::string JsonLinesAnalytics::EventsPath() { return Files::DataPath("analytics.jsonl"); }
std::string JsonLinesAnalytics::CrashReportPath() { return Files::DataPath("crash_report.jsonl"); }

void JsonLinesAnalytics::Append(const std::string& service, const std::string& name, const AnalyticsParameters& parameters) {
    // Level 3 on "level_up" gives an object with "event", "parameters" {"level":3}, "service" and
    // "time". Line breaks inside strings are escaped, so one event stays on one line.
    nlohmann::json line = {{"time", Clock::UtcNow()}, {"service", service}, {"event", name}};
    if (!parameters.empty()) line["parameters"] = ParametersJson(parameters);
    // Invalid UTF-8 in a name is replaced rather than thrown on.
    Files::AppendLine(EventsPath(), line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::CheckDependencies(std::function<void(const std::string& status)> done) {
    if (done) done("");  // nothing to fetch or mend on the desktop
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    Append("analytics", name, parameters);
}

void JsonLinesAnalytics::CrashLog(const std::string& line) {
    nlohmann::json j = {{"time", Clock::UtcNow()}, {"line", line}};
    Files::AppendLine(CrashReportPath(), j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::Initialize(std::function<void()> done, std::function<void(bool)>) {
    // The desktop has no overlay that could hide the game, so the hide callback never runs.
    m_SocialStarted = true;
    if (done) done();
}

void JsonLinesAnalytics::ActivateApp() { Append("social", "activate_app", {}); }

void JsonLinesAnalytics::Start(const AttributionConfig& config) {
    // The parameter variant has no bool, so sendInBackground is written as 1 or 0. The app token
    // is left out of the line.
    Append("attribution", "start",
           {{"environment", config.environment}, {"logLevel", config.logLevel},
            {"sendInBackground", static_cast<int64_t>(config.sendInBackground)}});
}

// ---- fake ----

void FakeAnalytics::CheckDependencies(std::function<void(const std::string& status)> done) {
    if (holdDependencyCheck) {
        m_PendingChecks.push_back(std::move(done));
        return;
    }
    if (done) done(dependencyStatus);
}

void FakeAnalytics::AnswerDependencyCheck(const std::string& status) {
    // The list is emptied before the calls, so a callback that asks for another check queues it
    // for the next answer.
    auto pending = std::move(m_PendingChecks);
    m_PendingChecks.clear();
    for (auto& done : pending)
        if (done) done(status);
}

void FakeAnalytics::Initialize(std::function<void()> done, std::function<void(bool)> hide) {
    onHideGame = std::move(hide);
    // `done` runs even when the start is set to fail; the caller learns the outcome from
    // IsInitialized.
    socialInitialized = socialInitSucceeds;
    if (done) done();
}

std::vector<std::string> FakeAnalytics::Names(const std::string& service) const {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.service == service) out.push_back(e.name);
    return out;
}

// ---- the process's services ----

namespace {
struct Current {
    // Keeps the object behind the three raw pointers alive, whatever its type.
    std::shared_ptr<void> owner;
    IAnalyticsService* analytics = nullptr;
    ISocialService* social = nullptr;
    IAttributionService* attribution = nullptr;
};
Current& State() {
    static Current current;
    // After a Reset the next access builds a new desktop object, whose social service is not
    // initialized.
    if (!current.analytics) {
        auto desktop = std::make_shared<JsonLinesAnalytics>();
        current = {desktop, desktop.get(), desktop.get(), desktop.get()};
    }
    return current;
}
}  // namespace

IAnalyticsService& AnalyticsServices::Analytics() { return *State().analytics; }
ISocialService& AnalyticsServices::Social() { return *State().social; }
IAttributionService& AnalyticsServices::Attribution() { return *State().attribution; }

void AnalyticsServices::SetAll(std::shared_ptr<void> owner, IAnalyticsService* a, ISocialService* s, IAttributionService* t) {
    // Drops the previous owner, so references handed out earlier may no longer be used.
    State() = {std::move(owner), a, s, t};
}

}  // namespace engine
