/*
 * Passes finished text to a replaceable presenter held in a function-local static, or logs it
 * while that presenter is empty.
 */
#include "foundation/services/ServiceToast.h"

#include "engine/platform/Log.h"

namespace {
ServiceToast::Presenter& Current() {
    static ServiceToast::Presenter presenter;
    return presenter;
}
}  // namespace

void ServiceToast::Show(const std::string& text, float seconds) {
    if (Current()) {
        Current()(text, seconds);
        return;
    }
    engine::Log::Info("Toast ({0} s): {1}", seconds, text);
}

void ServiceToast::SetPresenter(Presenter presenter) { Current() = std::move(presenter); }
