/*
 * Keeps scheduled notifications in memory and mirrors them to a JSON file. The list is read on
 * first use, and later changes to it write the whole file again. A per-frame check moves entries
 * whose time has come out of the list and passes them to the due handler. The process reaches its
 * service through one lazily created shared pointer, which a fake can replace.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

std::string DesktopNotifications::FilePath() { return Files::DataPath("notifications.json"); }

// Const because reading calls such as `Scheduled` also trigger the load; the members it fills are
// mutable for that reason.
void DesktopNotifications::EnsureLoaded() const {
    if (m_Loaded) return;
    // Set before the read, so a missing or damaged file is tried once and not again on each call.
    m_Loaded = true;
    auto text = Files::ReadText(FilePath());
    if (!text) return;
    // With exceptions switched off, malformed text yields a discarded value, which fails the
    // `is_object` test below.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("scheduled") || !j["scheduled"].is_array()) {
        Log::Warning("Notifications - {0} is damaged; the scheduled notifications are forgotten", FilePath());
        return;
    }
    // The file may have been edited or damaged: take each field only when it has its own kind,
    // and keep ids unique and below the next one handed out.
    constexpr int64_t kIdLimit = int64_t{1} << 62;
    // A missing key gives a null value here, which passes neither number test, so the counter
    // stays at 1.
    const auto& next = j["nextId"];
    m_NextId = 1;
    // Unsigned values are compared as unsigned first: one above the int64 range would otherwise
    // turn negative in the conversion.
    if (next.is_number_unsigned() ? next.get<uint64_t>() < uint64_t(kIdLimit)
                                  : next.is_number_integer() && next.get<int64_t>() > 0 && next.get<int64_t>() < kIdLimit)
        m_NextId = next.get<int64_t>();
    // Gives a pointer into the parsed document, valid only while `j` lives, or null when the field
    // is absent or not text.
    auto textOf = [](const nlohmann::json& n, const char* key) -> const std::string* {
        auto it = n.find(key);
        return it != n.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    const double now = Clock::UtcNow();
    bool dropped = false;
    for (auto& n : j["scheduled"]) {
        if (!n.is_object()) continue;
        const std::string* id = textOf(n, "id");
        auto fire = n.find("fireTimeUtc");
        auto repeats = n.find("repeats");
        if (!id || id->empty() || fire == n.end() || !fire->is_number() ||
            (repeats != n.end() && !repeats->is_boolean())) {
            Log::Warning("Notifications - an entry of {0} is damaged and forgotten", FilePath());
            dropped = true;
            continue;
        }
        // The first entry with an id wins. A repeat is skipped without setting `dropped`, so it
        // alone causes no rewrite.
        if (std::any_of(m_Scheduled.begin(), m_Scheduled.end(), [&](const LocalNotification& s) { return s.id == *id; }))
            continue;
        LocalNotification ln;
        ln.id = *id;
        if (const std::string* t = textOf(n, "title")) ln.title = *t;
        if (const std::string* b = textOf(n, "alertBody")) ln.alertBody = *b;
        ln.fireTimeUtc = fire->get<double>();
        ln.repeats = repeats != n.end() && repeats->get<bool>();
        if (ln.fireTimeUtc <= now) {
            Log::Info("Notifications - \"{0}\" fell due while the game was closed", ln.title);
            dropped = true;
            continue;
        }
        // Ids are handed out as numbers; the next one must not repeat a kept one.
        int64_t number = 0;
        // The whole id must be a number to count: with the counter at 5, "12" moves it to 13,
        // while "12a" leaves it alone. The upper limit keeps the addition from overflowing.
        auto [end, ec] = std::from_chars(ln.id.data(), ln.id.data() + ln.id.size(), number);
        if (ec == std::errc() && end == ln.id.data() + ln.id.size() && number >= m_NextId && number < kIdLimit)
            m_NextId = number + 1;
        m_Scheduled.push_back(std::move(ln));
    }
    // Saves the shortened list now, so dropped entries are not met and logged again at the next
    // start.
    if (dropped) Persist();
}

void DesktopNotifications::Persist() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& n : m_Scheduled) {
        list.push_back({{"id", n.id}, {"title", n.title}, {"alertBody", n.alertBody},
                        {"fireTimeUtc", n.fireTimeUtc}, {"repeats", n.repeats}});
    }
    nlohmann::json j = {{"nextId", m_NextId}, {"scheduled", list}};
    // The `replace` handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw on such a title or body.
    if (!Files::WriteAtomic(FilePath(), j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)))
        Log::Error("Notifications - cannot write {0}", FilePath());
}

// Kinds accumulate over calls: 1 and then 4 leaves 5.
void DesktopNotifications::RegisterKinds(int kinds) { m_Kinds |= kinds; }

// Any id the caller filled in is overwritten. The counter is saved with the list, so a restart
// continues the numbering.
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
    // An unknown id changes nothing and so costs no file write.
    if (m_Scheduled.size() != before) Persist();
}

std::vector<LocalNotification> DesktopNotifications::Scheduled() const {
    EnsureLoaded();
    return m_Scheduled;
}

// An entry is due when its time equals `nowUtc` as well as when it has passed.
void DesktopNotifications::CheckDue(double nowUtc) {
    EnsureLoaded();
    std::vector<LocalNotification> due;
    for (auto& n : m_Scheduled)
        if (n.fireTimeUtc <= nowUtc) due.push_back(n);
    if (due.empty()) return;
    // Entries leave the list and the file before any handler runs. The loop below walks its own
    // copy, so a handler may schedule or cancel without invalidating it.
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
    // Records every request, including those for ids that were never scheduled.
    cancelled.push_back(id);
    std::erase_if(scheduled, [&](const LocalNotification& n) { return n.id == id; });
}

// ---- the process's service ----

namespace {
// Returns the pointer itself by reference so that `Set` can assign to it. After a null is set, the
// next access creates a new desktop service.
std::shared_ptr<ILocalNotifications>& Current() {
    static std::shared_ptr<ILocalNotifications> service;
    if (!service) service = std::make_shared<DesktopNotifications>();
    return service;
}
}  // namespace

// Fetch the reference again after `Set`, since the replaced service may be destroyed by then.
ILocalNotifications& Notifications::Get() { return *Current(); }
void Notifications::Set(std::shared_ptr<ILocalNotifications> service) { Current() = std::move(service); }
// Null while the current service is of another type, such as a fake.
DesktopNotifications* Notifications::Desktop() { return dynamic_cast<DesktopNotifications*>(Current().get()); }

}  // namespace engine
