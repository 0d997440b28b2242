/*
 * Schedules local notifications with localized texts and a delay in seconds. The heart and
 * long-absence reminders go through ScheduleStored, which cancels the previous one and saves the
 * new id under a settings key; other notifications are scheduled without keeping an id. On the
 * desktop, due notifications are routed to ServiceToast.
 */
#include "foundation/services/NotificationManager.h"

#include <memory>

#include "engine/platform/Clock.h"
#include "engine/platform/Settings.h"
#include "foundation/LocalizationManager.h"
#include "foundation/services/ServiceToast.h"

namespace {
std::unique_ptr<NotificationManager>& Slot() {
    static std::unique_ptr<NotificationManager> instance;
    return instance;
}
}  // namespace

NotificationManager& NotificationManager::Instance() {
    if (!Slot()) Slot().reset(new NotificationManager());
    return *Slot();
}

void NotificationManager::ResetForTests() { Slot().reset(); }

NotificationManager::NotificationManager() {
    engine::Notifications::Get().RegisterKinds(engine::NotificationBadge | engine::NotificationSound |
                                               engine::NotificationAlert);
    // On the desktop a notification that falls due while the game runs shows as a toast.
    if (auto* desktop = engine::Notifications::Desktop()) {
        // The handler captures nothing, so it does not depend on the lifetime of this facade.
        desktop->SetDueHandler([](const engine::LocalNotification& n) {
            // A notification without a title shows its body alone, with no blank first line;
            // otherwise the title stands on its own line above the body.
            ServiceToast::Show(n.title.empty() ? n.alertBody : n.title + "\n" + n.alertBody, 3.f);
        });
    }
}

engine::LocalNotification NotificationManager::CreateNotification(const std::string& t, const std::string& d,
                                                                  int seconds) const {
    engine::LocalNotification n;
    n.title = t;  // the content title, or the action button's label where the platform has one
    n.alertBody = d;
    // The delay becomes an absolute UTC time here, so it counts from creation: 604800 means seven
    // days from now.
    n.fireTimeUtc = engine::Clock::UtcNow() + seconds;
    n.repeats = false;
    return n;
}

// Fills the public fields first, because the CreateNotification overload without arguments reads
// them. Each call overwrites the previous values. The id returned by Schedule is dropped, so
// Cancel cannot reach this notification.
void NotificationManager::RegisterLocalNoti(const std::string& titleKey, const std::string& descKey, int seconds) {
    auto& loc = LocalizationManager::Instance();
    title = loc.LocalizedText(titleKey);
    description = loc.LocalizedText(descKey);
    fireAfterSec = seconds;
    engine::Notifications::Get().Schedule(CreateNotification());
}

// Does nothing when no id was ever stored or the stored one is empty. Since the id is kept, a
// repeated cancel passes the same id to the service again.
void NotificationManager::Cancel(const std::string& settingKey) {
    if (!engine::Settings::HasKey(settingKey)) return;
    std::string id = engine::Settings::GetString(settingKey);
    if (!id.empty()) engine::Notifications::Get().Cancel(id);  // the stored id stays in place
}

void NotificationManager::ScheduleStored(const std::string& settingKey, const std::string& titleKey,
                                         const std::string& descKey, int seconds) {
    // The old notification must be cancelled before its id is overwritten below; in the other
    // order the id would be lost and both would fire.
    Cancel(settingKey);
    auto& loc = LocalizationManager::Instance();
    std::string id =
        engine::Notifications::Get().Schedule(CreateNotification(loc.LocalizedText(titleKey), loc.LocalizedText(descKey), seconds));
    engine::Settings::SetString(settingKey, id);
}

void NotificationManager::ScheduleHeartNotification(int afterSecondForFinishAll) {
    ScheduleStored(heartNotiKey, "UI_MAIN_HEART_READY_TITLE", "UI_MAIN_HEART_READY_DESCRIPTION", afterSecondForFinishAll);
}

void NotificationManager::ScheduleLongTimeNoSeeNotification() {
    // Calling this again moves the reminder to a full seven days from the new call.
    ScheduleStored(ltnsNotiKey, "UI_MAIN_LTNS_TITLE", "UI_MAIN_LTNS_DESCRIPTION", kLongTimeNoSeeSeconds);
}

void NotificationManager::CancelHeartNotification() { Cancel(heartNotiKey); }
void NotificationManager::CancelLongTimeNoSeeNotification() { Cancel(ltnsNotiKey); }
