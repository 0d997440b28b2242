#pragma once
// A toast with a text that is already final (a notification that fell due carries its own
// localized title and text; toasts of a text key go through `ScreenNotices`). The scene's toast
// widget installs itself as the presenter; without one the text goes to the log.
#include <functional>
#include <string>

class ServiceToast {
public:
    using Presenter = std::function<void(const std::string& text, float seconds)>;

    static void Show(const std::string& text, float seconds);
    // None puts the log presenter back.
    static void SetPresenter(Presenter presenter);
};
