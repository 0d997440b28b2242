#include "foundation/ScreenNotices.h"

#include "engine/platform/Log.h"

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
}  // namespace

void ScreenNotices::ShowToastWithLocalizedKey(const std::string& key, float seconds) {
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
    engine::Log::Warning("Dialog (no dialog in the scene): {0}", title);
}

void ScreenNotices::CrashLog(const std::string& line) {
    if (auto h = Crash()) {
        h(line);
        return;
    }
    engine::Log::Warning("[crash log] {0}", line);
}

void ScreenNotices::SetToastHandler(ToastHandler handler) { Toast() = std::move(handler); }
void ScreenNotices::SetDialogHandler(DialogHandler handler) { Dialog() = std::move(handler); }
void ScreenNotices::SetCrashLogHandler(CrashLogHandler handler) { Crash() = std::move(handler); }
