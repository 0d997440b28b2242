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
    // A notice for the first screen that has a toast: what was found at start, before any scene
    // could show it (a damaged save or settings file kept aside). The text of `key` with "{0}"
    // replaced by the file's name and "{1}" by its folder; kept until a toast takes it.
    static void TellOnFirstScreen(const std::string& key, const std::string& path);
    // The queued notices as one localized text, one per line ("" when none); the queue is emptied.
    static std::string TakeFirstScreenNotices();

    // None unregisters.
    static void SetToastHandler(ToastHandler handler);
    static void SetDialogHandler(DialogHandler handler);
    static void SetCrashLogHandler(CrashLogHandler handler);
};
