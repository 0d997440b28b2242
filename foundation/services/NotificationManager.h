#pragma once
// Schedules and cancels the game's local notifications: hearts ready, long time no see, box
// ready. The ids of the hearts-ready and long-time-no-see notifications are kept in the stored
// settings, so a new one replaces the old one also across restarts.
#include <string>

#include "engine/services/LocalNotifications.h"

class NotificationManager {
public:
    // Made on first use; registers the notification kinds with the device.
    static NotificationManager& Instance();

    // Localizes both keys and schedules a notification `fireAfterSec` seconds ahead (the box
    // timers; its id is not kept).
    void RegisterLocalNoti(const std::string& titleKey, const std::string& descKey, int fireAfterSec);
    void ScheduleHeartNotification(int afterSecondForFinishAll);
    void ScheduleLongTimeNoSeeNotification();
    void CancelHeartNotification();
    void CancelLongTimeNoSeeNotification();

    engine::LocalNotification CreateNotification(const std::string& title, const std::string& description,
                                                 int fireAfterSec) const;
    engine::LocalNotification CreateNotification() const { return CreateNotification(title, description, fireAfterSec); }

    std::string title;
    std::string description;
    int fireAfterSec = 0;
    const std::string heartNotiKey = "HEART_NOTI_KEY";
    const std::string ltnsNotiKey = "LTNS_NOTI_KEY";

    static constexpr int kLongTimeNoSeeSeconds = 604800;  // 7 days

    // Tests only: the next `Instance()` makes a new facade.
    static void ResetForTests();

private:
    NotificationManager();
    void Cancel(const std::string& settingKey);
    void ScheduleStored(const std::string& settingKey, const std::string& titleKey, const std::string& descKey,
                        int seconds);
};
