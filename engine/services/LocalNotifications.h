#pragma once
// Local notifications: kinds registered once, notifications scheduled for a time and cancelled
// by id. On the desktop `DesktopNotifications` keeps the scheduled ones in
// "<data folder>/notifications.json" (so they survive a restart, as the device's would) and,
// while the game runs, hands each one that falls due to the due handler (the game shows it as a
// toast). One that fell due while the game was closed is dropped at the next start, as a
// notification the player has already seen would be.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum NotificationKinds : int { NotificationBadge = 1, NotificationSound = 2, NotificationAlert = 4 };

struct LocalNotification {
    std::string id;          // given by the service when scheduled
    std::string title;       // content title / action button label
    std::string alertBody;   // the text
    double fireTimeUtc = 0;  // seconds since 1970 (UTC)
    bool repeats = false;
    std::map<std::string, std::string> userData;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void RegisterKinds(int kinds) = 0;
    // Returns the new notification's id.
    virtual std::string Schedule(const LocalNotification& notification) = 0;
    // An unknown id is ignored.
    virtual void Cancel(const std::string& id) = 0;
    virtual std::vector<LocalNotification> Scheduled() const = 0;
};

class DesktopNotifications : public ILocalNotifications {
public:
    using DueHandler = std::function<void(const LocalNotification&)>;

    static std::string FilePath();

    void RegisterKinds(int kinds) override;
    std::string Schedule(const LocalNotification& notification) override;
    void Cancel(const std::string& id) override;
    std::vector<LocalNotification> Scheduled() const override;

    // The game's way of showing a due notification (a toast). None: due ones are only logged.
    void SetDueHandler(DueHandler handler) { m_OnDue = std::move(handler); }
    // Hands every notification due at `nowUtc` to the due handler and forgets it (once a frame).
    void CheckDue(double nowUtc);

private:
    void EnsureLoaded() const;
    void Persist() const;

    mutable bool m_Loaded = false;
    mutable std::vector<LocalNotification> m_Scheduled;
    mutable int64_t m_NextId = 1;
    int m_Kinds = 0;
    DueHandler m_OnDue;
};

class FakeNotifications : public ILocalNotifications {
public:
    void RegisterKinds(int kinds) override { registeredKinds = kinds, ++registrations; }
    std::string Schedule(const LocalNotification& notification) override;
    void Cancel(const std::string& id) override;
    std::vector<LocalNotification> Scheduled() const override { return scheduled; }

    int registeredKinds = 0;
    int registrations = 0;
    std::vector<LocalNotification> scheduled;
    std::vector<std::string> cancelled;
    int nextId = 100;
};

class Notifications {
public:
    static ILocalNotifications& Get();
    // None puts a fresh desktop stand-in in place.
    static void Set(std::shared_ptr<ILocalNotifications> service);
    static DesktopNotifications* Desktop();
};

}  // namespace engine
