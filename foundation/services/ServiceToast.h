#pragma once
// How the service facades put a short message on screen (no network, a notification that fell
// due). The scene's toast widget installs itself as the presenter; without one the message
// goes to the log, so nothing is lost in headless runs.
#include <functional>
#include <string>

class ServiceToast {
public:
    using Presenter = std::function<void(const std::string& text, float seconds)>;

    static void Show(const std::string& text, float seconds);
    // None puts the log presenter back.
    static void SetPresenter(Presenter presenter);
};
