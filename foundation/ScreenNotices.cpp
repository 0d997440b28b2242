/*
 * Passes toasts, dialogs and crash lines to the handler set for each, or writes them to the log
 * when there is none. The handlers live in function-local statics, and setting an empty one brings
 * the log line back. First-screen notices take another path: they wait as key and path pairs until
 * TakeFirstScreenNotices joins them into one text.
 */
#include "foundation/ScreenNotices.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "foundation/LocalizationManager.h"

namespace {
ScreenNotices::ToastHandler& Toast() {
    static ScreenNotices::ToastHandler h;
    return h;
}
ScreenNotices::DialogHandler& Dialog() {
    static ScreenNotices::DialogHandler h;
    return h;
}
ScreenNotices::CrashLogHandler& Crash() {
    static ScreenNotices::CrashLogHandler h;
    return h;
}
std::vector<std::pair<std::string, std::string>>& FirstScreen() {
    static std::vector<std::pair<std::string, std::string>> notices;
    return notices;
}
}  // namespace

void ScreenNotices::ShowToastWithLocalizedKey(const std::string& key, float seconds) {
    // Calls a copy, so the handler may replace or clear itself while it runs.
    if (auto h = Toast()) {
        h(key, seconds);
        return;
    }
    engine::Log::Info("Toast (no toast in the scene): {0}", key);
}

void ScreenNotices::ShowConfirm(const std::string& title, std::function<void()> onOk) {
    if (auto h = Dialog()) {
        h(title, std::move(onOk));
        return;
    }
    // Without a handler onOk is dropped and not called.
    engine::Log::Warning("Dialog (no dialog in the scene): {0}", title);
}

void ScreenNotices::CrashLog(const std::string& line) {
    if (auto h = Crash()) {
        h(line);
        return;
    }
    engine::Log::Warning("[crash log] {0}", line);
}

void ScreenNotices::TellOnFirstScreen(const std::string& key, const std::string& path) {
    // Keeps the key, not the text, so the language table is not needed until the notices are
    // taken.
    FirstScreen().emplace_back(key, path);
}

std::string ScreenNotices::TakeFirstScreenNotices() {
    std::string text;
    for (auto& [key, path] : FirstScreen()) {
        // Name and folder apart, so a long folder wraps between them instead of running out.
        std::filesystem::path p(path);
        if (!text.empty()) text += "\n";
        // "{0}" gets the file name and "{1}" its folder: "/data/save.json" gives "save.json" and
        // "/data".
        text += engine::Format(LocalizationManager::Instance().LocalizedText(key), p.filename().string(),
                               p.parent_path().string());
    }
    FirstScreen().clear();
    return text;
}

void ScreenNotices::SetToastHandler(ToastHandler handler) { Toast() = std::move(handler); }
void ScreenNotices::SetDialogHandler(DialogHandler handler) { Dialog() = std::move(handler); }
void ScreenNotices::SetCrashLogHandler(CrashLogHandler handler) { Crash() = std::move(handler); }
