#pragma once
// What services without a view of their own (saves, the cloud backup, the inventory's repair)
// need of the scene's shared widgets: a toast, a yes/no dialog, and a line in the crash-report
// log. The widgets and the analytics facade register themselves here when they come up, so
// these services never include a view. With nothing registered, a toast or dialog is only
// logged (like a scene without the widget: nothing is shown and the OK action never runs).
#include <functional>
#include <string>

class ScreenNotices {
public:
    using ToastHandler = std::function<void(const std::string& localizedKey, float seconds)>;
    using DialogHandler = std::function<void(const std::string& title, std::function<void()> onOk)>;
    using CrashLogHandler = std::function<void(const std::string& line)>;

    // The toast of the current scene with the localized text of `key` for `seconds`.
    static void ShowToastWithLocalizedKey(const std::string& key, float seconds);
    // The message dialog with `title`, an OK button running `onOk`, and Cancel, which only
    // closes it.
    static void ShowConfirm(const std::string& title, std::function<void()> onOk);
    // One line of the crash-report log.
    static void CrashLog(const std::string& line);

    // None unregisters.
    static void SetToastHandler(ToastHandler handler);
    static void SetDialogHandler(DialogHandler handler);
    static void SetCrashLogHandler(CrashLogHandler handler);
};
