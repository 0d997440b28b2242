#include "engine/services/LocalNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

std::string DesktopNotifications::FilePath() { return Files::DataPath("notifications.json"); }

void DesktopNotifications::EnsureLoaded() const {
    if (m_Loaded) return;
    m_Loaded = true;
    auto text = Files::ReadText(FilePath());
    if (!text) return;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("scheduled") || !j["scheduled"].is_array()) {
        Log::Warning("Notifications - {0} is damaged; the scheduled notifications are forgotten", FilePath());
        return;
    }
    m_NextId = j.value("nextId", int64_t{1});
    const double now = Clock::UtcNow();
    bool dropped = false;
    for (auto& n : j["scheduled"]) {
        if (!n.is_object()) continue;
        LocalNotification ln;
        ln.id = n.value("id", std::string());
        ln.title = n.value("title", std::string());
        ln.alertBody = n.value("alertBody", std::string());
        ln.fireTimeUtc = n.value("fireTimeUtc", 0.0);
        ln.repeats = n.value("repeats", false);
        if (ln.id.empty()) continue;
        if (ln.fireTimeUtc <= now) {
            Log::Info("Notifications - \"{0}\" fell due while the game was closed", ln.title);
            dropped = true;
            continue;
        }
        m_Scheduled.push_back(std::move(ln));
    }
    if (dropped) Persist();
}

void DesktopNotifications::Persist() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& n : m_Scheduled) {
        list.push_back({{"id", n.id}, {"title", n.title}, {"alertBody", n.alertBody},
                        {"fireTimeUtc", n.fireTimeUtc}, {"repeats", n.repeats}});
    }
    nlohmann::json j = {{"nextId", m_NextId}, {"scheduled", list}};
    if (!Files::WriteAtomic(FilePath(), j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)))
        Log::Error("Notifications - cannot write {0}", FilePath());
}

void DesktopNotifications::RegisterKinds(int kinds) { m_Kinds |= kinds; }

std::string DesktopNotifications::Schedule(const LocalNotification& notification) {
    EnsureLoaded();
    LocalNotification n = notification;
    n.id = std::to_string(m_NextId++);
    m_Scheduled.push_back(n);
    Persist();
    return n.id;
}

void DesktopNotifications::Cancel(const std::string& id) {
    EnsureLoaded();
    auto before = m_Scheduled.size();
    std::erase_if(m_Scheduled, [&](const LocalNotification& n) { return n.id == id; });
    if (m_Scheduled.size() != before) Persist();
}

std::vector<LocalNotification> DesktopNotifications::Scheduled() const {
    EnsureLoaded();
    return m_Scheduled;
}

void DesktopNotifications::CheckDue(double nowUtc) {
    EnsureLoaded();
    std::vector<LocalNotification> due;
    for (auto& n : m_Scheduled)
        if (n.fireTimeUtc <= nowUtc) due.push_back(n);
    if (due.empty()) return;
    std::erase_if(m_Scheduled, [&](const LocalNotification& n) { return n.fireTimeUtc <= nowUtc; });
    Persist();
    for (auto& n : due) {
        Log::Info("Notifications - \"{0}\": {1}", n.title, n.alertBody);
        if (m_OnDue) m_OnDue(n);
    }
}

// ---- fake ----

std::string FakeNotifications::Schedule(const LocalNotification& notification) {
    LocalNotification n = notification;
    n.id = std::to_string(nextId++);
    scheduled.push_back(n);
    return n.id;
}

void FakeNotifications::Cancel(const std::string& id) {
    cancelled.push_back(id);
    std::erase_if(scheduled, [&](const LocalNotification& n) { return n.id == id; });
}

// ---- the process's service ----

namespace {
std::shared_ptr<ILocalNotifications>& Current() {
    static std::shared_ptr<ILocalNotifications> service;
    if (!service) service = std::make_shared<DesktopNotifications>();
    return service;
}
}  // namespace

ILocalNotifications& Notifications::Get() { return *Current(); }
void Notifications::Set(std::shared_ptr<ILocalNotifications> service) { Current() = std::move(service); }
DesktopNotifications* Notifications::Desktop() { return dynamic_cast<DesktopNotifications*>(Current().get()); }

}  // namespace engine
